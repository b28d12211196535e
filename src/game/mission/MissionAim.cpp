/*
 * Finds the nearest living enemy with a clear line from the player's eye, and turns the mouse look
 * toward it or toward a given point. AimAtNearestEnemy joins the two: NearestVisibleEnemy picks a
 * soldier from the NPC registry, then AimAt converts the direction to his chest into the yaw and
 * pitch that SmoothMouseLook takes. The search, the sight test and the final aim share the same
 * Eye and Chest helpers, so the point tested for sight is the point aimed at.
 */
#include "game/mission/MissionAim.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "game/combat/npc/AI.h"
#include "game/combat/npc/CharacterDamage.h"
#include "game/combat/npc/NPCRegistry.h"
#include "game/combat/npc/SoldierRig.h"
#include "game/combat/player/FPSPlayer.h"
#include "game/combat/player/SmoothMouseLook.h"

namespace {
constexpr uint32_t kPlayerLayers = (1u << 11) | (1u << 20);  // the player's body and lean collider
constexpr float kChestAbovePivot = 0.27f;                    // m, middle of the chest part

glm::vec3 Eye(const FPSPlayer& player) {
    return player.mainCamTransform ? player.mainCamTransform->position()
                                   : player.transform().position();
}

glm::vec3 Chest(const AI& ai) {
    if (const auto* rig = ai.gameObject().GetComponentInChildren<SoldierRig>(); rig && rig->chest)
        return rig->chest->TransformPoint({0, kChestAbovePivot, 0});
    // Without a rig or a chest part, 80% of the eye height stands in: eyes at 1.7 m give a point
    // 1.36 m above the pivot.
    return ai.transform().position() + Vec3::up * (ai.eyeHeight * 0.8f);
}

bool Hostile(const AI& ai) {
    if (!ai.isActiveAndEnabled() || ai.factionNum == 1) return false;
    const auto* damage = ai.GetComponent<CharacterDamage>();
    return damage && !damage->isDead();
}

bool InSight(PhysicsWorld& world, const glm::vec3& eye, const AI& ai) {
    const glm::vec3 target = Chest(ai);
    RaycastHit hit;
    // The line starts at the player's eye, so the player's own layers are masked out; otherwise
    // his body could block it. Reaching the chest with no hit at all also counts as sight.
    if (!Physics::Linecast(world, eye, target, hit, Physics::DefaultRaycastLayers & ~kPlayerLayers,
                           QueryTriggerInteraction::Ignore))
        return true;
    return hit.gameObject && hit.gameObject->GetComponentInParent<AI>(true) == &ai;
}
}  // namespace

AI* MissionAim::NearestVisibleEnemy(Scene& scene, const FPSPlayer& player) {
    PhysicsWorld* world = PhysicsWorld::Of(scene);
    NPCRegistry* registry = scene.FindObjectOfType<NPCRegistry>();
    if (!world || !registry) return nullptr;
    const glm::vec3 eye = Eye(player);
    AI* best = nullptr;
    float bestDistance = kSightRange;
    for (AI* ai : registry->Npcs) {
        if (!ai || !Hostile(*ai)) continue;
        const float distance = Vec3::Distance(eye, Chest(*ai));
        // The range shrinks to the best distance so far, starting at kSightRange, so a soldier at
        // exactly 200 m is left out. The cheap distance test comes first and spares the line cast
        // for soldiers who could not win.
        if (distance >= bestDistance || !InSight(*world, eye, *ai)) continue;
        best = ai;
        bestDistance = distance;
    }
    return best;
}

bool MissionAim::AimAt(Scene& scene, const glm::vec3& point) {
    FPSPlayer* player = scene.FindObjectOfType<FPSPlayer>();
    if (!player || !player->MouseLookComponent) return false;
    SmoothMouseLook& look = *player->MouseLookComponent;
    const glm::vec3 toTarget = Vec3::Normalized(point - Eye(*player));
    // A point at the eye itself gives no direction: the view stays as it is and the call still
    // succeeds.
    if (Vec3::SqrMagnitude(toTarget) <= 0.0f) return true;
    // The look angles are taken about the pivot's own start rotation, under its parent.
    const Transform* parent = look.transform().parent();
    glm::vec3 d = parent ? parent->InverseTransformDirection(toTarget) : toTarget;
    d = glm::inverse(look.originalRotation) * d;
    // Yaw is measured from +z toward +x: d = (1, 0, 0) gives 90 degrees, and (0, 0.5, 0.87) gives
    // yaw 0 and pitch 30.
    const float yaw = glm::degrees(std::atan2(d.x, d.z));
    // Rounding can leave d.y slightly beyond 1, where asin would return NaN.
    const float pitch = glm::degrees(std::asin(std::clamp(d.y, -1.0f, 1.0f)));
    look.SetView(yaw, pitch);
    return true;
}

std::string MissionAim::AimAtNearestEnemy(Scene& scene) {
    FPSPlayer* player = scene.FindObjectOfType<FPSPlayer>();
    if (!player || !player->MouseLookComponent) return "aim enemy: no player in the scene";
    AI* enemy = NearestVisibleEnemy(scene, *player);
    if (!enemy) return "aim enemy: no enemy in sight";
    const glm::vec3 chest = Chest(*enemy);
    AimAt(scene, chest);
    return fmt::format("aim enemy: {} at {:.1f} m", enemy->gameObject().name(),
                       Vec3::Distance(Eye(*player), chest));
}
