// Feeds arbitrary bytes to the touch layout reader (data/input/touch_layout.json) for both
// modes. Whatever the bytes, it returns without throwing or crashing, and every control it kept
// has finite, non-negative sizes and a finite place, so the kit can lay it out.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../FuzzCheck.h"
#include "engine/core/Log.h"
#include "engine/ui/TouchLayout.h"

namespace {
bool Finite(float v) {
    return std::isfinite(v);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLogs();
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* mode : {"phone", "desktop"}) {
        const TouchLayout layout = TouchLayout::Parse(text, "fuzz.json", mode);
        for (const auto* list : {&layout.sticks, &layout.zones}) {
            for (const TouchControlSpec& c : *list) {
                Need(Finite(c.radius) && c.radius >= 0.0f);
                Need(Finite(c.sensitivity));
                Need(Finite(c.size.x) && Finite(c.size.y) && c.size.x >= 0.0f && c.size.y >= 0.0f);
                Need(Finite(c.position.x) && Finite(c.position.y));
                Need(Finite(c.anchor.x) && Finite(c.anchor.y));
                for (int i = 0; i < 4; ++i) Need(Finite(c.area[i]) && Finite(c.color[i]));
            }
        }
    }
    return 0;
}
