#pragma once
// The reward hub: the one dispatcher that pays a finished rewarded video by the reward code the
// requesting place wrote into GlobalConstant::watchVideo, and the rewarded-video request both
// requesting places (the free-coins screen and the mission) make. Its object survives scene
// loads.
//
// A report pays once, for the request that asked for it: each request opens a ticket, the first
// report pays and closes it, and a report with no ticket open (a late or duplicate one) pays
// nothing.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/platform/ads/AdCreative.h"

class Data_ZK : public Component {
  public:
    void Awake() override;

    // Logs "Reward Received" and pays the open request by the current code (the active free-coins
    // screen for 1-4, the mission for 5 and 6); a code nobody present takes is dropped.
    static void RewardedAdWatched();

    // The request both places make after writing their code: provider 2's "rewardedVideo" when
    // ready (onResult hears how it ended), else provider 3's rewarded interstitial (its reward
    // comes through the provider's listener), else nothing. False when no video was shown.
    static bool ShowRewardedAd(std::function<void(ShowResult)> onResult);
    // How both places answer the provider's show result: a finished video pays, the others log
    // why they pay nothing.
    static void HandleShowResult(ShowResult result);

    // A ticket for a video about to be shown; closes any earlier one.
    static std::uint64_t OpenRequest();
    // The request ended without a reward (skipped, failed, closed).
    static void CloseRequest();
    static bool requestOpen();
    static void ResetRequests();  // tests and shut-down
};
