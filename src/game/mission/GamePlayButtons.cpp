// GamePlay's buttons: one handler for every screen button of the mission, by the button's name,
// and the small operations bound to single controls.
#include <map>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/ads/Data_ZK.h"
#include "game/menu/SoundManager.h"
#include "game/mission/GamePlay.h"
#include "game/mission/LevelHandler.h"
#include "game/mission/MissionBridge.h"
#include "game/state/GameData.h"
#include "game/state/GlobalConstant.h"

namespace {
constexpr const char* kMenuScene = "FPS_Menu";

void Show(GameObject* panel, bool visible) {
    if (panel) panel->SetActive(visible);
}
}  // namespace

void GamePlay::BtnClick(const std::string& name) {
    // Shared by every controller and built on the first press; names match exactly.
    static const std::map<std::string, void (GamePlay::*)(), std::less<>> table{
        {"btnPasue", &GamePlay::Pause},
        {"btnResume", &GamePlay::Resume},
        {"btnRetry", &GamePlay::Retry},
        {"btnMainMenu", &GamePlay::MainMenu},
        {"btnNext", &GamePlay::Next},
        {"btnC4Ready", &GamePlay::C4Ready},
        {"btnChangeToGunControll", &GamePlay::ChangeToGunControll},
        {"btnWatchVideoHealth", &GamePlay::WatchVideoHealth},
        {"btnWatchVideoGranade", &GamePlay::WatchVideoGranade},
        {"btnNotNow", &GamePlay::NotNow},
    };
    auto it = table.find(name);
    if (it != table.end()) (this->*(it->second))();
}

void GamePlay::ClickSound() {
    if (soundmanager) soundmanager->btnClickSound();
}

// Leaving the pause menu gives the player back the volume they chose in the settings, not full
// volume.
void GamePlay::RestoreVolume() {
    AudioListener::volume = GameData::Instance ? GameData::Instance->GetVolum() : 1.0f;
}

void GamePlay::SaveSensitivity() {
    if (GameData::Instance) GameData::Instance->SetSenstivty(GlobalConstant::senstivity);
}

void GamePlay::Pause() {
    Time::timeScale = 0;
    Show(pauseMenu, true);
    Show(gameOn, false);
    ClickSound();
    GlobalConstant::isPause = true;
    AudioListener::volume = 0;
}

void GamePlay::Resume() {
    RestoreVolume();
    Time::timeScale = 1;
    Show(pauseMenu, false);
    Show(gameOn, true);
    ClickSound();
    GlobalConstant::isPause = false;
    SaveSensitivity();
}

void GamePlay::Retry() {
    RestoreVolume();
    Time::timeScale = 1;
    SceneManager::Get().ReloadActive();
    ClickSound();
    GlobalConstant::isPause = false;
    SaveSensitivity();
}

void GamePlay::MainMenu() {
    RestoreVolume();
    GlobalConstant::isPause = false;
    Time::timeScale = 1;
    SaveSensitivity();
    SceneManager::Get().LoadScene(kMenuScene);
    ClickSound();
}

void GamePlay::Next() {
    // After the last level there is no next one to set up: the menu takes the player on.
    const LevelHandler* levels = scene().FindObjectOfType<LevelHandler>(true);
    if (!levels || GlobalConstant::selectedlevel + 1 >= levels->levelCount()) {
        SceneManager::Get().LoadScene(kMenuScene);
    } else {
        ++GlobalConstant::selectedlevel;
        SceneManager::Get().ReloadActive();
    }
    ClickSound();
    GlobalConstant::isPause = false;
}

void GamePlay::C4Ready() {
    SetPlantingControls(false);
    Show(c4ReadyBtn, false);
    // While planting: the arming readout and the way back to the gun.
    Show(c4ActivationBtn, true);
    Show(btnChangeToGunControll, true);
    GlobalConstant::isInC4State = true;
    ClickSound();
    isClickOnC4 = true;
}

void GamePlay::ChangeToGunControll() {
    GlobalConstant::isInC4State = false;
    Show(c4ActivationBtn, false);
    MissionBridge::PutChargeAway(playerWeapons);
    Show(btnChangeToGunControll, false);
    SetPlantingControls(true);
    ClickSound();
}

void GamePlay::WatchVideoHealth() {
    GlobalConstant::watchVideo = 5;
    ShowRewardedAd();
}

void GamePlay::WatchVideoGranade() {
    GlobalConstant::watchVideo = 6;
    ShowRewardedAd();
}

void GamePlay::NotNow() {
    Show(recoverHealthPannel, false);
    Show(recoverGarnadePannel, false);
    Time::timeScale = 1;
    GlobalConstant::isPause = false;
}

void GamePlay::BtnAutoShoot() {
    GlobalConstant::isAutoFire = !GlobalConstant::isAutoFire;
}

void GamePlay::ShowRewardedAd() {
    // With nothing ready the offer stays open, time frozen, until declined.
    Data_ZK::ShowRewardedAd(&GamePlay::HandleShowResult);
}

void GamePlay::HandleShowResult(ShowResult result) {
    Data_ZK::HandleShowResult(result);
}

bool GamePlay::ReceiveReward(int code) {
    if (code == 5) {
        HealPlayer(kVideoHeal);
        Show(recoverHealthPannel, false);
    } else if (code == 6) {
        GlobalConstant::numOfGarnadUsed += kVideoGrenades;
        Show(recoverGarnadePannel, false);
    } else {
        return false;
    }
    Time::timeScale = 1;
    return true;
}

void GamePlay::RateUs() {
    MissionBridge::OpenAppDetailsPage();
}
