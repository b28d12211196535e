// Lays out arbitrary bytes as UI text (names and captions downloaded by the game reach Text).
// The first two bytes pick the pixel size and the wrap width; the rest is the text. Every code
// point laid out belongs to exactly one line, and no wrapped line may pass the width unless it
// holds a single visible character (trailing spaces take no width).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int px = 4 + data[0] % 96;
    const float wrap = static_cast<float>(data[1]) * 4.0f;  // 0: no wrapping
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

    const std::u32string decoded = Utf8::Decode(text);
    size_t printable = 0;
    for (char32_t c : decoded) printable += c >= 0x20 || c == U'\t';
    if (decoded.size() > text.size()) std::abort();

    const TextLayout layout = TextLayout::Run(Font::Default(), text, px, wrap);
    if (layout.chars.size() > printable) std::abort();  // only spaces at wraps may go
    size_t counted = 0;
    for (const TextLine& line : layout.lines) {
        if (line.first != counted) std::abort();
        counted += line.count;
        size_t ink = 0;
        for (size_t k = line.first; k < line.first + line.count && k < layout.chars.size(); ++k)
            ink += layout.chars[k] != U' ' && layout.chars[k] != U'\t' && layout.chars[k] != 0x3000;
        if (wrap > 0.0f && ink > 1 && line.width > wrap + 0.01f) std::abort();
    }
    if (counted != layout.chars.size() || layout.x.size() != layout.chars.size()) std::abort();
    return 0;
}
