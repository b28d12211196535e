// Feeds arbitrary bytes to the providers' reader of the ad server's fill reply. Whatever the
// bytes, it returns without throwing or crashing; an ad it accepts fits the card (one-line
// title and body within their limits, a colour in 0..1, durations in range, a picture path that
// stays on the ad server, a currency that cannot break provider 3's "|"-separated reward event)
// and left no fault behind.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "../FuzzCheck.h"
#include "engine/core/JsonReport.h"
#include "engine/core/Log.h"
#include "engine/platform/ads/AdCreative.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLogs();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    JsonReport report("fill");
    const auto ad = AdCreative::ParseFill(text, report);
    if (!ad) return 0;
    Need(report.faultCount() == 0);
    Need(ad->title.size() <= AdCreative::kMaxTitle && AdCreative::IsOneLine(ad->title));
    Need(ad->body.size() <= AdCreative::kMaxBody && AdCreative::IsOneLine(ad->body));
    for (float c : ad->colour) Need(c >= 0.0f && c <= 1.0f);
    Need(ad->closeDelay >= 0.0f && ad->closeDelay <= 30.0f);
    Need(ad->seconds >= 0.5f && ad->seconds <= 60.0f);
    Need(ad->picture.empty() ||
         (ad->picture.rfind(AdCreative::kPicturePath, 0) == 0 &&
          AdCreative::IsPictureName(ad->picture.substr(AdCreative::kPicturePath.size()))));
    Need(ad->picture.find("..") == std::string::npos);
    Need(ad->rewardAmount >= 0 && ad->rewardCurrency.find('|') == std::string::npos);
    return 0;
}
