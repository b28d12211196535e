/*
 * Serves its placements from two fixed slots, loading both as soon as Initialize runs and
 * refilling a slot after each show. Show answers a given onResult either with the presenter's
 * result or, when there was no ad to take, with a queued Failed.
 */
#include "engine/platform/ads/PlacementNetwork.h"

#include "engine/platform/Reachability.h"
#include "engine/platform/ads/AdNetworks.h"

void PlacementNetwork::Initialize(std::string gameId, bool) {
    gameId_ = std::move(gameId);
    initialized_ = true;
    interstitial_.Load();
    rewarded_.Load();
}

AdSlot& PlacementNetwork::SlotFor(std::string_view placement) {
    // Any name but the rewarded one, the empty one included, falls to the interstitial.
    return placement == kRewardedPlacement ? rewarded_ : interstitial_;
}

bool PlacementNetwork::IsReady(std::string_view placement) {
    if (!initialized_) return false;
    AdSlot& slot = SlotFor(placement);
    if (slot.state() == AdSlot::State::Empty && slot.SinceFailure() >= kRetrySeconds) slot.Load();
    return slot.ready() && Reachability::IsReachable();
}

void PlacementNetwork::Show(std::string_view placement, ResultHandler onResult) {
    AdSlot& slot = SlotFor(placement);
    // Take is reached only when initialised and online; otherwise the ad stays in its slot for a
    // later show.
    std::optional<AdCreative> ad =
        initialized_ && Reachability::IsReachable() ? slot.Take() : std::nullopt;
    if (!ad) {
        if (onResult) AdNetworks::Later([onResult] { onResult(ShowResult::Failed); });
        return;
    }
    AdNetworks::Present(*ad, std::move(onResult));
    slot.Load();
}

void PlacementNetwork::Reset() {
    interstitial_.Reset();
    rewarded_.Reset();
    initialized_ = false;
    gameId_.clear();
}
