#pragma once
// Turns the shared mission scene into level `selectedlevel`: writes the level's two goals into
// the run state, places and turns the player and switches on the level's own object group. Once
// a charge has gone off it keeps the two partners from following the player.
//
// The arrays are per-level tables indexed by the zero-based level number; a level without an
// entry in every table is a data fault and is not set up.
#include <string>
#include <vector>

#include "engine/core/Component.h"

class LevelHandler : public Component {
  public:
    std::vector<int> tagetkill;                // kill goal per level
    std::vector<int> Numc4explosion;           // charges to detonate per level
    std::vector<Transform*> playerPosition;    // the player's start per level
    std::vector<float> Y_RotaionPlayer;        // the player's start heading per level, degrees
    std::vector<GameObject*> levelObjectList;  // each level's object group, all off at first
    GameObject* player = nullptr;              // the player's root (moved)
    Transform* FpsMain = nullptr;              // receives the heading
    GameObject* partner_1 = nullptr;           // the two partner soldiers
    GameObject* partner_2 = nullptr;

    void OnEnable() override;
    void Update() override;

    // Levels with an entry in every table.
    int levelCount() const;
    // Whether level `level` could be set up; names the first table without an entry.
    bool HasLevel(int level, std::string* missingTable = nullptr) const;

  private:
    void StopFollowing(GameObject* partner);
};
