/*
 * Runs a mission from start to result. Start resets the shared run state in GlobalConstant, and
 * Update polls it each frame: signals such as coinsBoxTrigger are cleared and answered, and the
 * kill and charge totals are compared with their targets. Planting goes from PlantingRule to the
 * PlayText coroutine, which drops the charge and sets the countdown; CountdownRule runs that down
 * and Detonate credits the point. The result panels come through delayed calls, and success also
 * unlocks the next level and hands the reward to the money counter.
 */
#include "game/mission/GamePlay.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/platform/PrefsStore.h"
#include "game/menu/SoundManager.h"
#include "game/mission/HudText.h"
#include "game/mission/MissionBridge.h"
#include "game/mission/MoneyCounterAdd.h"
#include "game/state/GameData.h"
#include "game/state/GlobalConstant.h"
#include "game/state/PrefsKeys.h"

namespace {
// Panels left unset are skipped, so callers need no check of their own.
void Show(GameObject* panel, bool visible) {
    if (panel) panel->SetActive(visible);
}

void SetMusicVolume(SoundManager* sound, float volume) {
    if (sound && sound->bgSoundSource) sound->bgSoundSource->volume = volume;
}

// The saved-progress accessor; the mission scene makes one when it is started on its own.
GameData* Progress() {
    if (!GameData::Instance)
        Log::Error("GamePlay: no GameData in the loaded scenes; progress is not read or saved");
    return GameData::Instance;
}
}  // namespace

void GamePlay::Awake() {
    if (!position) {
        Log::Error("GamePlay: no environment position set; the environment is not placed");
        return;
    }
    Templates::Instantiate(scene(), Enviroment, position->transform().position(),
                           position->transform().rotation());
}

void GamePlay::Start() {
    healthUse = false;
    HudText::Set(HealthkitCountText, std::to_string(HealthKit));
    if (GameData* progress = Progress()) GlobalConstant::senstivity = progress->GetSenstivty();
    HudText::Set(timerText, HudText::Number(GlobalConstant::C4DestroyTime));
    playerWeapons = MissionBridge::FindWeapons(scene());
    input = MissionBridge::FindInput(scene());

    // One code is drawn per mission and kept in story, which PlayText types out at planting; the
    // label is blanked again below, so nothing shows until then.
    const std::string& code = numberList[static_cast<size_t>(Random::Range(0, 10))];
    HudText::Set(txt, code);
    story = code;
    HudText::Set(txt, "");

    // This state is global and outlives a mission: a kill total left from the last run could meet
    // the target on the first Update.
    GlobalConstant::C4Exlosion = false;
    GlobalConstant::totalKill = 0;
    GlobalConstant::totalc4exploded = 0;
    GlobalConstant::isGameOver = false;
    GlobalConstant::isSuccess = false;
    GlobalConstant::isPause = false;
    GlobalConstant::isPartnerAIActive = false;
    GlobalConstant::isPartnerDie = false;
    GlobalConstant::deathCountPartner = 0;
    // A mission restarted in planting mode or during a countdown starts clean: nothing planted,
    // no point chosen, every point free to offer planting.
    GlobalConstant::C4DestroyTime = 0;
    GlobalConstant::isInC4State = false;
    GlobalConstant::isC4buttonPress = false;
    GlobalConstant::c4pointId = -1;
    // One flag per demolition point, with the same index as C4PointList and Walls.
    detonated_.assign(C4PointList.size(), false);

    isRun = false;
    recoverhealthCount = 0;
    Show(gameOn, true);
    GlobalConstant::isNearToDie = false;
    Show(recoverHealthPannel, false);
    Show(recoverGarnadePannel, false);

    // The recovery panels stop time by setting the scale to 0, so a mission restarted from one has
    // to set it running again.
    Time::timeScale = 1;
    HudText::SetSlider(senstivity, GlobalConstant::senstivity);
    SetMusicVolume(soundmanager, kMusicVolume);
}

void GamePlay::Update() {
    HealthKitRule();

    if (GlobalConstant::isPause)
        GlobalConstant::senstivity = HudText::SliderValue(senstivity, GlobalConstant::senstivity);

    if (GlobalConstant::coinsBoxTrigger) {
        GlobalConstant::coinsBoxTrigger = false;
        Show(coinsAddedSplash, true);
        coins += kCoinsPerChest;
    }

    // recoverhealthCount goes to 1 with the first offer, and while it stays there a later
    // near-death no longer stops the game here.
    if (GlobalConstant::isNearToDie && recoverhealthCount == 0) {
        recoverhealthCount = 1;
        GlobalConstant::isNearToDie = false;
        Show(recoverHealthPannel, true);
        Time::timeScale = 0;
    }

    if (GlobalConstant::isGarnadeFinished) {
        GlobalConstant::isGarnadeFinished = false;
        Show(recoverGarnadePannel, true);
        Time::timeScale = 0;
    }

    HudText::Set(totalKillText, std::to_string(GlobalConstant::totalKill));
    HudText::Set(targetKillText, std::to_string(GlobalConstant::targetKill));
    HudText::Set(totalC4Text, std::to_string(GlobalConstant::totalc4exploded));
    HudText::Set(targetC4Text, std::to_string(GlobalConstant::targetc4exploded));

    // The conditions hold for many frames, so isRun and isRunSuccess let each result be scheduled
    // once. Success needs both targets: 10 of 10 kills with 1 of 2 charges keeps the mission
    // going.
    if (GlobalConstant::isGameOver && !isRun) {
        isRun = true;
        Invoke("GameOverPannel", kFailureDelay, [this] { GameOverPannel(); });
    } else if (!GlobalConstant::isGameOver &&
               GlobalConstant::totalKill >= GlobalConstant::targetKill &&
               GlobalConstant::totalc4exploded >= GlobalConstant::targetc4exploded &&
               !isRunSuccess) {
        isRunSuccess = true;
        Invoke("GameSuccessPannel", kSuccessDelay, [this] { GameSuccessPannel(); });
    }

    CountdownRule();
    HudText::Set(garnadText, std::to_string(GlobalConstant::numOfGarnadUsed));
    PlantingRule();
}

// A press spends a kit only while healthUse is clear, kits remain and the player is below
// kHealthKitHeal hit points; a refused press costs nothing.
void GamePlay::HealthKitRule() {
    if (!MissionBridge::HealthKitPressed(input) || healthUse || HealthKit <= 0) return;
    if (PlayerHitPoints() >= kHealthKitHeal) return;
    healthUse = true;
    --HealthKit;
    HealPlayer(kHealthKitHeal);
    HudText::Set(HealthkitCountText, std::to_string(HealthKit));
}

// While time is left, each call subtracts the frame and sets isExploded, which here means that a
// countdown is under way. The first call that finds the time at or below 0 clears it, so Detonate
// runs once. With 0.02 s left and a 0.03 s frame the time becomes -0.01, and the next call
// detonates.
void GamePlay::CountdownRule() {
    if (GlobalConstant::C4DestroyTime > 0) {
        // Whole seconds of the value before this frame's subtraction, halves up: 15 shows first.
        HudText::Set(timerText,
                     std::to_string(Mathf::RoundHalfUpToInt(GlobalConstant::C4DestroyTime)));
        GlobalConstant::C4DestroyTime -= Time::deltaTime;
        // A signal that no charge has taken up would otherwise set off the next one as soon as it
        // was planted.
        GlobalConstant::C4Exlosion = false;
        isExploded = true;
    } else if (isExploded) {
        isExploded = false;
        Detonate();
    }
}

// Raises the signal that C4controller::Update answers, then credits the point. The signal comes
// before the index check, so the charge still blows when the point id is out of range, for
// instance the -1 that Start sets.
void GamePlay::Detonate() {
    Show(TimerObj, false);
    GlobalConstant::C4Exlosion = true;
    GlobalConstant::isInC4State = false;
    GlobalConstant::isPartnerAIActive = true;
    const int id = GlobalConstant::c4pointId;
    if (id < 0 || static_cast<size_t>(id) >= C4PointList.size() ||
        static_cast<size_t>(id) >= Walls.size()) {
        Log::Error(
            "GamePlay: demolition point {} has no entry in C4PointList ({}) or Walls ({}); "
            "the charge is not counted",
            id, C4PointList.size(), Walls.size());
        return;
    }
    // A point brought down once counts once, whatever is planted there again.
    if (PointDetonated(id)) return;
    // Start sizes the flags to the list; this covers a C4PointList that has grown since.
    if (detonated_.size() < C4PointList.size()) detonated_.resize(C4PointList.size(), false);
    detonated_[static_cast<size_t>(id)] = true;
    ++GlobalConstant::totalc4exploded;
    Show(C4PointList[static_cast<size_t>(id)], false);
    if (GameObject* wall = Walls[static_cast<size_t>(id)]) MissionBridge::OpenWall(*wall);
}

bool GamePlay::PointDetonated(int id) const {
    return id >= 0 && static_cast<size_t>(id) < detonated_.size() &&
           detonated_[static_cast<size_t>(id)];
}

void GamePlay::PlantingRule() {
    if (!isClickOnC4 || GlobalConstant::isC4buttonPress) return;
    // One press starts one planting: left set, the press would plant again at the next point
    // the player stands in once this charge has gone off.
    isClickOnC4 = false;
    if (!anim) anim = MissionBridge::PlantingHands(playerWeapons);
    MissionBridge::StartPlantingAnimation(playerWeapons);
    // The code is already being typed, so another press only repeats the hand animation; a second
    // coroutine would drop a second charge.
    if (isStarttext) return;
    MissionBridge::DrawCharge(playerWeapons);
    isStarttext = true;
    StartCoroutine("PlayText", PlayText());
}

// Types the code one character per kTypingStep, then drops the charge and starts the countdown.
// The wait follows each character, the last included, so a six-character code takes six steps
// before the charge falls.
Sequence GamePlay::PlayText() {
    HudText::Set(txt, "");
    for (char c : story) {
        HudText::Set(txt, HudText::Get(txt) + c);
        if (audioSourceType) {
            audioSourceType->clip = typeSoundClip;
            audioSourceType->Play();
        }
        co_await WaitForSeconds{kTypingStep};
    }
    Show(c4ReadyBtn, false);
    if (anim) anim->SetBool("IsDrop", true);
    Show(c4ActivationBtn, false);
    DropCharge();
    MissionBridge::PutChargeAway(playerWeapons);
    Show(TimerObj, true);
    // A value above 0 is what sets CountdownRule going. No wait may come between DropCharge and
    // this line: a charge updating with the time still at 0 would switch to its warning sound and
    // mute itself at once.
    GlobalConstant::C4DestroyTime = kCountdown;
    GlobalConstant::isC4buttonPress = true;
    Show(c4ActivationBtn, false);
    Show(btnChangeToGunControll, false);
    SetPlantingControls(true);
    // This charge is down: the next point may be planted once it has gone off.
    isStarttext = false;
}

// The charge is let go kChargeDrop above the player, or just under a lower ceiling: dropped
// through a floor it would land, and blow, in the room above.
void GamePlay::DropCharge() {
    GameObject* player = scene().FindWithTag("Player");
    if (!player) return;
    if (!Templates::Has(C4Model)) {
        Log::Error("GamePlay: no template '{}' for the charge; nothing is dropped", C4Model);
        return;
    }
    const glm::vec3 from = player->transform().position();
    // Clearance beyond this sum could not change the result, so no more is asked for. If
    // kChargeDrop were 2 and kCeilingGap 0.5, a clearance of 1.5 would give a drop of 1; one below
    // the gap turns negative and is raised to 0 at the spawn.
    const float height = MissionBridge::ClearanceAbove(*player, kChargeDrop + kCeilingGap);
    const float drop = std::min(kChargeDrop, height - kCeilingGap);
    Templates::Instantiate(scene(), C4Model, from + Vec3::up * std::max(drop, 0.0f),
                           Quat::identity);
}

void GamePlay::GameSuccessPannel() {
    // This runs kSuccessDelay after the targets were met, and a loss within that delay takes
    // precedence.
    if (GlobalConstant::isGameOver) return;
    // The chest bonus is part of what this mission earned, so the count-up shows and credits it.
    GlobalConstant::rewardCount = GlobalConstant::totalKill * kCoinsPerKill + coins;

    PrefsStore& prefs = PrefsStore::Get();
    const int unlocked = prefs.GetInt(PrefsKeys::UnlockLevel, PrefsKeys::UnlockLevelDefault);
    // Only the newest open level unlocks another. With selectedlevel 2 and a stored 3 the value
    // becomes 4; replaying level 1 leaves 3 as it is, since 1 + 1 is not 3.
    if (unlocked == GlobalConstant::selectedlevel + 1)
        prefs.SetInt(PrefsKeys::UnlockLevel, unlocked + 1);

    Show(gameSuccess, true);
    const int balance = Progress() ? Progress()->GetCoins() : 0;
    if (moneyCounterAdd) {
        // The order matters to the reader of the list: the reward first, then the balance
        // including it. A reward of 300 on 1000 coins adds 300 and 1300; the saved balance is not
        // written here.
        moneyCounterAdd->addCointList.push_back(GlobalConstant::rewardCount);
        moneyCounterAdd->addCointList.push_back(balance + GlobalConstant::rewardCount);
    }
    Log::Debug("Total Coins {}", balance);

    GlobalConstant::isSuccess = true;
    Show(playerUI, false);
    Show(gameOn, false);
    SetMusicVolume(soundmanager, 0);
}

void GamePlay::GameOverPannel() {
    SetMusicVolume(soundmanager, 0);
    Show(gameOver, true);
    Show(playerUI, false);
    Show(gameOn, false);
    Show(c4ReadyBtn, false);
    Show(c4ActivationBtn, false);
    Show(btnChangeToGunControll, false);
    // Marks success as already handled, so targets met after the loss cannot schedule its panel
    // even if isGameOver is cleared.
    isRunSuccess = true;
    Show(HUDNavigation, false);
}

// Called by CoinsSplash when its show time ends.
void GamePlay::AnimEventCoinsSplash() {
    Show(coinsAddedSplash, false);
}

float GamePlay::PlayerHitPoints() const {
    return MissionBridge::HitPoints(fPSPlayer);
}

void GamePlay::HealPlayer(float amount) {
    MissionBridge::Heal(fPSPlayer, amount);
}

void GamePlay::SetPlantingControls(bool on) {
    MissionBridge::SetPlantingControls(touchController, on);
    // The flag is the reverse of the argument: PlayText passes true, which turns the input's
    // actions back on once the charge is down.
    if (input) input->actionsOff = !on;
}
