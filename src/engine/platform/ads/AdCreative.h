#pragma once
// One ad as the ad server sends it: what its full-screen card shows and how long it runs.
#include <array>
#include <optional>
#include <string>
#include <string_view>

enum class AdKind { Interstitial, Rewarded };

// How a shown ad ended, as the providers report it.
enum class ShowResult { Failed, Skipped, Finished };

struct AdCreative {
    std::string id;                                    // the ad server's name for the card
    std::string title;                                 // headline, one line
    std::string body;                                  // a sentence or two
    std::array<float, 3> colour{0.16f, 0.36f, 0.72f};  // the card's picture, linear RGB 0..1
    float closeDelay = 2.0f;  // interstitial: unscaled seconds before the close control shows
    float seconds = 5.0f;     // rewarded: unscaled seconds the video runs
    int rewardAmount = 1;
    std::string rewardCurrency = "coins";

    int provider = 0;  // who fetched it (0-3)
    AdKind kind = AdKind::Interstitial;

    static constexpr size_t kMaxTitle = 120;
    static constexpr size_t kMaxBody = 400;
    static constexpr size_t kMaxReplyBytes = 16 * 1024;

    // Reads a fill reply: {"fill": false} or {"fill": true, "ad": {...}}. No fill or a bad reply
    // both give nothing; a bad one also says why in *why (reply faults, never the text itself).
    static std::optional<AdCreative> ParseFill(std::string_view reply, std::string* why);
};

const char* AdKindName(AdKind kind);
