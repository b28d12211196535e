/*
 * Keeps at most one rewarded-video request open and pays it once. ShowRewardedAd opens a ticket
 * and starts a video. The placement network answers through a callback, whose requester can pass
 * the result to HandleShowResult; the event network answers through its listener. Both ways of
 * paying meet in RewardedAdWatched, which needs the ticket still open.
 */
#include "game/ads/Data_ZK.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/ads/AdGuard.h"
#include "engine/platform/ads/AdNetworks.h"
#include "engine/platform/ads/EventNetwork.h"
#include "engine/platform/ads/PlacementNetwork.h"
#include "game/ads/RewardReceiver.h"
#include "game/state/GlobalConstant.h"

namespace {
// Not set back by ResetRequests, so a result from before a reset cannot match a later ticket.
std::uint64_t lastTicket = 0;
std::uint64_t openTicket = 0;  // 0: none
}  // namespace

void Data_ZK::Awake() {
    gameObject().DontDestroyOnLoad();
}

std::uint64_t Data_ZK::OpenRequest() {
    // Counting up first makes the first ticket 1 and leaves 0 free to mean none.
    openTicket = ++lastTicket;
    return openTicket;
}

void Data_ZK::CloseRequest() {
    openTicket = 0;
}

bool Data_ZK::requestOpen() {
    return openTicket != 0;
}

void Data_ZK::ResetRequests() {
    openTicket = 0;
}

void Data_ZK::RewardedAdWatched() {
    Log::Debug("Reward Received");
    if (openTicket == 0) {
        Log::Debug("reward report with no video request waiting: nothing paid");
        return;
    }
    // Closed before the payout, so a second report finds nothing open; a code that nobody takes
    // uses up the ticket as well.
    openTicket = 0;
    // Read at payout, not when the ticket was opened: the code written last decides.
    const int code = GlobalConstant::watchVideo;
    for (RewardReceiver* receiver : SceneManager::Get().FindObjectsOfType<RewardReceiver>())
        if (receiver->ReceiveReward(code)) return;
    Log::Debug("reward code {}: nobody here to pay it; dropped", code);
}

bool Data_ZK::ShowRewardedAd(std::function<void(ShowResult)> onResult) {
    bool shown = false;
    AdGuard("ShowRewardedAd", [&] {
        PlacementNetwork& placement = AdNetworks::Placement();
        if (placement.IsReady(PlacementNetwork::kRewardedPlacement)) {
            // Opened before Show so the callback can carry its number. If ticket 7 is waiting and
            // a new request opens 8, the result for 7 is dropped.
            const std::uint64_t ticket = OpenRequest();
            placement.Show(PlacementNetwork::kRewardedPlacement,
                           [ticket, onResult](ShowResult result) {
                               if (ticket != openTicket) {
                                   Log::Debug("a stale video result arrived: nothing paid");
                                   return;
                               }
                               // A finished video keeps its ticket open here, because
                               // RewardedAdWatched, reached from onResult, pays only while one is
                               // open.
                               if (result != ShowResult::Finished) CloseRequest();
                               if (onResult) onResult(result);
                           });
            shown = true;
            return;
        }
        EventNetwork& event = AdNetworks::Event();
        if (event.IsRewardedInterstitialReady()) {
            // No callback on this path: the listener ends the request, by an approval or by
            // VIDEOSTOPPED.
            OpenRequest();
            event.ShowRewardedInterstitial();
            shown = true;
        }
    });
    return shown;
}

void Data_ZK::HandleShowResult(ShowResult result) {
    switch (result) {
        case ShowResult::Failed:
            Log::Error("The ad failed to be shown.");
            break;
        case ShowResult::Skipped:
            Log::Debug("The ad was skipped before reaching the end.");
            break;
        case ShowResult::Finished:
            Data_ZK::RewardedAdWatched();
            Log::Debug("The ad was successfully shown.");
            break;
    }
}
