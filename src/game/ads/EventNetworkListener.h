#pragma once
// The game's listener of provider 3's text events, alive for the whole run: it mutes the game
// while one of that provider's ads plays, reloads failed rewarded loads (at most kRetryLimit in a
// row outside the menu scene), and turns a reward approval into a reward through the hub. Every
// event is ignored while the network is unreachable.
#include <string>

#include "engine/core/Component.h"

class EventNetworkListener : public Component {
  public:
    static inline std::string sdkKey;  // provider 3's key, set by the ad configuration

    std::string ActiveSceneName;  // the active scene at the last event
    int MenuSceneName = 1;        // build index of the menu scene
    int count = 0;                // reloads after failed loads

    static constexpr int kRetryLimit = 100;

    void Awake() override;
    void Start() override;

    void onEventNetworkEventReceived(const std::string& ev);

  private:
    void RewardApproved(const std::string& ev);
};
