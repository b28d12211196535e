// Feeds arbitrary bytes to the gun look reader (data/guns.json). Whatever the bytes, it returns
// without throwing or crashing, every part it kept lies in the range the models rely on, and
// every look has a grip and builds.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "../FuzzCheck.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "game/state/GunLooks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLogs();
    GunLooks::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    for (const std::string& name : GunLooks::Names()) {
        const GunLook& look = GunLooks::Find(name);
        Need(!look.parts.empty() && !look.grips.empty());
        for (const GunPart& p : look.parts)
            for (int i = 0; i < 3; ++i) Need(p.size[i] >= 0.001f && p.size[i] <= 5.0f);
        Need(look.BuildMesh()->triangleCount() > 0);
    }
    return 0;
}
