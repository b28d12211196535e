/*
 * Finds the pieces of the player rig and forwards questions and calls to them, with null checks so
 * that soldiers need none of their own. The Find functions try the camera's references or the
 * player object first and, for the player, walker and weapons, end with a search of the whole
 * scene. The other functions take the pieces found this way as arguments, and a null one gives a
 * neutral answer or does nothing. Nothing is cached here, so each Find call searches again.
 */
#include "game/combat/npc/PlayerSide.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/combat/common/DamageReceiver.h"
#include "game/combat/common/HeldWeapon.h"
#include "game/combat/common/PlayerArms.h"
#include "game/combat/common/PlayerCamera.h"
#include "game/combat/common/PlayerStance.h"
#include "game/combat/common/PlayerVitals.h"
#include "game/combat/common/ShotEffects.h"

namespace {
// The lowest finite float, so the time elapsed since it is huge: at game time 10 the difference is
// still about 3.4e38, and a "was it recent" test fails.
constexpr float kFarPast = -std::numeric_limits<float>::max();

PlayerCamera* FindCamera() {
    return SceneManager::Get().FindObjectOfType<PlayerCamera>();
}
}  // namespace

GameObject* PlayerSide::FindPlayer() {
    // A camera without a player object falls through to the tag as well.
    if (PlayerCamera* camera = FindCamera())
        if (GameObject* p = camera->playerObject()) return p;
    return SceneManager::Get().FindWithTag("Player");
}

PlayerStance* PlayerSide::FindWalker(GameObject* player) {
    if (PlayerCamera* camera = FindCamera())
        if (PlayerStance* w = camera->stance()) return w;
    if (player)
        if (auto* w = player->GetComponentInChildren<PlayerStance>(true)) return w;
    // Reached with a null player too, so a walker can be found when no player object was.
    return SceneManager::Get().FindObjectOfType<PlayerStance>();
}

PlayerArms* PlayerSide::FindWeapons(GameObject* player) {
    if (PlayerCamera* camera = FindCamera())
        if (GameObject* root = camera->weaponRoot())
            if (auto* w = root->GetComponentInChildren<PlayerArms>(true)) return w;
    if (player)
        if (auto* w = player->GetComponentInChildren<PlayerArms>(true)) return w;
    return SceneManager::Get().FindObjectOfType<PlayerArms>();
}

// Unlike the walker and weapons, vitals are never searched for in the scene: no player means no
// vitals.
PlayerVitals* PlayerSide::FindVitals(GameObject* player) {
    if (!player) return nullptr;
    if (auto* p = player->GetComponent<PlayerVitals>()) return p;
    return player->GetComponentInChildren<PlayerVitals>(true);
}

ShotEffects* PlayerSide::FindWeaponEffects(GameObject* player) {
    if (PlayerVitals* vitals = FindVitals(player))
        if (GameObject* root = vitals->weaponRoot())
            if (auto* fx = root->GetComponentInChildren<ShotEffects>(true)) return fx;
    // FindWeapons can succeed through the camera or the scene, so effects may be found even for a
    // null player.
    if (PlayerArms* weapons = FindWeapons(player)) return weapons->shotEffects();
    return nullptr;
}

Collider* PlayerSide::Capsule(PlayerStance* walker, GameObject* player) {
    if (walker)
        if (Collider* c = walker->bodyCapsule()) return c;
    return player ? player->GetComponent<CapsuleCollider>() : nullptr;
}

void PlayerSide::IgnoreBody(const std::vector<Collider*>& colliders, Collider& capsule) {
    for (Collider* body : capsule.gameObject().GetComponents<Collider>()) {
        // Other triggers on the object are skipped, but the capsule itself is always included,
        // even if it is a trigger.
        if (body != &capsule && body->isTrigger()) continue;
        // The list may hold nulls, or the body's own collider, which must not be paired with
        // itself.
        for (Collider* c : colliders)
            if (c && c != body) Physics::IgnoreCollision(*c, *body);
    }
}

float PlayerSide::CapsuleHeight(const Collider* capsule) {
    // The cast yields null for a null pointer and for any other collider shape, and both give 0.
    if (auto* c = dynamic_cast<const CapsuleCollider*>(capsule)) return c->height();
    return 0.0f;
}

Transform* PlayerSide::LeanObj(PlayerStance* walker) {
    return walker ? walker->leanTransform() : nullptr;
}
Collider* PlayerSide::LeanCol(PlayerStance* walker) {
    return walker ? walker->leanCollider() : nullptr;
}
float PlayerSide::LeanAmt(PlayerStance* walker) {
    return walker ? walker->leanAmount() : 0.0f;
}
float PlayerSide::DropTime(PlayerStance* walker) {
    return walker ? walker->lastDropTime() : kFarPast;
}
bool PlayerSide::Crouched(PlayerStance* walker) {
    return walker && walker->isCrouched();
}
bool PlayerSide::Prone(PlayerStance* walker) {
    return walker && walker->isProne();
}
bool PlayerSide::SprintActive(PlayerStance* walker) {
    return walker && walker->isSprinting();
}

bool PlayerSide::Solid(const RaycastHit& hit) {
    // A hit that carries no collider counts as solid and stops the ray.
    if (!hit.collider || !hit.collider->isTrigger()) return true;
    return hit.gameObject && hit.gameObject->layer() == 20;
}

HeldWeapon* PlayerSide::CurrentWeapon(PlayerArms* weapons) {
    return weapons ? weapons->heldWeapon() : nullptr;
}

float PlayerSide::ShootStartTime(const HeldWeapon* weapon) {
    return weapon ? weapon->lastShotTime() : kFarPast;
}

bool PlayerSide::SilentShots(const HeldWeapon* weapon) {
    return weapon && weapon->shotsAreSilent();
}

bool PlayerSide::IsMelee(const HeldWeapon* weapon) {
    return weapon && weapon->isStriking();
}

void PlayerSide::WaveDisplays(PlayerVitals* vitals, GameObject*& wave, GameObject*& waveShadow,
                              GameObject*& warmup, GameObject*& warmupShadow) {
    // Cleared first so that, without vitals, the caller is not left with stale pointers.
    wave = waveShadow = warmup = warmupShadow = nullptr;
    if (vitals) vitals->WaveDisplays(wave, waveShadow, warmup, warmupShadow);
}

void PlayerSide::ApplyDamage(PlayerVitals* vitals, float damage, Transform* attacker, bool melee) {
    if (vitals) vitals->ApplyDamage(damage, attacker, melee);
}

void PlayerSide::ActivateBulletTime(PlayerVitals* vitals, float seconds) {
    if (vitals) vitals->ActivateBulletTime(seconds);
}

void PlayerSide::DamageHitObject(GameObject& hit, float damage, Transform* attacker, bool melee) {
    // The two checks are independent: an object with both components passes the damage to both.
    // The receiver gets only the amount, without attacker or melee flag.
    if (auto* p = hit.GetComponent<PlayerVitals>()) p->ApplyDamage(damage, attacker, melee);
    if (auto* lean = hit.GetComponent<DamageReceiver>()) lean->ApplyDamage(damage);
}

void PlayerSide::BulletTracers(ShotEffects* effects, const glm::vec3& direction,
                               const glm::vec3& position) {
    if (effects) effects->EnemyTracer(direction, position);
}

void PlayerSide::ImpactEffects(ShotEffects* effects, Collider& hit, const glm::vec3& point,
                               bool meleeAttack, const glm::vec3& normal) {
    if (effects) effects->EnemyImpact(hit, point, meleeAttack, normal);
}
