#pragma once
// Provider 1: one interstitial that must be requested and is shown when it has loaded. It also
// carries the banner configuration (the game shows no banner).
#include <string>

#include "engine/platform/ads/AdSlot.h"

class RequestNetwork {
  public:
    struct Config {
        std::string appId;
        int bannerPosition = 0;  // 0 bottom, 1 top, 2 top-left, 3 top-right, 4 bottom-left,
                                 // 5 bottom-right, 6 centre
        int bannerSize = 0;      // 0 banner, 1 smart, 2 medium rectangle, 3 IAB, 4 leaderboard
        std::string bannerId;
        std::string interstitialId;
    };

    void Configure(Config config) { config_ = std::move(config); }
    const Config& config() const { return config_; }

    bool IsLoaded() const;
    void RequestInterstitial() { slot_.Load(); }
    void ShowInterstitial();

    void Reset();

  private:
    Config config_;
    AdSlot slot_{1, AdKind::Interstitial};
};
