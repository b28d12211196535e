/*
 * Gathers the mission's small operations on the player rig, weapons, touch controls and physics
 * into stateless static calls. The Find functions look pieces up in the scene or under the player,
 * and the caller passes the resulting pointers back into the other calls. Those pointers may be
 * null: actions then do nothing and queries return a neutral value such as 0, false or null.
 */
#include "game/mission/MissionBridge.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/StoreLinks.h"
#include "engine/ui/TouchController.h"
#include "engine/ui/TouchStick.h"
#include "engine/ui/TouchZone.h"
#include "game/combat/player/FPSPlayer.h"
#include "game/combat/player/InputControl.h"
#include "game/combat/weapons/PlayerWeapons.h"

namespace {
// Visibility and input are switched together, so a hidden control does not go on delivering
// touches. A null control is passed over, which lets the callers hand in lookups unchecked.
void Switch(TouchControl* control, bool on) {
    if (!control) return;
    control->SetHidden(!on);
    control->SetInputEnabled(on);
}
}  // namespace

PlayerWeapons* MissionBridge::FindWeapons(Scene& scene) {
    return scene.FindObjectOfType<PlayerWeapons>(true);
}

InputControl* MissionBridge::FindInput(Scene& scene) {
    return scene.FindObjectOfType<InputControl>(true);
}

FPSPlayer* MissionBridge::FindVitals(GameObject& player) {
    return player.GetComponentInChildren<FPSPlayer>(true);
}

float MissionBridge::HitPoints(const FPSPlayer* player) {
    return player ? player->hitPoints : 0.0f;
}

void MissionBridge::Heal(FPSPlayer* player, float amount) {
    if (player) player->HealPlayer(amount, false);
}

bool MissionBridge::HealthKitPressed(const InputControl* input) {
    return input && input->healthKitUse;
}

void MissionBridge::StartPlantingAnimation(PlayerWeapons* weapons) {
    // The charge hands are checked apart from the weapons, since a weapons component may have none
    // assigned.
    if (weapons && weapons->C4anim) weapons->C4anim->SetBool("Start", true);
}

void MissionBridge::DrawCharge(PlayerWeapons* weapons) {
    if (weapons) weapons->C4On();
}

void MissionBridge::PutChargeAway(PlayerWeapons* weapons) {
    if (weapons) weapons->C4Off();
}

Animator* MissionBridge::PlantingHands(const PlayerWeapons* weapons) {
    return weapons ? weapons->C4anim : nullptr;
}

void MissionBridge::SetPlantingControls(TouchController* controls, bool on) {
    if (!controls) return;
    Switch(controls->GetStick(0), on);
    for (int zone = 1; zone <= 6; ++zone) Switch(controls->GetZone(zone), on);
}

// Casts one ray up from the player's transform position. With upTo = 3 and a ceiling 1.8 m above
// that position the result is 1.8; with nothing in reach, or no physics world, it is 3, so a
// caller can't tell a distant ceiling from none.
float MissionBridge::ClearanceAbove(GameObject& player, float upTo) {
    PhysicsWorld* world = PhysicsWorld::Of(player.scene());
    if (!world) return upTo;
    // Level geometry and props; not the player's own layers, rays-ignored things or triggers.
    constexpr uint32_t kCeilings = ~((1u << 2) | (1u << 8) | (1u << 11) | (1u << 20));
    RaycastHit hit;
    if (Physics::Raycast(*world, player.transform().position(), Vec3::up, hit, upTo, kCeilings,
                         QueryTriggerInteraction::Ignore))
        return hit.distance;
    return upTo;
}

void MissionBridge::OpenWall(GameObject& root) {
    // Held bodies are kinematic and ignore forces; clearing the flag hands them over to gravity
    // and impacts.
    for (Rigidbody* body : root.GetComponentsInChildren<Rigidbody>(true))
        body->SetIsKinematic(false);
    // The breach is open: soldiers may path through where the wall stood.
    for (NavMeshObstacle* obstacle : root.GetComponentsInChildren<NavMeshObstacle>(true))
        obstacle->SetEnabled(false);
}

void MissionBridge::OpenAppDetailsPage() {
    const std::string url = StoreLinks::AppDetailsUrl(StoreLinks::Load());
    // An empty address means the settings are incomplete; it is logged and nothing is opened.
    if (url.empty()) {
        Log::Error("RateUs: the store host or application id is not set in the settings");
        return;
    }
    LinkOpener::Open(url);
}
