#pragma once
// The level map: one button per level, pressable once the level is unlocked (level i while i is
// below the saved "UnlockLevel"), a card per level with its start control, the chosen level's
// objectives, and the start of the mission: the level goes into the run state and "GamePlay"
// loads in the background behind the loading screen. Every per-level table has one entry per
// level, in level order.
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"

class Button;
class GameObject;
class SoundManager;
class Text;

class LevelSelectionController : public Component {
  public:
    struct missionObjectiveDetail {
        int TotalKill = 0;  // enemies to kill
        int plantBomb = 0;  // demolition charges to plant
    };

    std::vector<Button*> levelButtons;
    std::vector<GameObject*> locksImg;        // lock image over each locked level's button
    int unlocklevel = 1;                      // the unlock count as last read
    GameObject* weaponMenu = nullptr;         // the gun store, shown by Back
    SoundManager* soundmanager = nullptr;     // found when the screen is first activated
    std::vector<GameObject*> levelallButton;  // the card of each level
    Text* killText = nullptr;
    Text* PlantBombText = nullptr;
    GameObject* loadingScreen = nullptr;
    std::vector<missionObjectiveDetail> objective;
    GameObject* briefingPanel = nullptr;  // the briefing panel each card opens

    void Start() override;

    void UnlockLevel();
    // Shows level num's card and objectives.
    void MissionBtn(int num);
    // Starts level levelnum. Once a load has begun, further starts are ignored.
    void levelBtnClick(int levelnum);
    void BtnBack();
    // Puts level num into the run state and opens the briefing panel over this screen.
    void OpenBriefing(int num);

    bool loading() const { return load_ != nullptr; }

  private:
    void Click();
    AsyncOperationPtr load_;
};
