/*
 * Keeps one ad slot per location name, created on first mention. HasInterstitial doubles as the
 * loader: polling it can start a load on an empty slot before it answers whether an ad can be
 * shown now. ShowInterstitial takes the ad and asks for the next straight away.
 */
#include "engine/platform/ads/LocationNetwork.h"

#include "engine/platform/Reachability.h"
#include "engine/platform/ads/AdNetworks.h"

void LocationNetwork::Configure(std::string appId, std::string appSignature) {
    appId_ = std::move(appId);
    appSignature_ = std::move(appSignature);
}

// The returned reference stays valid until Reset, which destroys the slots.
AdSlot& LocationNetwork::Slot(std::string_view location) {
    auto it = slots_.find(location);
    if (it == slots_.end())
        it = slots_
                 .emplace(std::string(location),
                          std::make_unique<AdSlot>(0, AdKind::Interstitial, std::string(location)))
                 .first;
    return *it->second;
}

bool LocationNetwork::HasInterstitial(std::string_view location) {
    AdSlot& slot = Slot(location);
    // With a wait of 5 seconds, a new slot loads on the first test, while one that failed 3
    // seconds ago waits 2 more.
    if (slot.state() == AdSlot::State::Empty && slot.SinceFailure() >= kRetrySeconds) slot.Load();
    return slot.ready() && Reachability::IsReachable();
}

void LocationNetwork::CacheInterstitial(std::string_view location) {
    Slot(location).Load();
}

void LocationNetwork::ShowInterstitial(std::string_view location) {
    AdSlot& slot = Slot(location);
    // Tested before Take, so an ad is not used up while offline.
    if (!Reachability::IsReachable()) return;
    std::optional<AdCreative> ad = slot.Take();
    if (!ad) return;
    AdNetworks::Present(*ad, {});
    slot.Load();
}

void LocationNetwork::Reset() {
    for (auto& [name, slot] : slots_) slot->Reset();
    slots_.clear();
    appId_.clear();
    appSignature_.clear();
}
