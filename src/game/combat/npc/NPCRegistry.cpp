/*
 * Keeps the list of registered NPCs and answers from it: who is the nearest permitted target, who
 * follows a move order, and how many are left on each side. A search measures the other NPCs first
 * and then weighs the player against the nearest of them, writing the choice straight into the
 * asking AI. The player is looked up at Start and again during searches while he is missing. The
 * list holds plain pointers, so an NPC has to be unregistered before it is destroyed.
 */
#include "game/combat/npc/NPCRegistry.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/combat/npc/AI.h"
#include "game/combat/npc/NpcConsole.h"
#include "game/combat/npc/PlayerSide.h"

namespace {
constexpr float kPlayerSearchInterval = 1.0f;  // s between looks for a player not found yet
}

bool NPCRegistry::MayTarget(int asking, int other) {
    // Factions 1 and 2 target each other and faction 3; faction 3 targets every number but its
    // own. Any other asking faction targets no NPC. The player is not judged here.
    switch (asking) {
        case 1:
            return other == 2 || other == 3;
        case 2:
            return other == 1 || other == 3;
        case 3:
            return other != 3;
        default:
            return false;
    }
}

NPCRegistry* NPCRegistry::Find() {
    GameObject* manager = SceneManager::Get().Find("NPC Manager");
    return manager ? manager->GetComponent<NPCRegistry>() : nullptr;
}

void NPCRegistry::Awake() {
    NpcConsole::Register();
}

void NPCRegistry::OnDestroy() {
    // Goes through all AI instances rather than Npcs, so an AI that has already left the list also
    // loses its pointer to this registry.
    for (AI* npc : AI::Instances())
        if (npc->NPCRegistryComponent == this) npc->NPCRegistryComponent = nullptr;
    Npcs.clear();
}

void NPCRegistry::Start() {
    FindPlayer();
}

void NPCRegistry::FindPlayer() {
    // Stamped before the lookup, so a failed search also waits out the interval before the next
    // one.
    lastPlayerSearch_ = static_cast<float>(Time::time);
    playerObj = PlayerSide::FindPlayer();
    playerTransform = playerObj ? &playerObj->transform() : nullptr;
    FPSWalker = PlayerSide::FindWalker(playerObj);
}

void NPCRegistry::Register(AI& npc) {
    Npcs.push_back(&npc);
}

void NPCRegistry::FindClosestTarget(GameObject* /*NPC*/, AI& NpcAIcomponent, const glm::vec3& myPos,
                                    float distance, int myFaction) {
    if (!playerObj && Time::time - lastPlayerSearch_ > kPlayerSearchInterval) FindPlayer();
    AI& asking = NpcAIcomponent;
    nearestNpcDist = distance;
    playerDist = playerTransform ? Vec3::Distance(myPos, playerTransform->position()) : 0.0f;

    const bool crouched = PlayerSide::Crouched(FPSWalker);
    const bool prone = PlayerSide::Prone(FPSWalker);
    if (!asking.heardPlayer && crouched) {
        // With distance 40 and sneakRangeMod 0.5 a crouching player is noticed within 20 m and a
        // prone one within 15 m; once heardPlayer is set, the full 40 m applies.
        playerDistMod = distance * asking.sneakRangeMod;
    } else if (!asking.heardPlayer && prone) {
        playerDistMod = distance * asking.sneakRangeMod * 0.75f;
    } else {
        playerDistMod = distance;
    }

    AI* nearest = nullptr;
    for (AI* npc : Npcs) {
        if (!npc || npc == &asking) continue;
        NpcDist = Vec3::Distance(myPos, npc->transform().position());
        if (NpcDist < distance && NpcDist < nearestNpcDist &&
            MayTarget(myFaction, npc->factionNum)) {
            nearest = npc;
            nearestNpcDist = NpcDist;
        }
    }

    // The player must be nearer than both his reduced range and the nearest NPC: with a range of
    // 20 and an NPC at 25, he is chosen at 18 but not at 22. Faction 1 skips him, while huntPlayer
    // picks him at any distance.
    if (playerTransform &&
        ((myFaction != 1 && playerDist < playerDistMod && playerDist < nearestNpcDist) ||
         asking.huntPlayer)) {
        asking.target = playerTransform;
        asking.targetEyeHeight = asking.PlayerEyeHeight();
        // Null marks the target as the player; NPCAttack tests this when it aims.
        asking.TargetAIComponent = nullptr;
    } else if (nearest) {
        asking.TargetAIComponent = nearest;
        asking.targetEyeHeight = nearest->eyeHeight;
        asking.target = &nearest->transform();
        asking.lastVisibleTargetPosition =
            nearest->transform().position() + nearest->transform().up() * nearest->eyeHeight;
    }
}

void NPCRegistry::UnregisterNPC(AI& NpcAI) {
    // An NPC registers once, so this removes its one entry.
    std::erase(Npcs, &NpcAI);
}

void NPCRegistry::MoveFolowingNpcs(const glm::vec3& position) {
    bool spoke = false;
    // Walks a copy, so the loop stays valid if an order changes Npcs.
    for (AI* npc : std::vector<AI*>(Npcs)) {
        if (!npc || npc->leadPlayer || npc->factionNum != 1 ||
            !(npc->followPlayer || npc->orderedMove))
            continue;
        npc->GoToPosition(position, true);
        npc->followPlayer = false;
        // One order gets one spoken reply, from the first ordered partner that has a clip; the
        // others move silently.
        if (spoke || !(npc->moveToFx1 || npc->moveToFx2)) continue;
        spoke = true;
        const AudioClipPtr& clip = Random::value() > 0.5f ? npc->moveToFx1 : npc->moveToFx2;
        if (npc->vocalFx && clip) {
            npc->vocalFx->clip = clip;
            npc->vocalFx->pitch = Random::Range(0.94f, 1.0f);
            npc->vocalFx->spatialBlend = 0.0f;
            npc->vocalFx->Play();
        }
    }
}

int NPCRegistry::enemiesAlive() const {
    return static_cast<int>(
        std::count_if(Npcs.begin(), Npcs.end(), [](AI* a) { return a && !a->CompareTag("NPC"); }));
}

int NPCRegistry::partnersAlive() const {
    return static_cast<int>(
        std::count_if(Npcs.begin(), Npcs.end(), [](AI* a) { return a && a->CompareTag("NPC"); }));
}
