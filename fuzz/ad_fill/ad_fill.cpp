// Feeds arbitrary bytes to the providers' reader of the ad server's fill reply. Whatever the
// bytes, it returns without throwing or crashing; an ad it accepts fits the card (one-line
// title and body within their limits, a colour in 0..1, durations in range, a currency that
// cannot break provider 3's "|"-separated reward event).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/platform/ads/AdCreative.h"

namespace {
void Need(bool ok) {
    if (!ok) std::abort();
}
bool OneLine(const std::string& s) {
    return s.find_first_of(std::string_view("\0\r\n", 3)) == std::string::npos;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto ad = AdCreative::ParseFill(text, &why);
    if (!ad) return 0;
    Need(why.empty());
    Need(ad->title.size() <= AdCreative::kMaxTitle && OneLine(ad->title));
    Need(ad->body.size() <= AdCreative::kMaxBody && OneLine(ad->body));
    for (float c : ad->colour) Need(c >= 0.0f && c <= 1.0f);
    Need(ad->closeDelay >= 0.0f && ad->closeDelay <= 30.0f);
    Need(ad->seconds >= 0.5f && ad->seconds <= 60.0f);
    Need(ad->rewardAmount >= 0 && ad->rewardCurrency.find('|') == std::string::npos);
    return 0;
}
