/*
 * Routes button names to member functions that switch panels, and mirrors GameData on the screen.
 * The volume slider is loaded from GameData at start and whenever the settings open, drives the
 * listener every frame, and is written back in BackMenu alone. Opening a panel hides firstMenu,
 * and CancelQuit and BackMenu bring it back.
 */
#include "game/menu/MainMenu_FPS.h"

#include <map>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/LinkOpener.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menu/ApplicationManager.h"
#include "game/menu/MenuActions.h"
#include "game/menu/Store.h"
#include "game/state/GameData.h"
#include "game/state/GlobalConstant.h"

void MainMenu_FPS::Start() {
    // Loaded here because Update copies the slider into the global volume; without this the
    // slider's initial value would be heard instead of the saved one.
    if (soundSlider && GameData::Instance) soundSlider->SetValue(GameData::Instance->GetVolum());
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
}

void MainMenu_FPS::Update() {
    if (soundSlider) AudioListener::volume = soundSlider->value();
    if (textCoin && GameData::Instance)
        textCoin->text = std::to_string(GameData::Instance->GetCoins());
}

void MainMenu_FPS::BtnClick(const std::string& name) {
    using Action = void (MainMenu_FPS::*)();
    // Built once, on the first press. A new button needs an entry here, or its press is ignored.
    static const std::map<std::string, Action, std::less<>> actions = {
        {"btnPlay", &MainMenu_FPS::Play},           {"btnSetting", &MainMenu_FPS::OpenSettings},
        {"btnRateUs", &MainMenu_FPS::RateUs},       {"btnMore", &MainMenu_FPS::More},
        {"btnFreeCoins", &MainMenu_FPS::FreeCoins}, {"btnQuit", &MainMenu_FPS::AskQuit},
        {"btnNo", &MainMenu_FPS::CancelQuit},       {"btnYes", &MainMenu_FPS::Quit},
        {"btnBackMenu", &MainMenu_FPS::BackMenu},
    };
    const auto it = actions.find(name);
    if (it == actions.end()) return;
    (this->*(it->second))();
    // RateUs and More return here even when they have no link to open, so the click sounds in that
    // case too.
    MenuActions::Click(soundManager);
}

void MainMenu_FPS::Play() {
    GlobalConstant::isGunStor = true;
    MenuActions::Show(firstMenu, false);
    MenuActions::Show(weaponPannel, true);
    if (store) store->ResetItem();
    if (bg) bg->sprite = menusprite;
}

void MainMenu_FPS::OpenSettings() {
    MenuActions::Show(firstMenu, false);
    MenuActions::Show(settingPannel, true);
    // Reads the stored volume again, so the slider opens on the saved value even if it was moved
    // since without being saved.
    if (soundSlider && GameData::Instance) soundSlider->SetValue(GameData::Instance->GetVolum());
}

void MainMenu_FPS::RateUs() {
    const std::string url = StoreLinks::AppDetailsUrl(storeLinks);
    if (url.empty()) {
        Log::Error("btnRateUs: the store host or application id is not set in the settings");
        return;
    }
    LinkOpener::Open(url);
}

void MainMenu_FPS::More() {
    const std::string url = StoreLinks::DeveloperUrl(storeLinks);
    if (url.empty()) {
        Log::Error("btnMore: the store host or publisher name is not set in the settings");
        return;
    }
    LinkOpener::Open(url);
}

void MainMenu_FPS::FreeCoins() {
    MenuActions::Show(firstMenu, false);
    MenuActions::Show(watchVideoPannel, true);
}

void MainMenu_FPS::AskQuit() {
    MenuActions::Show(firstMenu, false);
    MenuActions::Show(quitPannel, true);
}

// Undoes AskQuit, the two panels swapping back.
void MainMenu_FPS::CancelQuit() {
    MenuActions::Show(firstMenu, true);
    MenuActions::Show(quitPannel, false);
}

// Goes straight to the engine when no applicationManager is set, so the button works without one;
// both routes make the same request.
void MainMenu_FPS::Quit() {
    if (applicationManager) {
        applicationManager->Quit();
    } else {
        Engine::Get().RequestQuit(0);
    }
}

// Closes the settings and the store alike, without asking which was open, and saves the volume in
// both cases.
void MainMenu_FPS::BackMenu() {
    MenuActions::Show(settingPannel, false);
    MenuActions::Show(weaponPannel, false);
    MenuActions::Show(firstMenu, true);
    if (soundSlider && GameData::Instance) GameData::Instance->SetVolum(soundSlider->value());
}
