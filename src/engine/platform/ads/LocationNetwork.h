#pragma once
// Provider 0: interstitials cached and shown at named locations, each with its own ad. A
// location is cached when asked, again after each show, and on the first readiness test that
// finds it empty (the SDK's automatic caching; a failed load is retried after kRetrySeconds).
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/ads/AdSlot.h"

class LocationNetwork {
  public:
    static constexpr std::string_view kMainMenuEnd = "Main Menu";
    static constexpr std::string_view kGameLoopEnd = "Game Over";
    static constexpr std::string_view kStatic = "Static";
    static constexpr float kRetrySeconds = 5.0f;

    // The app id and signature the account knows this build by (secrets: never logged).
    void Configure(std::string appId, std::string appSignature);
    bool configured() const { return !appId_.empty(); }

    bool HasInterstitial(std::string_view location);
    void CacheInterstitial(std::string_view location);
    void ShowInterstitial(std::string_view location);

    void Reset();

  private:
    AdSlot& Slot(std::string_view location);
    std::map<std::string, std::unique_ptr<AdSlot>, std::less<>> slots_;
    std::string appId_, appSignature_;
};
