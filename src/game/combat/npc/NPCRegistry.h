#pragma once
// The living NPCs of a mission, in order of registration, on the scene object named
// "NPC Manager". It picks each NPC's target by faction and distance, with a shorter reach
// toward a sneaking player, and passes the player's move order to the partners following him.
// Its Awake also installs the soldiers' console commands (kill N, npc.alive, ...).
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"

class AI;
class PlayerStance;

class NPCRegistry : public Component {
  public:
    std::vector<AI*> Npcs;  // living NPCs, in order of registration
    GameObject* playerObj = nullptr;
    Transform* playerTransform = nullptr;
    PlayerStance* FPSWalker = nullptr;
    float nearestNpcDist = 0.0f;  // working values of the latest search, m
    float NpcDist = 0.0f;
    float playerDist = 0.0f;
    float playerDistMod = 0.0f;

    // Whether an NPC of faction `asking` may pick one of faction `other` as its target.
    static bool MayTarget(int asking, int other);
    // The registry of the active scenes (on "NPC Manager"), or null.
    static NPCRegistry* Find();

    void Register(AI& npc);
    // Writes the nearest fitting target into NpcAIcomponent; leaves it alone when none is in
    // reach. `NPC` (the asking object) is not consulted.
    void FindClosestTarget(GameObject* NPC, AI& NpcAIcomponent, const glm::vec3& myPos,
                           float distance, int myFaction);
    void UnregisterNPC(AI& NpcAI);
    // The player's order to move to a point, for the partners following him.
    void MoveFolowingNpcs(const glm::vec3& position);

    int enemiesAlive() const;   // registered NPCs not tagged "NPC"
    int partnersAlive() const;  // registered NPCs tagged "NPC"

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void FindPlayer();
    float lastPlayerSearch_ = -1.0e9f;
};
