/*
 * Wraps a single slot that loads only on request: a show takes the ad without loading another, and
 * leaves it in place while the network is unreachable.
 */
#include "engine/platform/ads/RequestNetwork.h"

#include "engine/platform/Reachability.h"
#include "engine/platform/ads/AdNetworks.h"

bool RequestNetwork::IsLoaded() const {
    return slot_.ready() && Reachability::IsReachable();
}

void RequestNetwork::ShowInterstitial() {
    if (!Reachability::IsReachable()) return;
    if (std::optional<AdCreative> ad = slot_.Take()) AdNetworks::Present(*ad, {});
}

void RequestNetwork::Reset() {
    slot_.Reset();
    config_ = {};
}
