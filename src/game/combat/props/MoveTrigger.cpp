/*
 * Hands a soldier from link to link. OnTriggerStay fires an armed link, which sends him off and
 * arms the next one; Update then waits for his arrival, turns him to the player and switches the
 * link off. The soldier's followed flag is shared by the links, so a link the player already
 * stands in waits until the current walk is over.
 */
#include "game/combat/props/MoveTrigger.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "game/combat/npc/AI.h"

namespace {
constexpr float kTurnSpeed = 10.0f;  // the soldier's turn to the player on arrival
constexpr float kTurnTime = 2.0f;    // s
}  // namespace

void MoveTrigger::Start() {
    if (!isStartingTrigger) gameObject().SetActive(false);
    if (npcToMove) {
        npcToMove->leadPlayer = true;  // out of group move orders
        npcToMove->followOnUse = false;
    }
}

void MoveTrigger::OnTriggerStay(Collider& other) {
    // Tested on each stay rather than on entry, so a player who was already inside when the link
    // became ready still fires it.
    if (!npcToMove || !npcToMove->enabled() || !other.gameObject().CompareTag("Player") || moved ||
        npcToMove->followed)
        return;
    Fire();
}

void MoveTrigger::Fire() {
    if (movePosition) npcToMove->GoToPosition(movePosition->position(), runToGoal);
    if (!followSnds.empty() && npcToMove->vocalFx) {
        AudioSource& voice = *npcToMove->vocalFx;
        voice.volume = followVol;
        voice.pitch = Random::Range(0.94f, 1.0f);
        voice.spatialBlend = 1.0f;
        const auto pick =
            static_cast<size_t>(Random::Range(0, static_cast<int>(followSnds.size())));
        voice.PlayOneShot(followSnds[pick]);
    }
    if (nextMoveTrigger) {
        nextMoveTrigger->gameObject().SetActive(true);
        // Clearing both flags lets a link that was used before run again.
        nextMoveTrigger->moved = false;
        nextMoveTrigger->rotated = false;
    }
    npcToMove->followed = true;
    moved = true;
}

void MoveTrigger::Update() {
    // Without a movePosition there is no arrival to detect, so the link stays active and followed
    // stays set.
    if (!moved || rotated || !npcToMove || !movePosition) return;
    const Transform* me = npcToMove->myTransform ? npcToMove->myTransform : &npcToMove->transform();
    if (Vec3::Distance(me->position(), movePosition->position()) >= npcToMove->pickNextDestDist)
        return;
    npcToMove->cancelRotate = false;
    if (npcToMove->playerTransform) {
        // Ends a turn still in progress, so that two do not steer him at once.
        npcToMove->StopCoroutine("RotateTowards");
        npcToMove->StartCoroutine("RotateTowards",
                                  npcToMove->RotateTowards(npcToMove->playerTransform->position(),
                                                           kTurnSpeed, kTurnTime, false));
    }
    // Frees the soldier for the next link, which was armed when this one fired.
    npcToMove->followed = false;
    rotated = true;
    gameObject().SetActive(false);
}
