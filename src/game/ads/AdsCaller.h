#pragma once
// The ad trigger of one screen: every time the screen is enabled it applies its location's rule
// (nothing while offline). The main menu shows an interstitial only once the player has been to
// the level selection or finished a mission (AdsIds_ZK::adsCount); the level selection asks
// provider 1; the pause and mission-end screens walk the five remote priorities, moving on while
// the provider tried has nothing ready. `count` is the cursor into the priorities: it lives with
// the screen and starts again from 0 only when a provider shows an ad.
#include "engine/core/Component.h"
#include "game/ads/AdLocation.h"

class AdsCaller : public Component {
  public:
    AdLocation adLocation = AdLocation::MainMenu;
    int count = 0;  // the priority tried next
    bool isGameLoopEnd = false;
    bool isStatic = false;

    void OnEnable() override;

    void AdSequence();
    void AdCallMnager(int adnum);
    void LocationInterstitialGameLoopEnd();
    void LocationInterstitialStatic();
    void RequestNetworkInterstitial();
    void PlacementNetworkInterstitial();
    void EventNetworkInterstitial();
    void ReservedNetworkInterstitial() {}
    void ShowMainMenuAd();
    void ShowSelectionAd();
    void ShowPauseAd();
    void ShowGameEndAd();

  private:
    void LocationInterstitial(const char* where, bool gameLoopEnd);
    // Moves on to the next priority while there is one.
    void Advance();
};
