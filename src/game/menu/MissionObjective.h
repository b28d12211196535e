#pragma once
// The mission briefing panel: shows the objectives (and name and briefing) of the level already
// in GlobalConstant::selectedlevel, every frame, and starts that level.
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"

class GameObject;
class SoundManager;
class Text;

class MissionObjective : public Component {
  public:
    struct missionObjectiveDetail {
        int TotalKill = 0;
        int plantBomb = 0;
    };
    // What the panel shows of a level beside its objectives, in English with text keys.
    struct LevelText {
        std::string name, nameKey;
        std::string briefing, briefingKey;
    };

    Text* missionText = nullptr;    // the kills to make
    Text* PlantBombText = nullptr;  // the charges to plant
    Text* titleText = nullptr;      // the level's name
    Text* briefingText = nullptr;   // the level's briefing
    GameObject* levelMenu = nullptr;
    SoundManager* soundmanager = nullptr;  // found each time the panel is enabled
    GameObject* loadingScreen = nullptr;
    std::vector<missionObjectiveDetail> objective;
    std::vector<LevelText> levelTexts;

    void OnEnable() override;
    void Update() override;

    // Loads "GamePlay" for the level in the run state. Once a load has begun, further presses
    // are ignored.
    void BtnGO();
    void BtnBack();

    bool loading() const { return load_ != nullptr; }

  private:
    AsyncOperationPtr load_;
};
