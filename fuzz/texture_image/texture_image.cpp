// Decodes arbitrary bytes as an image (PNG, JPEG, TGA, BMP), as downloaded icons are. Whatever
// is accepted must be a whole RGBA image within the size limit; everything else is refused.
#include <cstdint>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (Log::SetDebugVisible(false), true);
    (void)quiet;
    auto t = Texture::Decode(data, size, "fuzz");
    if (!t) return 0;
    if (t->width() <= 0 || t->height() <= 0) std::abort();
    if (t->width() > Texture::kMaxSide || t->height() > Texture::kMaxSide) std::abort();
    if (t->pixels().size() != static_cast<size_t>(t->width()) * t->height() * 4) std::abort();
    return 0;
}
