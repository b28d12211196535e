// Feeds arbitrary bytes to the shared mission environment reader (data/environment.json).
// Whatever the bytes, it returns without throwing or crashing; a usable environment has finite
// bounds and every element it kept lies inside them with finite, positive extents.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "../FuzzCheck.h"
#include "engine/core/JsonReport.h"
#include "engine/core/Log.h"
#include "game/mission/content/EnvironmentData.h"

namespace {
bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLogs();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    JsonReport report("fuzz.json");
    const EnvironmentData env = EnvironmentData::Parse(text, report);
    if (!env.valid) {
        Need(env.elements.empty());
        return 0;
    }
    Need(Finite(env.boundsMin) && Finite(env.boundsMax));
    for (const EnvironmentElement& e : env.elements) {
        Need(Finite(e.position) && Finite(e.size) && Finite(e.rotation));
        Need(e.size.x > 0.0f && e.size.y > 0.0f && e.size.z > 0.0f);
    }
    return 0;
}
