/*
 * Copies the selected level's goals and texts into the panel every frame, and hands over to the
 * mission scene or back to the level menu when a button is pressed. Each table and each text
 * widget is checked separately, so a level with goals but no LevelText still shows its numbers and
 * leaves the other texts as they were.
 */
#include "game/menu/MissionObjective.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Text.h"
#include "game/menu/MenuActions.h"
#include "game/state/GlobalConstant.h"

void MissionObjective::OnEnable() {
    soundmanager = MenuActions::FindSound(*this);
}

void MissionObjective::Update() {
    const int level = GlobalConstant::selectedlevel;
    if (level >= 0 && level < static_cast<int>(objective.size())) {
        const missionObjectiveDetail& goal = objective[static_cast<size_t>(level)];
        if (missionText) missionText->text = std::to_string(goal.TotalKill);
        if (PlantBombText) PlantBombText->text = std::to_string(goal.plantBomb);
    }
    if (level >= 0 && level < static_cast<int>(levelTexts.size())) {
        const LevelText& t = levelTexts[static_cast<size_t>(level)];
        Localization& texts = Localization::Get();
        if (titleText) titleText->text = texts.Text(t.nameKey, t.name);
        if (briefingText) briefingText->text = texts.Text(t.briefingKey, t.briefing);
    }
}

void MissionObjective::BtnGO() {
    // load_ is never reset here, so it blocks repeats from this panel, while loadPending covers a
    // load begun elsewhere.
    if (load_ || SceneManager::Get().loadPending()) return;
    load_ = SceneManager::Get().LoadSceneAsync(MenuActions::kMissionScene);
    MenuActions::Go(soundmanager);
    MenuActions::Show(loadingScreen, true);
}

void MissionObjective::BtnBack() {
    MenuActions::Show(levelMenu, true);
    gameObject().SetActive(false);
    MenuActions::Click(soundmanager);
}
