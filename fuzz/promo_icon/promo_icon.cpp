// Feeds arbitrary bytes to the promotion icon decoder as a downloaded icon file. Whatever the
// bytes, it returns without crashing, and a picture it accepts is within the icon size limit.
#include <cstdint>
#include <string_view>

#include "../FuzzCheck.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "game/promo/SelfCrossPromoUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLogs();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto texture = SelfCrossPromoUtils::DecodePNG(bytes, "fuzz.png");
    if (texture && (texture->width() > SelfCrossPromoUtils::kMaxIconSide ||
                    texture->height() > SelfCrossPromoUtils::kMaxIconSide))
        __builtin_trap();
    return 0;
}
