// Feeds arbitrary bytes to the settings reader as the player's own settings file. Whatever the
// bytes, it returns without throwing or crashing, keeps only values it accepts, and the store
// links made from them are addresses the link opener would hand over.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/StoreLinks.h"

namespace {
void Need(bool ok) {
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        Log::SetDebugVisible(false);
        return true;
    }();
    (void)quiet;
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
