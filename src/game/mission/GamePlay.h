#pragma once
// The mission scene's one controller. It prepares the mission when the scene starts, runs a
// fixed list of rules every frame (health kit, chest splash, video offers, HUD counters, end of
// mission, detonation countdown, planting start) and decides the end: the failure panel 2 s of
// game time after the run state says the mission is lost, the success panel 3 s after both goals
// are met. On success it computes the coin reward and unlocks the next level; the reward counter
// on the success panel credits the coins once its count-up ends.
//
// Every screen button of the mission calls BtnClick with its own name. It pays the two mission
// rewards of a finished video: 5 heals the player, 6 gives back grenades.
#include <array>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/platform/ads/AdCreative.h"
#include "game/ads/RewardReceiver.h"
#include "game/combat/player/InputControl.h"

class Animator;
class AudioSource;
class FPSPlayer;
class MoneyCounterAdd;
class PlayerWeapons;
class Slider;
class SoundManager;
class Text;
class TextMesh;
class TouchController;

class GamePlay : public Component, public RewardReceiver {
  public:
    // Panels and HUD groups, shown and hidden.
    GameObject* gameOn = nullptr;  // the in-play HUD
    GameObject* pauseMenu = nullptr;
    GameObject* gameOver = nullptr;              // failure panel
    GameObject* gameSuccess = nullptr;           // success panel
    GameObject* recoverHealthPannel = nullptr;   // health video offer
    GameObject* recoverGarnadePannel = nullptr;  // grenade video offer
    GameObject* playerUI = nullptr;              // on-screen controls
    GameObject* HUDNavigation = nullptr;         // objective markers
    GameObject* coinsAddedSplash = nullptr;      // coin-chest splash
    GameObject* c4ReadyBtn = nullptr;            // demolition controls
    GameObject* c4ActivationBtn = nullptr;
    GameObject* btnChangeToGunControll = nullptr;
    GameObject* TimerObj = nullptr;  // countdown display

    Text* garnadText = nullptr;  // grenades left
    Text* totalKillText = nullptr;
    Text* targetKillText = nullptr;
    Text* totalC4Text = nullptr;
    Text* targetC4Text = nullptr;
    Text* timerText = nullptr;
    Text* HealthkitCountText = nullptr;
    TextMesh* txt = nullptr;  // world-space display the planting sequence types its code on

    Slider* senstivity = nullptr;  // the pause menu's look-sensitivity slider

    std::vector<GameObject*> C4PointList;  // marker of each demolition point, by point id
    std::vector<GameObject*> Walls;        // the wall each point's charge brings down, same ids

    std::string Enviroment = "Enviroment";  // template of the shared mission environment
    GameObject* position = nullptr;         // where the environment is placed

    FPSPlayer* fPSPlayer = nullptr;  // the player's vitals
    TouchController* touchController = nullptr;
    SoundManager* soundmanager = nullptr;
    MoneyCounterAdd* moneyCounterAdd = nullptr;  // on the success panel
    std::string C4Model = "C4";                  // template of the charge dropped when planted
    AudioClipPtr typeSoundClip;                  // key press of the planting sequence
    AudioSource* audioSourceType = nullptr;
    Animator* anim = nullptr;  // the planting hands

    // Found at start.
    PlayerWeapons* playerWeapons = nullptr;
    InputControl* input = nullptr;

    int HealthKit = 1;  // health kits left in this mission
    std::array<std::string, 10> numberList{"12678990", "23456745", "34522334", "43578900",
                                           "34231335", "45123455", "33445678", "29970109",
                                           "45678923", "34678909"};
    std::string story;           // the code chosen for this mission
    int recoverhealthCount = 0;  // 1 once the health offer was shown in this mission
    bool isRun = false;          // the failure step is scheduled
    bool isRunSuccess = false;   // the success step is scheduled, or the failure panel is open
    bool isExploded = false;     // a countdown is running
    bool isClickOnC4 = false;    // the ready control was pressed
    bool isStarttext = false;    // a planting sequence is under way (cleared when it drops)
    int coins = 0;               // chest bonus of this mission, coins

    // A health kit was used on the current press of the health control; the input component,
    // which owns the flag, clears it on its next step after the control was down.
    static inline bool& healthUse = InputControl::healthUse;

    static constexpr int kCoinsPerKill = 360;
    static constexpr int kCoinsPerChest = 1000;
    static constexpr float kHealthKitHeal = 300;  // hit points
    static constexpr float kFailureDelay = 2;     // game seconds
    static constexpr float kSuccessDelay = 3;     // game seconds
    static constexpr float kCountdown = 15;       // game seconds from placing a charge
    static constexpr float kTypingStep = 0.3f;    // game seconds per typed character
    static constexpr float kMusicVolume = 0.06f;  // background music under play, 0..1
    static constexpr float kChargeDrop = 3.0f;    // m above the player the charge is let go
    static constexpr float kCeilingGap = 0.3f;    // m kept under a ceiling lower than that
    static constexpr float kVideoHeal = 300;      // hit points of the health video
    static constexpr int kVideoGrenades = 3;      // grenades of the grenade video

    void Awake() override;
    void Start() override;
    void Update() override;

    void GameSuccessPannel();
    void GameOverPannel();
    void AnimEventCoinsSplash();

    // Buttons.
    void BtnClick(const std::string& name);
    void C4buttonDown() { isClickOnC4 = true; }
    void C4buttonUp() { isClickOnC4 = false; }
    void BtnAutoShoot();
    void ShowRewardedAd();
    static void HandleShowResult(ShowResult result);
    bool ReceiveReward(int code) override;
    void RateUs();

    // The planting sequence: types the code, drops the charge, starts the countdown.
    Sequence PlayText();

    // The charge of demolition point `id` has gone off (each point counts once).
    bool PointDetonated(int id) const;

  private:
    void HealthKitRule();
    void CountdownRule();
    void PlantingRule();
    void Detonate();
    void DropCharge();
    float PlayerHitPoints() const;
    void HealPlayer(float amount);
    void SetPlantingControls(bool on);
    void ClickSound();
    void RestoreVolume();
    void SaveSensitivity();

    void Pause();
    void Resume();
    void Retry();
    void MainMenu();
    void Next();
    void C4Ready();
    void ChangeToGunControll();
    void WatchVideoHealth();
    void WatchVideoGranade();
    void NotNow();

    std::vector<bool> detonated_;  // by point id
};
