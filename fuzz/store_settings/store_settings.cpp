// Feeds arbitrary bytes to the settings reader as the player's own settings file. Whatever the
// bytes, it returns without throwing or crashing, keeps only values it accepts, and the store
// links made from them are addresses the link opener would hand over.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "../FuzzCheck.h"
#include "engine/core/Log.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/StoreLinks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLogs();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    StoreSettings s{"store.example.com", "com.breachline.game", "Breachline Studio"};
    StoreLinks::Apply(text, "fuzz.json", s);
    Need(StoreLinks::IsValidHost(s.host));
    Need(StoreLinks::IsValidApplicationId(s.applicationId));
    Need(!s.publisherName.empty() && s.publisherName.size() <= 200);
    Need(LinkOpener::IsSafeUrl(StoreLinks::AppDetailsUrl(s)));
    Need(LinkOpener::IsSafeUrl(StoreLinks::DeveloperUrl(s)));
    return 0;
}
