/*
 * Drives the level map from the saved unlock count to the loading of the mission. Start opens the
 * unlocked buttons and finds the sound manager, and MissionBtn shows a level's card and goals.
 * OpenBriefing and levelBtnClick write the level into GlobalConstant, and only the latter starts a
 * load. From then on load_ stays set and blocks another start.
 */
#include "game/menu/LevelSelectionController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menu/MenuActions.h"
#include "game/state/GlobalConstant.h"
#include "game/state/PrefsKeys.h"

void LevelSelectionController::Start() {
    Log::Debug("selectedlevel {}",
               PrefsStore::Get().GetInt(PrefsKeys::SelectedLevel, PrefsKeys::SelectedLevelDefault));
    UnlockLevel();
    soundmanager = MenuActions::FindSound(*this);
}

// Only ever unlocks: buttons past the saved count keep the state they had. With a count of 3 and
// 10 buttons, levels 0 to 2 open; a count above the number of buttons is cut to it.
void LevelSelectionController::UnlockLevel() {
    unlocklevel = PrefsStore::Get().GetInt(PrefsKeys::UnlockLevel, PrefsKeys::UnlockLevelDefault);
    const int buttons = static_cast<int>(levelButtons.size());
    for (int i = 0; i < std::min(unlocklevel, buttons); ++i) {
        if (Button* b = levelButtons[static_cast<size_t>(i)]) b->SetInteractable(true);
        if (i < static_cast<int>(locksImg.size()))
            MenuActions::Show(locksImg[static_cast<size_t>(i)], false);
    }
}

void LevelSelectionController::MissionBtn(int num) {
    // Both tables are checked before anything changes, so a bad number leaves the card and goals
    // on screen as they were.
    if (num < 0 || num >= static_cast<int>(levelallButton.size()) ||
        num >= static_cast<int>(objective.size())) {
        Log::Error("LevelSelectionController: level {} has no card or objectives ({} levels)", num,
                   levelallButton.size());
        return;
    }
    const size_t cards = std::min(levelButtons.size(), levelallButton.size());
    for (size_t i = 0; i < cards; ++i) MenuActions::Show(levelallButton[i], false);
    // Comes after the loop, which can hide this card along with the others.
    MenuActions::Show(levelallButton[static_cast<size_t>(num)], true);
    const missionObjectiveDetail& goal = objective[static_cast<size_t>(num)];
    if (killText) killText->text = std::to_string(goal.TotalKill);
    if (PlantBombText) PlantBombText->text = std::to_string(goal.plantBomb);
    Click();
}

void LevelSelectionController::levelBtnClick(int levelnum) {
    // Starting is final: a second press while the mission loads must not queue another load.
    if (load_ || SceneManager::Get().loadPending()) return;
    // The run state is written before the load is requested, so the level is already chosen when
    // the mission scene arrives.
    GlobalConstant::currentLevel = levelnum;
    GlobalConstant::selectedlevel = levelnum;
    load_ = SceneManager::Get().LoadSceneAsync(MenuActions::kMissionScene);
    MenuActions::Go(soundmanager);
    MenuActions::Show(loadingScreen, true);
    Click();
}

void LevelSelectionController::BtnBack() {
    MenuActions::Show(weaponMenu, true);
    gameObject().SetActive(false);
    Click();
}

void LevelSelectionController::OpenBriefing(int num) {
    // Unlike levelBtnClick, this leaves currentLevel alone and starts no load.
    GlobalConstant::selectedlevel = num;
    MenuActions::Show(briefingPanel, true);
    gameObject().SetActive(false);
    Click();
}

void LevelSelectionController::Click() {
    MenuActions::Click(soundmanager);
}
