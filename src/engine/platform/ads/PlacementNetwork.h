#pragma once
// Provider 2: placements loaded by the SDK itself once it is initialised, and again after each
// show (a failed load is retried on a readiness test kRetrySeconds later). The default placement
// is an interstitial; "rewardedVideo" is a rewarded video whose show reports how it ended.
#include <functional>
#include <string>
#include <string_view>

#include "engine/platform/ads/AdSlot.h"

class PlacementNetwork {
  public:
    static constexpr std::string_view kRewardedPlacement = "rewardedVideo";
    static constexpr float kRetrySeconds = 5.0f;
    using ResultHandler = std::function<void(ShowResult)>;

    // Starts loading every placement. testMode is kept for the account's reports only.
    void Initialize(std::string gameId, bool testMode);
    bool initialized() const { return initialized_; }

    // An empty placement is the default one.
    bool IsReady(std::string_view placement = {});
    // Shows the placement; onResult (may be empty) hears the result between frames. Showing one
    // that is not ready reports Failed.
    void Show(std::string_view placement = {}, ResultHandler onResult = {});

    void Reset();

  private:
    AdSlot& SlotFor(std::string_view placement);
    bool initialized_ = false;
    std::string gameId_;
    AdSlot interstitial_{2, AdKind::Interstitial, "video"};
    AdSlot rewarded_{2, AdKind::Rewarded, std::string(kRewardedPlacement)};
};
