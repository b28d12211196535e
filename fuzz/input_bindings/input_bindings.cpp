// Feeds arbitrary bytes to the input bindings reader (data/input/bindings.json). Whatever the
// bytes, it returns without throwing or crashing, and every mouse scale and key-axis speed it
// kept is a finite number the input code can multiply by.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../FuzzCheck.h"
#include "engine/core/Log.h"
#include "engine/ui/InputBindings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLogs();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const InputBindings b = InputBindings::Parse(text, "fuzz.json");
    for (const char* axis : {"Mouse X", "Mouse Y", "Mouse Scroll Wheel"})
        Need(std::isfinite(b.MouseScale(axis)));
    for (const auto& [name, axis] : b.keyAxes()) Need(std::isfinite(axis.speed) && axis.speed >= 0);
    for (const auto& [name, axis] : b.padAxes()) Need(axis.sign == 1.0f || axis.sign == -1.0f);
    return 0;
}
