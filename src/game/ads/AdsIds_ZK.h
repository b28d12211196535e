#pragma once
// The advertising configuration: every provider's identifiers, handed to the providers when the
// component is created, and for the rest of the run the order in which providers are tried for
// an interstitial (the five priorities, each a provider id 0-4) and whether provider 0 may be
// used at all. Priorities and the switch come from the remote configuration when the device is
// online when the component is created; offline, the identity order and provider 0 off, whatever
// was cached. Reachability and the remote values arrive over the network, so the creation step
// reads them on the first frame both have answered (until then the identity order stands).
#include <string>

#include "engine/core/Component.h"

class AdsIds_ZK : public Component {
  public:
    // One set per run.
    static inline int AdPriority0 = 0;
    static inline int AdPriority1 = 1;
    static inline int AdPriority2 = 2;
    static inline int AdPriority3 = 3;
    static inline int AdPriority4 = 4;
    static inline bool LN_Promotion = false;  // provider 0 may be used
    static inline int adsCount = 0;           // interstitial counter of the ad triggers

    // Account configuration, from the settings (never logged).
    int bannerPosition = 0;  // provider 1: 0 bottom, 1 top, 2 top-left, 3 top-right,
                             // 4 bottom-left, 5 bottom-right, 6 centre
    int bannerSize = 0;      // provider 1: 0 banner, 1 smart, 2 medium rectangle, 3 IAB,
                             // 4 leaderboard
    std::string locationAppId, locationAppSignature;     // provider 0
    std::string adAppId;                                 // provider 1
    std::string requestBannerId, requestInterstitialId;  // provider 1
    std::string eventSdkKey;                             // provider 3
    std::string placementAppId;                          // provider 2

    void Awake() override;
    void Update() override;

    // The priority numbered `index` (0-4); -1 outside.
    static int Priority(int index);
    bool prioritiesRead() const { return prioritiesRead_; }

    // Back to the values of process start (tests; the game creates the component once a run).
    static void ResetStatics();

  private:
    void ReadPriorities();
    bool prioritiesRead_ = false;
};
