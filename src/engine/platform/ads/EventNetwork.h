#pragma once
// Provider 3: a preloaded interstitial and a rewarded interstitial, both loaded only when asked.
// It reports to the game through text events, sent between frames as the message
// "onEventNetworkEventReceived" (a std::string) to the object registered by name:
//   "LOADEDINTER"   an interstitial preload finished      "LOADFAILED"  a rewarded load failed
//   "DISPLAYEDINTER" / "HIDDENINTER"   an interstitial went on / off screen
//   "VIDEOBEGAN" / "VIDEOSTOPPED"      a rewarded interstitial went on / off screen
//   "REWARDAPPROVEDINFO|AMOUNT|CURRENCY"  a rewarded interstitial was watched to the end
#include <string>
#include <vector>

#include "engine/platform/ads/AdSlot.h"

class EventNetwork {
  public:
    static constexpr const char* kMessage = "onEventNetworkEventReceived";

    void SetSdkKey(std::string key) { sdkKey_ = std::move(key); }  // a secret: never logged
    void Initialize() { initialized_ = true; }
    bool initialized() const { return initialized_; }
    // The object (by name) that receives the events.
    void SetEventReceiver(std::string objectName) { receiver_ = std::move(objectName); }

    void PreloadInterstitial();
    bool HasPreloadedInterstitial() const;
    void ShowPreloadedInterstitial();

    void LoadRewardedInterstitial();
    bool IsRewardedInterstitialReady() const;
    void ShowRewardedInterstitial();

    // Requests made since the last reset (tests count reloads).
    int loadRequests() const { return loadRequests_; }

    void Reset();

  private:
    void Send(std::string event) const;

    std::string sdkKey_;
    std::string receiver_;
    bool initialized_ = false;
    int loadRequests_ = 0;
    AdSlot interstitial_{3, AdKind::Interstitial};
    AdSlot rewarded_{3, AdKind::Rewarded};
};
