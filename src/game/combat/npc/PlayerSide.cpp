#include "game/combat/npc/PlayerSide.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "game/combat/player/CameraControl.h"
#include "game/combat/player/FPSPlayer.h"
#include "game/combat/player/FPSRigidBodyWalker.h"
#include "game/combat/player/LeanColliderDamage.h"
#include "game/combat/weapons/PlayerWeapons.h"
#include "game/combat/weapons/WeaponBehavior.h"
#include "game/combat/weapons/WeaponEffects.h"

namespace {
constexpr float kFarPast = -std::numeric_limits<float>::max();

CameraControl* FindCameraControl() {
    return SceneManager::Get().FindObjectOfType<CameraControl>();
}
}  // namespace

GameObject* PlayerSide::FindPlayer() {
    if (CameraControl* cam = FindCameraControl(); cam && cam->playerObj) return cam->playerObj;
    return SceneManager::Get().FindWithTag("Player");
}

FPSRigidBodyWalker* PlayerSide::FindWalker(GameObject* player) {
    if (CameraControl* cam = FindCameraControl(); cam && cam->FPSWalkerComponent)
        return cam->FPSWalkerComponent;
    if (player)
        if (auto* w = player->GetComponentInChildren<FPSRigidBodyWalker>(true)) return w;
    return SceneManager::Get().FindObjectOfType<FPSRigidBodyWalker>();
}

PlayerWeapons* PlayerSide::FindWeapons(GameObject* player) {
    if (CameraControl* cam = FindCameraControl(); cam && cam->weaponObj)
        if (auto* w = cam->weaponObj->GetComponentInChildren<PlayerWeapons>(true)) return w;
    if (player)
        if (auto* w = player->GetComponentInChildren<PlayerWeapons>(true)) return w;
    return SceneManager::Get().FindObjectOfType<PlayerWeapons>();
}

FPSPlayer* PlayerSide::FindVitals(GameObject* player) {
    if (!player) return nullptr;
    if (auto* p = player->GetComponent<FPSPlayer>()) return p;
    return player->GetComponentInChildren<FPSPlayer>(true);
}

WeaponEffects* PlayerSide::FindWeaponEffects(GameObject* player) {
    FPSPlayer* vitals = FindVitals(player);
    if (vitals && vitals->weaponObj)
        if (auto* fx = vitals->weaponObj->GetComponentInChildren<WeaponEffects>(true)) return fx;
    if (PlayerWeapons* weapons = FindWeapons(player))
        return weapons->gameObject().GetComponent<WeaponEffects>();
    return nullptr;
}

Collider* PlayerSide::Capsule(FPSRigidBodyWalker* walker, GameObject* player) {
    if (walker && walker->capsule) return walker->capsule;
    return player ? player->GetComponent<CapsuleCollider>() : nullptr;
}

float PlayerSide::CapsuleHeight(const Collider* capsule) {
    if (auto* c = dynamic_cast<const CapsuleCollider*>(capsule)) return c->height();
    return 0.0f;
}

Transform* PlayerSide::LeanObj(FPSRigidBodyWalker* walker) {
    return walker && walker->leanObj ? &walker->leanObj->transform() : nullptr;
}
Collider* PlayerSide::LeanCol(FPSRigidBodyWalker* walker) {
    return walker ? walker->leanCol : nullptr;
}
float PlayerSide::LeanAmt(FPSRigidBodyWalker* walker) {
    return walker ? walker->leanAmt : 0.0f;
}
float PlayerSide::DropTime(FPSRigidBodyWalker* walker) {
    return walker ? walker->dropTime : kFarPast;
}
bool PlayerSide::Crouched(FPSRigidBodyWalker* walker) {
    return walker && walker->crouched;
}
bool PlayerSide::Prone(FPSRigidBodyWalker* walker) {
    return walker && walker->prone;
}
bool PlayerSide::SprintActive(FPSRigidBodyWalker* walker) {
    return walker && walker->sprintActive;
}

bool PlayerSide::Solid(const RaycastHit& hit) {
    if (!hit.collider || !hit.collider->isTrigger()) return true;
    return hit.gameObject && hit.gameObject->layer() == 20;
}

WeaponBehavior* PlayerSide::CurrentWeapon(PlayerWeapons* weapons) {
    return weapons ? weapons->CurrentWeaponBehaviorComponent : nullptr;
}

float PlayerSide::ShootStartTime(const WeaponBehavior* weapon) {
    return weapon ? weapon->shootStartTime : kFarPast;
}

bool PlayerSide::SilentShots(const WeaponBehavior* weapon) {
    return weapon && weapon->silentShots;
}

bool PlayerSide::IsMelee(const WeaponBehavior* weapon) {
    return weapon && (weapon->meleeSwingDelay > 0.0f || weapon->meleeActive);
}

void PlayerSide::WaveDisplays(FPSPlayer* vitals, GameObject*& wave, GameObject*& waveShadow,
                              GameObject*& warmup, GameObject*& warmupShadow) {
    // The HUD draws its wave texts without separate shadow objects.
    wave = vitals ? vitals->waveText : nullptr;
    warmup = vitals ? vitals->warmupText : nullptr;
    waveShadow = warmupShadow = nullptr;
}

void PlayerSide::ApplyDamage(FPSPlayer* vitals, float damage, Transform* attacker, bool melee) {
    if (vitals) vitals->ApplyDamage(damage, attacker, melee);
}

void PlayerSide::ActivateBulletTime(FPSPlayer* vitals, float seconds) {
    if (vitals) vitals->ActivateBulletTime(seconds);
}

void PlayerSide::DamageHitObject(GameObject& hit, float damage, Transform* attacker, bool melee) {
    if (auto* p = hit.GetComponent<FPSPlayer>()) p->ApplyDamage(damage, attacker, melee);
    if (auto* lean = hit.GetComponent<LeanColliderDamage>()) lean->ApplyDamage(damage);
}

void PlayerSide::BulletTracers(WeaponEffects* effects, const glm::vec3& direction,
                               const glm::vec3& position) {
    if (effects) effects->BulletTracers(direction, position, -3.0f, 0.0f, false);
}

void PlayerSide::ImpactEffects(WeaponEffects* effects, Collider& hit, const glm::vec3& point,
                               bool meleeAttack, const glm::vec3& normal) {
    if (effects) effects->ImpactEffects(&hit, point, true, meleeAttack, normal);
}
