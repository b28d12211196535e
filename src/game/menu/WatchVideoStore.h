#pragma once
// The free-coins screen: four offers (slots) that each pay coins after a number of rewarded
// videos, with their saved progress. An offer asks for a rewarded video only while the network is
// reachable (otherwise the error panel shows); the reward hub calls back the slot's success when
// the video was watched to the end. While no video is ready the screen says so.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/ads/AdCreative.h"
#include "game/ads/RewardReceiver.h"

class GameObject;
class SoundManager;
class Text;

class WatchVideoStore : public Component, public RewardReceiver {
  public:
    std::array<int, 4> numberOfvideo{3, 5, 8, 12};     // videos each slot needs
    std::array<int, 4> reward{500, 1000, 2000, 4000};  // coins each slot pays
    std::array<Text*, 4> watchvideoCount{};            // each slot's saved progress
    std::array<Text*, 4> TotalWatchVideoText{};        // each slot's required count
    std::array<Text*, 4> rewardText{};                 // "$" and the reward
    Text* money = nullptr;                             // the coin balance
    GameObject* videoStore = nullptr;                  // this screen
    GameObject* mainPannel = nullptr;                  // the screen Cancel returns to
    GameObject* gunStore = nullptr;                    // ... or the gun store
    GameObject* erroPanel = nullptr;                   // no network connection
    GameObject* unavailableNotice = nullptr;           // shown while no video is ready
    SoundManager* soundmanager = nullptr;

    void Start() override;
    void Update() override;

    void BtnClick(const std::string& name);
    void ShowRewardedAd();
    bool ReceiveReward(int code) override;  // codes 1-4: the slot's success
    void Watch1Success() { WatchSuccess(1); }
    void Watch2Success() { WatchSuccess(2); }
    void Watch3Success() { WatchSuccess(3); }
    void Watch4Success() { WatchSuccess(4); }

  private:
    void Watch(int slot);
    void WatchSuccess(int slot);
    void ShowSlot(int slot);
    static int SavedCount(int slot);
    static void SaveCount(int slot, int count);
    static bool Online();
    static bool VideoReady();
};
