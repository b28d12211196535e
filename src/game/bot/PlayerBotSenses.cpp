// What the bot can see and hear: soldiers in its line of sight and on screen, the direction of
// shots fired nearby, and mines in view.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/bot/PlayerBot.h"
#include "game/combat/npc/AI.h"
#include "game/combat/npc/CharacterDamage.h"
#include "game/combat/npc/NPCAttack.h"
#include "game/combat/npc/NPCRegistry.h"
#include "game/combat/npc/SoldierRig.h"
#include "game/combat/player/SmoothMouseLook.h"
#include "game/combat/props/MineExplosion.h"

namespace {
// InSight takes these layers out of its ray mask, so a ray that starts at the bot's own eye is not
// stopped by its own colliders.
constexpr uint32_t kPlayerLayers = (1u << 11) | (1u << 20);  // the player's body and lean collider
constexpr float kChestAbovePivot = 0.27f;                    // m, middle of the chest part
constexpr float kHeadAbovePivot = 0.14f;                     // m, middle of the head part
constexpr float kForgetAfter = 3.0f;                         // s out of sight before forgetting
constexpr float kMineSight = 25.0f;                          // m: a mine is made out within this

// Without a rig or chest part it falls back to 80% of eyeHeight above the soldier's position: an
// eyeHeight of 1.6 gives 1.28 m.
glm::vec3 Chest(const AI& ai) {
    if (const auto* rig = ai.gameObject().GetComponentInChildren<SoldierRig>(); rig && rig->chest)
        return rig->chest->TransformPoint({0, kChestAbovePivot, 0});
    return ai.transform().position() + Vec3::up * (ai.eyeHeight * 0.8f);
}

glm::vec3 Head(const AI& ai, const glm::vec3& chest) {
    if (const auto* rig = ai.gameObject().GetComponentInChildren<SoldierRig>(); rig && rig->head)
        return rig->head->TransformPoint({0, kHeadAbovePivot, 0});
    return chest + Vec3::up * 0.6f;
}

// Faction 1 is the partners' side, the same number PartnerInLine looks for. A soldier without
// CharacterDamage is not counted as hostile.
bool Hostile(const AI& ai) {
    if (!ai.isActiveAndEnabled() || ai.factionNum == 1) return false;
    const auto* damage = ai.GetComponent<CharacterDamage>();
    return damage && !damage->isDead();
}
}  // namespace

// With a null target, whatever the ray hits blocks the view; CoverFrom and NoteMines use it that
// way. Without a physics world nothing is in sight.
bool PlayerBot::InSight(const glm::vec3& from, const glm::vec3& to, const AI* target) const {
    PhysicsWorld* world = PhysicsWorld::Of(scene());
    if (!world) return false;
    RaycastHit hit;
    // Against the world as the last step left it: the bot's looks must not change the game, or
    // its recording would not replay.
    if (!world->RaycastAsStepped(from, to - from, &hit, glm::length(to - from),
                                 Physics::DefaultRaycastLayers & ~kPlayerLayers,
                                 QueryTriggerInteraction::Ignore))
        return true;
    // The ray ends inside the soldier's body, so hitting one of his own colliders still means he
    // is seen. The search goes up through the parents because the collider may sit on a limb.
    return target && hit.gameObject && hit.gameObject->GetComponentInParent<AI>(true) == target;
}

float PlayerBot::PartnerInLine(const glm::vec3& aim) const {
    constexpr float kClearance = 0.6f;  // m from a partner's middle the line must pass
    const glm::vec3 eye = Eye();
    const float length = glm::length(aim - eye);
    if (length < 1e-3f) return 0.0f;
    const glm::vec3 dir = (aim - eye) / length;
    const glm::vec3 right = look_->transform().right();
    for (const AI* ai : AI::Instances()) {
        if (!ai->isActiveAndEnabled() || ai->factionNum != 1) continue;
        const glm::vec3 feet = ai->transform().position();
        for (float up : {0.5f, 1.0f, 1.5f}) {  // m: his legs, middle and chest
            const glm::vec3 body = feet + glm::vec3(0, up, 0);
            const float along = glm::dot(body - eye, dir);
            // A partner behind the eye or past the aim point cannot be hit by this round.
            if (along <= 0.0f || along >= length) continue;
            const glm::vec3 off = body - (eye + dir * along);
            // `off` points from the line to the partner. If he is 0.3 m to the right, the dot
            // product is positive and the answer is -1, a step left, away from him.
            if (glm::length(off) < kClearance) return glm::dot(off, right) > 0.0f ? -1.0f : 1.0f;
        }
    }
    return 0.0f;
}

bool PlayerBot::OnScreen(const glm::vec3& point) const {
    glm::vec3 view = look_->transform().forward();
    glm::vec3 to = point - Eye();
    // Only the level angle counts, so a soldier on a roof or below passes whatever the pitch. A
    // fieldOfView of 90 accepts 45 degrees to each side.
    view.y = 0;
    to.y = 0;
    // This close the level direction means little, and at zero length it could not be normalized.
    if (glm::length(to) < 1.0f) return true;
    const float cosHalf = std::cos(glm::radians(tuning.fieldOfView * 0.5f));
    return glm::dot(glm::normalize(view), glm::normalize(to)) >= cosHalf;
}

void PlayerBot::Look() {
    NPCRegistry* registry = scene().FindObjectOfType<NPCRegistry>();
    const float now = Now();
    const glm::vec3 eye = Eye();
    for (Seen& s : seen_) s.visible = false;
    if (registry) {
        for (AI* ai : registry->Npcs) {
            if (!ai || !Hostile(*ai)) continue;
            const glm::vec3 chest = Chest(*ai);
            const float distance = glm::length(chest - eye);
            // Heard: a shot fired nearby gives its direction, whether or not it is in view.
            if (const auto* attack = ai->GetComponent<NPCAttack>();
                attack && distance < tuning.hearingRange && now - attack->shootStartTime < 0.5f &&
                attack->shootStartTime > 0) {
                // This comes before the sight test, so a shooter behind a wall is still heard.
                // With several shooters the last in registry order is kept, not the nearest.
                heard_ = chest;
                heardAt_ = now;
            }
            if (distance > tuning.sightRange || !OnScreen(chest) || !InSight(eye, chest, ai))
                continue;
            auto it = std::find_if(seen_.begin(), seen_.end(),
                                   [ai](const Seen& s) { return s.ai == ai; });
            const glm::vec3 head = Head(*ai, chest);
            if (it == seen_.end()) {
                // Velocity stays zero until a second sighting gives a distance to divide by time.
                seen_.push_back(Seen{ai, chest, head, glm::vec3(0.0f), now, now, true});
                continue;
            }
            const float gap = now - it->lastSeen;
            // Must run before chest and lastSeen are overwritten. Moving 0.1 m in 0.02 s gives 5
            // m/s; after a gap of 0.5 s or more the old velocity stays.
            if (gap > 0.0f && gap < 0.5f) it->velocity = (chest - it->chest) / gap;
            // A soldier who reappears sooner keeps his firstSeen.
            if (gap > kForgetAfter) it->firstSeen = now;
            it->chest = chest;
            it->head = head;
            it->lastSeen = now;
            it->visible = true;
        }
    }
    // The dead are dropped at once, without waiting out kForgetAfter.
    std::erase_if(seen_, [&](const Seen& s) {
        return now - s.lastSeen > kForgetAfter || !s.ai || !s.ai->isActiveAndEnabled() ||
               !Hostile(*s.ai);
    });
}

// The pointer leads into seen_, so it must not be kept across a call to Look, which adds and
// erases entries. Null when nobody is visible.
PlayerBot::Seen* PlayerBot::NearestVisible() {
    Seen* best = nullptr;
    float bestDistance = 1e9f;
    for (Seen& s : seen_) {
        if (!s.visible) continue;
        const float d = glm::length(s.chest - Eye());
        if (d < bestDistance) {
            bestDistance = d;
            best = &s;
        }
    }
    return best;
}

void PlayerBot::NoteMines() {
    const glm::vec3 eye = Eye();
    std::vector<MineExplosion*> mines;
    scene().FindObjectsOfType(mines);
    for (MineExplosion* mine : mines) {
        if (mine->isRadiusCollider || mine->detonated) continue;
        const glm::vec3 at = mine->transform().position();
        if (glm::length(at - eye) > kMineSight ||
            !InSight(eye, at + glm::vec3(0, 0.2f, 0), nullptr))
            continue;
        // The same mine is found again on later calls, so a place within 0.5 m of a noted one is
        // not added twice.
        const bool known = std::any_of(mines_.begin(), mines_.end(), [&](const glm::vec3& m) {
            return glm::length(m - at) < 0.5f;
        });
        if (!known) mines_.push_back(at);
    }
}
