#pragma once
// What the ad server serves, read from its JSON file (data/ads.json):
//   {"remoteConfig": {"AdPriority0": 0, ..., "LN_promotion": false},
//    "fillRates": {"0": {"interstitial": 1.0}, "2": {"interstitial": 1.0, "rewarded": 1.0}, ...},
//    "cards": [{"title": "...", "body": "...", "colour": "#2a6fdb", "picture": "x.png"}, ...],
//    "closeDelay": 2.0, "rewardedSeconds": 5.0,
//    "reward": {"amount": 1, "currency": "coins"}, "replyDelaySeconds": 0}
// A fill rate is the share of requests that get an ad (0 to 1), dealt evenly rather than by
// chance so runs repeat; a provider or kind not listed never fills. A card's picture is a PNG in
// the folder "ads" beside the file (data/ads/x.png, drawn by scripts/make-ad-pictures), read
// when the book loads. Faults are logged as `file: /json/pointer: reason` and the entry (or the
// picture) is left out; the rest of the book still serves.
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

class JsonReport;

struct AdBook {
    static constexpr int kProviders = 4;
    static constexpr size_t kMaxCards = 64;
    static constexpr size_t kMaxConfigKeys = 64;
    static constexpr const char* kPictureFolder = "ads";  // beside the book's file

    struct Card {
        std::string title;
        std::string body;
        std::string colour = "#2a6fdb";  // "#rrggbb"
        std::string picture;             // file name in the picture folder; empty: none
        size_t index = 0;                // its place in the file's list, for log lines
    };

    nlohmann::json remoteConfig = nlohmann::json::object();  // integers and booleans by key
    std::array<std::array<double, 2>, kProviders>
        fillRates{};               // [provider][interstitial, rewarded]
    std::vector<Card> cards;       // served in turn
    double closeDelay = 2.0;       // seconds before an interstitial's close control shows
    double rewardedSeconds = 5.0;  // length of a rewarded video, seconds
    int rewardAmount = 1;
    std::string rewardCurrency = "coins";
    double replyDelaySeconds = 0.0;  // every reply waits this long (slow-server trials)
    // PNG bytes by picture file name: only the pictures the cards name and that could be read.
    std::map<std::string, std::shared_ptr<const std::string>, std::less<>> pictures;

    // The book in `text`; pictures are not read (Load does that). file names it in log lines.
    static AdBook Parse(std::string_view text, const std::string& file);
    // The book at `path` with its pictures. A missing or broken file serves no fills.
    static AdBook Load(const std::filesystem::path& path);
    // Reads the cards' pictures from `folder`; a missing, oversized or non-PNG file is one fault
    // at the card's picture and that card is served with its colour alone.
    void LoadPictures(const std::filesystem::path& folder, JsonReport& report);
};
