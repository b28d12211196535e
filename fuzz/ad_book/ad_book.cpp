// Feeds arbitrary bytes to the ad server's reader of its book (data/ads.json). Whatever the
// bytes, it returns without throwing or crashing, and what it kept is what the server can serve
// safely: rates in 0..1, timings in range, at most kMaxCards cards whose texts, colours and
// picture names the game's own fill reader accepts, and a remote configuration of integers and
// booleans only.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "../FuzzCheck.h"
#include "adserver/AdBook.h"
#include "engine/core/Log.h"
#include "engine/platform/ads/AdCreative.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLogs();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const AdBook book = AdBook::Parse(text, "ads.json");
    for (const auto& provider : book.fillRates)
        for (double rate : provider) Need(rate >= 0.0 && rate <= 1.0);
    Need(book.closeDelay >= 0.0 && book.closeDelay <= 30.0);
    Need(book.rewardedSeconds >= 0.5 && book.rewardedSeconds <= 60.0);
    Need(book.replyDelaySeconds >= 0.0 && book.replyDelaySeconds <= 60.0);
    Need(book.rewardAmount >= 0 && book.rewardAmount <= AdCreative::kMaxRewardAmount);
    Need(book.rewardCurrency.find('|') == std::string::npos);
    Need(book.cards.size() <= AdBook::kMaxCards);
    Need(book.remoteConfig.is_object() && book.remoteConfig.size() <= AdBook::kMaxConfigKeys);
    for (const auto& [key, value] : book.remoteConfig.items())
        Need(!key.empty() && (value.is_number_integer() || value.is_boolean()));
    std::array<float, 3> colour{};
    for (const AdBook::Card& card : book.cards) {
        Need(!card.title.empty() && card.title.size() <= AdCreative::kMaxTitle);
        Need(AdCreative::IsOneLine(card.title) && AdCreative::IsOneLine(card.body));
        Need(card.body.size() <= AdCreative::kMaxBody);
        Need(AdCreative::ParseColour(card.colour, colour));
        Need(card.picture.empty() || AdCreative::IsPictureName(card.picture));
    }
    Need(book.pictures.empty());  // only Load reads pictures
    return 0;
}
