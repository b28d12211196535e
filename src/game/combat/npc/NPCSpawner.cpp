/*
 * Spawns NPCs whenever the limits on living count, total and delay allow, and tracks those that
 * carry an AI. Spawn links the new AI to this spawner and sets its route before SpawnNPC starts
 * it, then sends it toward the player or its first waypoint. A death comes back through
 * UnregisterSpawnedNPC, which frees a place and may start the next wave.
 */
#include "game/combat/npc/NPCSpawner.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "game/combat/npc/AI.h"
#include "game/combat/npc/WaveManager.h"
#include "game/combat/npc/WaypointGroup.h"

namespace {
float Now() {
    return static_cast<float>(Time::time);
}
}  // namespace

void NPCSpawner::Start() {
    // Far enough back for the first spawn to be due at once: with a delay of 30, -1024 + 30 is
    // below any game time.
    spawnTime = -1024.0f;
}

void NPCSpawner::Update() {
    if (pauseSpawning) return;
    if (static_cast<int>(Npcs.size()) < maxActiveNpcs &&
        (unlimitedSpawning || spawnedNpcAmt < NpcsToSpawn) && spawnTime + spawnDelay < Now())
        Spawn(NPCTemplate);
}

void NPCSpawner::Spawn(const std::string& npcTemplate) {
    if (npcTemplate.empty()) return;
    Transform& me = transform();
    GameObject* npc = Templates::Instantiate(scene(), npcTemplate, me.position(), me.rotation());
    // Neither spawnTime nor spawnedNpcAmt has changed yet, so a failed attempt uses up no delay
    // and no quota.
    if (!npc) return;  // unknown template: Instantiate has said so
    NPCInstance = npc;
    AI* ai = npc->GetComponent<AI>();
    if (ai) {
        Npcs.push_back(ai);
        ai->NPCSpawnerComponent = this;
        if (huntPlayer) ai->huntPlayer = true;
        ai->spawned = true;
        ai->waypointGroup = waypointGroup;
        ai->walkOnPatrol = false;
        ai->standWatch = false;
        // The NPC counts its first waypoint from 1, this spawner from 0.
        ai->firstWaypoint = firstWaypoint + 1;
        ai->SpawnNPC();
    }
    spawnTime = Now();
    if (ai) {
        if (huntPlayer) {
            if (ai->playerTransform) ai->GoToPosition(ai->playerTransform->position(), true);
        } else if (waypointGroup && firstWaypoint >= 0 &&
                   firstWaypoint < static_cast<int>(waypointGroup->wayPoints.size()) &&
                   waypointGroup->wayPoints[static_cast<size_t>(firstWaypoint)]) {
            ai->GoToPosition(
                waypointGroup->wayPoints[static_cast<size_t>(firstWaypoint)]->position(), true);
        }
    }
    ++spawnedNpcAmt;
}

void NPCSpawner::UnregisterSpawnedNPC(AI& NpcAI) {
    auto it = std::find(Npcs.begin(), Npcs.end(), &NpcAI);
    // An NPC not in the list is ignored, so reporting the same death twice counts once for the
    // wave.
    if (it == Npcs.end()) return;
    Npcs.erase(it);
    ::WaveManager* waves = WaveManager;
    if (!waves || !waves->isActiveAndEnabled()) return;
    ++waves->killedNpcs;
    if (waves->killedNpcs >= waves->NpcsToSpawn) StartCoroutine("StartWave", waves->StartWave());
}

void NPCSpawner::Forget(const AI& npc) {
    std::erase(Npcs, &npc);
}

void NPCSpawner::OnDestroy() {
    // NPCs may outlive their spawner; clearing the link keeps them from reporting to a destroyed
    // object.
    for (AI* npc : Npcs)
        if (npc && npc->NPCSpawnerComponent == this) npc->NPCSpawnerComponent = nullptr;
    Npcs.clear();
}
