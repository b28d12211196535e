#pragma once
// Creates NPCs from a template over time: at most maxActiveNpcs of its own alive at once, at
// least spawnDelay seconds apart, NpcsToSpawn in all unless unlimitedSpawning. A WaveManager
// may drive it wave by wave. Its firstWaypoint counts from 0 (an index into the route).
#include <string>
#include <vector>

#include "engine/core/Component.h"

class AI;
class WaveManager;
class WaypointGroup;

class NPCSpawner : public Component {
  public:
    std::string NPCTemplate;   // template name of the NPC to create; empty: nothing spawns
    float spawnDelay = 30.0f;  // s between two spawns at least
    int maxActiveNpcs = 3;
    int NpcsToSpawn = 5;
    bool unlimitedSpawning = true;
    bool huntPlayer = false;
    WaypointGroup* waypointGroup = nullptr;
    int firstWaypoint = 1;  // 0-based index into the route: the first destination
    bool pauseSpawning = false;
    ::WaveManager* WaveManager = nullptr;  // told about each death, if set
    std::vector<AI*> Npcs;                 // its NPCs still alive
    float spawnTime = -1024.0f;
    int spawnedNpcAmt = 0;
    GameObject* NPCInstance = nullptr;  // the last NPC created

    void Spawn(const std::string& npcTemplate);
    void UnregisterSpawnedNPC(AI& NpcAI);
    // Drops a destroyed NPC from the list without counting it for a wave.
    void Forget(const AI& npc);

    void Start() override;
    void Update() override;
    void OnDestroy() override;
};
