#pragma once
// One ad as the ad server sends it: what its full-screen card shows and how long it runs.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class JsonReport;

enum class AdKind { Interstitial, Rewarded };

// How a shown ad ended, as the providers report it.
enum class ShowResult { Failed, Skipped, Finished };

struct AdCreative {
    std::string id;                                    // the ad server's name for the card
    std::string title;                                 // headline, one line
    std::string body;                                  // a sentence or two
    std::array<float, 3> colour{0.16f, 0.36f, 0.72f};  // the card's backdrop, 0..1 per channel
    // The card's picture: a path on the ad server ("/pictures/NAME.png"), empty for none, and
    // the PNG bytes fetched with the fill (null when there is none or it could not be fetched).
    std::string picture;
    std::shared_ptr<const std::string> pictureBytes;
    float closeDelay = 2.0f;  // interstitial: unscaled seconds before the close control shows
    float seconds = 5.0f;     // rewarded: unscaled seconds the video runs
    int rewardAmount = 1;
    std::string rewardCurrency = "coins";

    int provider = 0;  // who fetched it (0-3)
    AdKind kind = AdKind::Interstitial;

    static constexpr size_t kMaxTitle = 120;
    static constexpr size_t kMaxBody = 400;
    static constexpr size_t kMaxCurrency = 32;
    static constexpr int kMaxRewardAmount = 1000000;
    static constexpr size_t kMaxReplyBytes = 16 * 1024;
    static constexpr size_t kMaxPictureBytes = 1u << 20;  // a card picture is tens of kilobytes
    static constexpr size_t kMaxPictureName = 64;
    static constexpr std::string_view kPicturePath = "/pictures/";

    // Reads a fill reply: {"fill": false} or {"fill": true, "ad": {...}}. No fill gives nothing
    // and no fault; a bad reply gives nothing and its faults go to `report` (by JSON pointer,
    // never quoting the text itself). Keys it does not know are let through: a newer server may
    // send more.
    static std::optional<AdCreative> ParseFill(std::string_view reply, JsonReport& report);

    // "#rrggbb" into 0..1 channels; false leaves out unchanged.
    static bool ParseColour(std::string_view text, std::array<float, 3>& out);
    // A picture file name the server may serve and the client may ask for: 1 to kMaxPictureName
    // letters, digits, '_' or '-', then ".png". Nothing that could leave the pictures' folder.
    static bool IsPictureName(std::string_view name);
    // Text the card can show on one line: no line breaks or NUL.
    static bool IsOneLine(std::string_view text);
};

const char* AdKindName(AdKind kind);
