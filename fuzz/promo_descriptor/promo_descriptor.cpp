// Feeds arbitrary bytes to the promotion descriptor parser as a downloaded reply. Whatever the
// bytes, it returns without throwing or crashing, and every item it keeps has a store id that
// makes a safe store link and an http(s) icon address.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "../FuzzCheck.h"
#include "engine/core/Log.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/StoreLinks.h"
#include "game/promo/SelfCrossPromotionHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLogs();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto d = SelfCrossPromotionHandler::parseResponse(text, "fuzz.json");
    if (!d) return 0;
    Need(d->AppsCount == static_cast<int>(d->Items.size()));
    for (const AppItem& item : d->Items) {
        StoreSettings s{"store.example.com", item.Id, "Breachline Studio"};
        Need(LinkOpener::IsSafeUrl(StoreLinks::AppDetailsUrl(s)));
        Need(item.IconUrl.rfind("http://", 0) == 0 || item.IconUrl.rfind("https://", 0) == 0);
    }
    return 0;
}
