/*
 * Hands the providers their identifiers at creation, then settles once in which order they are
 * tried. Awake sets the defaults and configures the networks, and Update polls until the
 * reachability probe and, when online, the remote values have answered. ReadPriorities then fills
 * the static priorities that Priority serves by index.
 */
#include "game/ads/AdsIds_ZK.h"

#include "engine/core/Log.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/RemoteConfig.h"
#include "engine/platform/ads/AdGuard.h"
#include "engine/platform/ads/AdNetworks.h"
#include "engine/platform/ads/LocationNetwork.h"
#include "engine/platform/ads/PlacementNetwork.h"
#include "engine/platform/ads/RequestNetwork.h"
#include "game/ads/EventNetworkListener.h"

namespace {
// Values outside the provider ids end the walk like the reserved slot; kept clear of overflow.
int FromRemote(long long v) {
    // The range is checked before the cast: 4294967296 would typically narrow to 0 and pass for
    // provider 0, but here it gives -1, as 5 does.
    return v < 0 || v > 4 ? -1 : static_cast<int>(v);
}
}  // namespace

void AdsIds_ZK::ResetStatics() {
    AdPriority0 = 0;
    AdPriority1 = 1;
    AdPriority2 = 2;
    AdPriority3 = 3;
    AdPriority4 = 4;
    LN_Promotion = false;
    adsCount = 0;
}

void AdsIds_ZK::Awake() {
    // Created once per run: the counter starts with it.
    ResetStatics();
    // EventNetworkListener::Start passes this static on to its network, so it has to be set before
    // that Start runs.
    EventNetworkListener::sdkKey = eventSdkKey;
    AdGuard("AdsIds_ZK", [&] {
        AdNetworks::Placement().Initialize(placementAppId, false);
        AdNetworks::Request().Configure(
            {adAppId, bannerPosition, bannerSize, requestBannerId, requestInterstitialId});
        AdNetworks::Location().Configure(locationAppId, locationAppSignature);
    });
    // Answers already in hand settle the order in the creation frame.
    Update();
}

void AdsIds_ZK::Update() {
    if (prioritiesRead_) return;
    if (!Reachability::known()) return;
    // Offline there is nothing to wait for; online the order waits until the remote values have
    // settled.
    if (Reachability::IsReachable() && !RemoteConfig::settled()) return;
    ReadPriorities();
}

void AdsIds_ZK::ReadPriorities() {
    // Set before the branch, so the offline order is final too: a connection that comes back later
    // does not change it.
    prioritiesRead_ = true;
    if (!Reachability::IsReachable()) {
        AdPriority0 = 0;
        AdPriority1 = 1;
        AdPriority2 = 2;
        AdPriority3 = 3;
        AdPriority4 = 4;
        LN_Promotion = false;
        Log::Debug("ads: offline at start; providers in the order 0, 1, 2, 3, 4, provider 0 off");
        return;
    }
    // Each slot is checked on its own, so the same id may stand in two slots.
    AdPriority0 = FromRemote(RemoteConfig::GetInt("AdPriority0", 0));
    AdPriority1 = FromRemote(RemoteConfig::GetInt("AdPriority1", 1));
    AdPriority2 = FromRemote(RemoteConfig::GetInt("AdPriority2", 2));
    AdPriority3 = FromRemote(RemoteConfig::GetInt("AdPriority3", 3));
    AdPriority4 = FromRemote(RemoteConfig::GetInt("AdPriority4", 4));
    LN_Promotion = RemoteConfig::GetBool("LN_promotion", false);
    Log::Debug("ads: providers in the order {}, {}, {}, {}, {}, provider 0 {}", AdPriority0,
               AdPriority1, AdPriority2, AdPriority3, AdPriority4, LN_Promotion ? "on" : "off");
}

int AdsIds_ZK::Priority(int index) {
    switch (index) {
        case 0:
            return AdPriority0;
        case 1:
            return AdPriority1;
        case 2:
            return AdPriority2;
        case 3:
            return AdPriority3;
        case 4:
            return AdPriority4;
        default:
            return -1;
    }
}
