/*
 * Chooses and shows an interstitial when its screen is enabled. The pause and game-end locations
 * walk a priority list: AdSequence looks up the provider at count, AdCallMnager dispatches to that
 * provider's method, and the method either shows an ad and zeroes count or calls Advance, which
 * re-enters AdSequence one step further. The main menu and selection use fixed rules of their own
 * and leave count alone. The two location flags must be set before the walk starts, because
 * provider 0 picks its location from them.
 */
#include "game/ads/AdsCaller.h"

#include "engine/platform/PrefsStore.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/ads/AdGuard.h"
#include "engine/platform/ads/AdNetworks.h"
#include "engine/platform/ads/EventNetwork.h"
#include "engine/platform/ads/LocationNetwork.h"
#include "engine/platform/ads/PlacementNetwork.h"
#include "engine/platform/ads/RequestNetwork.h"
#include "game/ads/AdsIds_ZK.h"
#include "game/state/PrefsKeys.h"

void AdsCaller::OnEnable() {
    if (!Reachability::IsReachable()) return;
    switch (adLocation) {
        case AdLocation::MainMenu:
            isGameLoopEnd = false;
            isStatic = false;
            // A count of zero means neither the selection nor a game end has been reached yet, so
            // the menu stays free of ads.
            if (AdsIds_ZK::adsCount > 0) ShowMainMenuAd();
            break;
        case AdLocation::Selection:
            // Counted before the ad is tried, so the visit opens the main menu's gate even when
            // nothing is shown.
            ++AdsIds_ZK::adsCount;
            ShowSelectionAd();
            break;
        case AdLocation::Pause:
            isStatic = true;
            isGameLoopEnd = false;
            AdSequence();
            break;
        case AdLocation::GameEnd:
            isGameLoopEnd = true;
            isStatic = false;
            AdSequence();
            // Set to 1 rather than incremented, whatever the count was, and stored in the
            // preferences as well; the selection's increment changes only the value in memory.
            AdsIds_ZK::adsCount = 1;
            PrefsStore::Get().SetInt(PrefsKeys::AdsShow, 1);
            break;
    }
}

void AdsCaller::AdSequence() {
    AdGuard("AdSequence", [&] {
        // Priorities are looked up for slots 0 to 4 only. count is a public field, so a value set
        // from outside that range makes the walk do nothing.
        if (count >= 0 && count <= 4) AdCallMnager(AdsIds_ZK::Priority(count));
    });
}

void AdsCaller::AdCallMnager(int adnum) {
    AdGuard("AdCallMnager", [&] {
        switch (adnum) {
            case 0:
                // Provider 0 needs one of the flags to know its location. With both false it tries
                // nothing, and the walk stops without moving count.
                if (isGameLoopEnd) {
                    LocationInterstitialGameLoopEnd();
                } else if (isStatic) {
                    LocationInterstitialStatic();
                }
                break;
            case 1:
                RequestNetworkInterstitial();
                break;
            case 2:
                PlacementNetworkInterstitial();
                break;
            case 3:
                EventNetworkInterstitial();
                break;
            default:
                // Numbers outside 0 to 3 reach an empty method that neither shows an ad nor
                // advances, so the walk ends here with count still on this slot.
                ReservedNetworkInterstitial();
                break;
        }
    });
}

void AdsCaller::Advance() {
    // The bound ends the recursion: from 0, failures raise count through 1, 2 and 3 to 4, making
    // five tries at most. After the fifth failure count stays at 4, so the next walk on this
    // screen tries just that last slot.
    if (count <= 3) {
        ++count;
        AdSequence();
    }
}

void AdsCaller::LocationInterstitial(const char* where, bool gameLoopEnd) {
    const std::string_view location =
        gameLoopEnd ? LocationNetwork::kGameLoopEnd : LocationNetwork::kStatic;
    bool shown = false;
    AdGuard(where, [&] {
        LocationNetwork& network = AdNetworks::Location();
        if (AdsIds_ZK::LN_Promotion && network.HasInterstitial(location)) {
            network.ShowInterstitial(location);
            // Set only after the show call returns, so leaving the block early counts as not shown
            // and the walk moves on.
            shown = true;
        }
    });
    // Decided outside the guarded block, so the providers tried next do not run nested inside this
    // one's guard.
    if (shown) {
        count = 0;
    } else {
        Advance();
    }
}

void AdsCaller::LocationInterstitialGameLoopEnd() {
    LocationInterstitial("LocationInterstitialGameLoopEnd", true);
}

void AdsCaller::LocationInterstitialStatic() {
    LocationInterstitial("LocationInterstitialStatic", false);
}

void AdsCaller::RequestNetworkInterstitial() {
    bool shown = false;
    AdGuard("RequestNetworkInterstitial", [&] {
        RequestNetwork& network = AdNetworks::Request();
        if (network.IsLoaded()) {
            network.ShowInterstitial();
            shown = true;
        }
    });
    if (shown) {
        count = 0;
    } else {
        Advance();
    }
}

void AdsCaller::PlacementNetworkInterstitial() {
    bool shown = false;
    AdGuard("PlacementNetworkInterstitial", [&] {
        PlacementNetwork& network = AdNetworks::Placement();
        if (network.IsReady()) {
            network.Show();
            shown = true;
        }
    });
    if (shown) {
        count = 0;
    } else {
        Advance();
    }
}

void AdsCaller::EventNetworkInterstitial() {
    bool shown = false;
    AdGuard("EventNetworkInterstitial", [&] {
        EventNetwork& network = AdNetworks::Event();
        if (network.HasPreloadedInterstitial()) {
            network.ShowPreloadedInterstitial();
            shown = true;
        }
    });
    if (shown) {
        count = 0;
    } else {
        Advance();
    }
    // Runs whether or not an ad was shown, and after Advance has finished the rest of the walk, so
    // that a later try can find an interstitial ready.
    AdGuard("EventNetworkInterstitial", [] { AdNetworks::Event().PreloadInterstitial(); });
}

void AdsCaller::ShowMainMenuAd() {
    AdGuard("ShowMainMenuAd", [] {
        LocationNetwork& location = AdNetworks::Location();
        if (AdsIds_ZK::LN_Promotion && location.HasInterstitial(LocationNetwork::kMainMenuEnd)) {
            location.ShowInterstitial(LocationNetwork::kMainMenuEnd);
            return;
        }
        // Nothing was ready, so one is requested for a later visit while the request network gets
        // its chance now. With the promotion flag off, the location network is skipped entirely.
        if (AdsIds_ZK::LN_Promotion) location.CacheInterstitial(LocationNetwork::kMainMenuEnd);
        RequestNetwork& request = AdNetworks::Request();
        if (request.IsLoaded()) request.ShowInterstitial();
    });
}

void AdsCaller::ShowSelectionAd() {
    AdGuard("ShowSelectionAd", [] {
        RequestNetwork& request = AdNetworks::Request();
        if (request.IsLoaded()) {
            request.ShowInterstitial();
        } else {
            // An ad requested here is not shown on this visit; a later one finds it if it has
            // loaded by then.
            request.RequestInterstitial();
        }
    });
}

void AdsCaller::ShowPauseAd() {
    AdGuard("ShowPauseAd", [] {
        EventNetwork& event = AdNetworks::Event();
        if (event.HasPreloadedInterstitial()) {
            event.ShowPreloadedInterstitial();
            return;
        }
        // Preloading serves a later pause; this one falls back to the placement network if that is
        // ready.
        event.PreloadInterstitial();
        PlacementNetwork& placement = AdNetworks::Placement();
        if (placement.IsReady()) placement.Show();
    });
}

void AdsCaller::ShowGameEndAd() {
    AdGuard("ShowGameEndAd", [] {
        LocationNetwork& location = AdNetworks::Location();
        if (AdsIds_ZK::LN_Promotion && location.HasInterstitial(LocationNetwork::kGameLoopEnd)) {
            location.ShowInterstitial(LocationNetwork::kGameLoopEnd);
            return;
        }
        if (AdsIds_ZK::LN_Promotion) location.CacheInterstitial(LocationNetwork::kGameLoopEnd);
        PlacementNetwork& placement = AdNetworks::Placement();
        EventNetwork& event = AdNetworks::Event();
        // At most one of these shows an ad: placement first, then event, then request. The event
        // network is asked to preload only when both it and placement have nothing ready.
        if (placement.IsReady()) {
            placement.Show();
        } else if (event.HasPreloadedInterstitial()) {
            event.ShowPreloadedInterstitial();
        } else {
            event.PreloadInterstitial();
            RequestNetwork& request = AdNetworks::Request();
            if (request.IsLoaded()) request.ShowInterstitial();
        }
    });
}
