#pragma once
// What the ad server serves, read from its JSON file (data/ads.json):
//   {"remoteConfig": {"AdPriority0": 0, ..., "LN_promotion": false},
//    "fillRates": {"0": {"interstitial": 1.0}, "2": {"interstitial": 1.0, "rewarded": 1.0}, ...},
//    "cards": [{"title": "...", "body": "...", "colour": "#2a6fdb"}, ...],
//    "closeDelay": 2.0, "rewardedSeconds": 5.0,
//    "reward": {"amount": 1, "currency": "coins"}, "replyDelaySeconds": 0}
// A fill rate is the share of requests that get an ad (0 to 1), dealt evenly rather than by
// chance so runs repeat; a provider or kind not listed never fills. Faults are logged as
// `file: /json/pointer: reason` and the entry is skipped.
#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

struct AdBook {
    static constexpr int kProviders = 4;
    static constexpr size_t kMaxCards = 64;

    nlohmann::json remoteConfig = nlohmann::json::object();
    std::array<std::array<double, 2>, kProviders>
        fillRates{};                    // [provider][interstitial, rewarded]
    std::vector<nlohmann::json> cards;  // each {"title", "body", "colour"}
    double closeDelay = 2.0;            // seconds before an interstitial's close control shows
    double rewardedSeconds = 5.0;       // length of a rewarded video, seconds
    int rewardAmount = 1;
    std::string rewardCurrency = "coins";
    double replyDelaySeconds = 0.0;  // every reply waits this long (slow-server trials)

    static AdBook Parse(std::string_view text, const std::string& file);
    static AdBook Load(const std::string& path);
};
