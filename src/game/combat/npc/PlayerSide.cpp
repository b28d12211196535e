#include "game/combat/npc/PlayerSide.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "game/combat/weapons/PlayerWeapons.h"
#include "game/combat/weapons/WeaponBehavior.h"

// The rig's pieces are written by their own owners; each is used when it is part of the build,
// and each field or call is used only when the piece has it.
#if __has_include("game/combat/player/FPSPlayer.h")
#include "game/combat/player/FPSPlayer.h"
#define BL_NPC_HAVE_FPSPLAYER 1
#endif
#if __has_include("game/combat/player/FPSRigidBodyWalker.h")
#include "game/combat/player/FPSRigidBodyWalker.h"
#define BL_NPC_HAVE_WALKER 1
#endif
#if __has_include("game/combat/player/CameraControl.h")
#include "game/combat/player/CameraControl.h"
#define BL_NPC_HAVE_CAMERA_CONTROL 1
#endif
#if __has_include("game/combat/player/LeanColliderDamage.h")
#include "game/combat/player/LeanColliderDamage.h"
#define BL_NPC_HAVE_LEAN_DAMAGE 1
#endif
#if __has_include("game/combat/weapons/WeaponEffects.h")
#include "game/combat/weapons/WeaponEffects.h"
#define BL_NPC_HAVE_WEAPON_EFFECTS 1
#endif

namespace {
constexpr float kFarPast = -std::numeric_limits<float>::max();

[[maybe_unused]] Transform* AsTransform(GameObject* g) {
    return g ? &g->transform() : nullptr;
}
[[maybe_unused]] Transform* AsTransform(Transform* t) {
    return t;
}
[[maybe_unused]] GameObject* AsObject(GameObject* g) {
    return g;
}
[[maybe_unused]] GameObject* AsObject(Transform* t) {
    return t ? &t->gameObject() : nullptr;
}

// Reads a field of a rig piece when the piece has it, else the fallback. Written as templates
// because a requires-expression may only test a missing member inside one.
#define BL_NPC_FIELD(Fn, field, Type, fallback)                \
    template <class T>                                         \
    [[maybe_unused]] Type Fn(T* o) {                           \
        if constexpr (requires { o->field; }) {                \
            return o ? static_cast<Type>(o->field) : fallback; \
        } else {                                               \
            return fallback;                                   \
        }                                                      \
    }
BL_NPC_FIELD(LeanAmtOf, leanAmt, float, 0.0f)
BL_NPC_FIELD(DropTimeOf, dropTime, float, kFarPast)
BL_NPC_FIELD(CrouchedOf, crouched, bool, false)
BL_NPC_FIELD(ProneOf, prone, bool, false)
BL_NPC_FIELD(SprintOf, sprintActive, bool, false)
BL_NPC_FIELD(SilentOf, silentShots, bool, false)
BL_NPC_FIELD(CapsuleOf, capsule, Collider*, nullptr)
BL_NPC_FIELD(LeanColOf, leanCol, Collider*, nullptr)
#undef BL_NPC_FIELD

template <class T>
[[maybe_unused]] Transform* LeanObjOf(T* o) {
    if constexpr (requires { AsTransform(o->leanObj); }) {
        return o ? AsTransform(o->leanObj) : nullptr;
    } else {
        return nullptr;
    }
}
template <class T>
[[maybe_unused]] GameObject* PlayerObjOf(T* o) {
    if constexpr (requires { AsObject(o->playerObj); }) {
        return o ? AsObject(o->playerObj) : nullptr;
    } else {
        return nullptr;
    }
}
template <class T>
[[maybe_unused]] GameObject* WeaponObjOf(T* o) {
    if constexpr (requires { AsObject(o->weaponObj); }) {
        return o ? AsObject(o->weaponObj) : nullptr;
    } else {
        return nullptr;
    }
}
template <class T>
[[maybe_unused]] FPSRigidBodyWalker* WalkerOf(T* o) {
    if constexpr (requires { static_cast<FPSRigidBodyWalker*>(o->FPSWalkerComponent); }) {
        return o ? static_cast<FPSRigidBodyWalker*>(o->FPSWalkerComponent) : nullptr;
    } else {
        return nullptr;
    }
}
#define BL_NPC_OBJECT_FIELD(Fn, field)                    \
    template <class T>                                    \
    [[maybe_unused]] GameObject* Fn(T* o) {               \
        if constexpr (requires { AsObject(o->field); }) { \
            return o ? AsObject(o->field) : nullptr;      \
        } else {                                          \
            return nullptr;                               \
        }                                                 \
    }
BL_NPC_OBJECT_FIELD(WaveUiOf, waveUiObj)
BL_NPC_OBJECT_FIELD(WaveUiShadowOf, waveUiObjShadow)
BL_NPC_OBJECT_FIELD(WarmupUiOf, warmupUiObj)
BL_NPC_OBJECT_FIELD(WarmupUiShadowOf, warmupUiObjShadow)
BL_NPC_OBJECT_FIELD(WaveTextOf, waveText)
BL_NPC_OBJECT_FIELD(WarmupTextOf, warmupText)
#undef BL_NPC_OBJECT_FIELD

template <class T>
[[maybe_unused]] void LeanDamage(T* lean, float damage) {
    if constexpr (requires { lean->ApplyDamage(damage); }) lean->ApplyDamage(damage);
}
template <class T>
[[maybe_unused]] void Tracers(T* fx, const glm::vec3& direction, const glm::vec3& position) {
    if constexpr (requires { fx->BulletTracers(direction, position, -3.0f, 0.0f, false); })
        fx->BulletTracers(direction, position, -3.0f, 0.0f, false);
}
template <class T>
[[maybe_unused]] void Impacts(T* fx, Collider& hit, const glm::vec3& point, bool melee,
                              const glm::vec3& normal) {
    if constexpr (requires { fx->ImpactEffects(&hit, point, true, melee, normal); })
        fx->ImpactEffects(&hit, point, true, melee, normal);
    else if constexpr (requires { fx->ImpactEffects(hit, point, true, melee, normal); })
        fx->ImpactEffects(hit, point, true, melee, normal);
}

#ifdef BL_NPC_HAVE_CAMERA_CONTROL
CameraControl* FindCameraControl() {
    return SceneManager::Get().FindObjectOfType<CameraControl>();
}
#endif
}  // namespace

GameObject* PlayerSide::FindPlayer() {
#ifdef BL_NPC_HAVE_CAMERA_CONTROL
    if (GameObject* p = PlayerObjOf(FindCameraControl())) return p;
#endif
    return SceneManager::Get().FindWithTag("Player");
}

FPSRigidBodyWalker* PlayerSide::FindWalker(GameObject* player) {
#ifdef BL_NPC_HAVE_WALKER
#ifdef BL_NPC_HAVE_CAMERA_CONTROL
    if (FPSRigidBodyWalker* w = WalkerOf(FindCameraControl())) return w;
#endif
    if (player)
        if (auto* w = player->GetComponentInChildren<FPSRigidBodyWalker>(true)) return w;
    return SceneManager::Get().FindObjectOfType<FPSRigidBodyWalker>();
#else
    (void)player;
    return nullptr;
#endif
}

PlayerWeapons* PlayerSide::FindWeapons(GameObject* player) {
#ifdef BL_NPC_HAVE_CAMERA_CONTROL
    if (GameObject* root = WeaponObjOf(FindCameraControl()))
        if (auto* w = root->GetComponentInChildren<PlayerWeapons>(true)) return w;
#endif
    if (player)
        if (auto* w = player->GetComponentInChildren<PlayerWeapons>(true)) return w;
    return SceneManager::Get().FindObjectOfType<PlayerWeapons>();
}

FPSPlayer* PlayerSide::FindVitals(GameObject* player) {
#ifdef BL_NPC_HAVE_FPSPLAYER
    if (!player) return nullptr;
    if (auto* p = player->GetComponent<FPSPlayer>()) return p;
    return player->GetComponentInChildren<FPSPlayer>(true);
#else
    (void)player;
    return nullptr;
#endif
}

WeaponEffects* PlayerSide::FindWeaponEffects(GameObject* player) {
#if defined(BL_NPC_HAVE_WEAPON_EFFECTS) && defined(BL_NPC_HAVE_FPSPLAYER)
    if (GameObject* root = WeaponObjOf(FindVitals(player)))
        return root->GetComponentInChildren<WeaponEffects>(true);
#endif
    (void)player;
    return nullptr;
}

Collider* PlayerSide::Capsule(FPSRigidBodyWalker* walker, GameObject* player) {
#ifdef BL_NPC_HAVE_WALKER
    if (Collider* c = CapsuleOf(walker)) return c;
#else
    (void)walker;
#endif
    return player ? player->GetComponent<CapsuleCollider>() : nullptr;
}

float PlayerSide::CapsuleHeight(const Collider* capsule) {
    if (auto* c = dynamic_cast<const CapsuleCollider*>(capsule)) return c->height();
    return 0.0f;
}

#ifdef BL_NPC_HAVE_WALKER
Transform* PlayerSide::LeanObj(FPSRigidBodyWalker* walker) {
    return LeanObjOf(walker);
}
Collider* PlayerSide::LeanCol(FPSRigidBodyWalker* walker) {
    return LeanColOf(walker);
}
float PlayerSide::LeanAmt(FPSRigidBodyWalker* walker) {
    return LeanAmtOf(walker);
}
float PlayerSide::DropTime(FPSRigidBodyWalker* walker) {
    return DropTimeOf(walker);
}
bool PlayerSide::Crouched(FPSRigidBodyWalker* walker) {
    return CrouchedOf(walker);
}
bool PlayerSide::Prone(FPSRigidBodyWalker* walker) {
    return ProneOf(walker);
}
bool PlayerSide::SprintActive(FPSRigidBodyWalker* walker) {
    return SprintOf(walker);
}
#else
Transform* PlayerSide::LeanObj(FPSRigidBodyWalker*) {
    return nullptr;
}
Collider* PlayerSide::LeanCol(FPSRigidBodyWalker*) {
    return nullptr;
}
float PlayerSide::LeanAmt(FPSRigidBodyWalker*) {
    return 0.0f;
}
float PlayerSide::DropTime(FPSRigidBodyWalker*) {
    return kFarPast;
}
bool PlayerSide::Crouched(FPSRigidBodyWalker*) {
    return false;
}
bool PlayerSide::Prone(FPSRigidBodyWalker*) {
    return false;
}
bool PlayerSide::SprintActive(FPSRigidBodyWalker*) {
    return false;
}
#endif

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
    return SilentOf(weapon);
}

bool PlayerSide::IsMelee(const WeaponBehavior* weapon) {
    return weapon && (weapon->meleeSwingDelay > 0.0f || weapon->meleeActive);
}

void PlayerSide::WaveDisplays(FPSPlayer* vitals, GameObject*& wave, GameObject*& waveShadow,
                              GameObject*& warmup, GameObject*& warmupShadow) {
    wave = waveShadow = warmup = warmupShadow = nullptr;
#ifdef BL_NPC_HAVE_FPSPLAYER
    wave = WaveUiOf(vitals);
    if (!wave) wave = WaveTextOf(vitals);
    waveShadow = WaveUiShadowOf(vitals);
    warmup = WarmupUiOf(vitals);
    if (!warmup) warmup = WarmupTextOf(vitals);
    warmupShadow = WarmupUiShadowOf(vitals);
#else
    (void)vitals;
#endif
}

void PlayerSide::ApplyDamage(FPSPlayer* vitals, float damage, Transform* attacker, bool melee) {
#ifdef BL_NPC_HAVE_FPSPLAYER
    if (vitals) vitals->ApplyDamage(damage, attacker, melee);
#else
    (void)vitals, (void)damage, (void)attacker, (void)melee;
#endif
}

void PlayerSide::ActivateBulletTime(FPSPlayer* vitals, float seconds) {
#ifdef BL_NPC_HAVE_FPSPLAYER
    if (vitals) vitals->ActivateBulletTime(seconds);
#else
    (void)vitals, (void)seconds;
#endif
}

void PlayerSide::DamageHitObject(GameObject& hit, float damage, Transform* attacker, bool melee) {
#ifdef BL_NPC_HAVE_FPSPLAYER
    if (auto* p = hit.GetComponent<FPSPlayer>()) p->ApplyDamage(damage, attacker, melee);
#else
    (void)attacker, (void)melee;
#endif
#ifdef BL_NPC_HAVE_LEAN_DAMAGE
    if (auto* lean = hit.GetComponent<LeanColliderDamage>()) LeanDamage(lean, damage);
#endif
    (void)hit, (void)damage;
}

void PlayerSide::BulletTracers(WeaponEffects* effects, const glm::vec3& direction,
                               const glm::vec3& position) {
#ifdef BL_NPC_HAVE_WEAPON_EFFECTS
    if (effects) Tracers(effects, direction, position);
#else
    (void)effects, (void)direction, (void)position;
#endif
}

void PlayerSide::ImpactEffects(WeaponEffects* effects, Collider& hit, const glm::vec3& point,
                               bool meleeAttack, const glm::vec3& normal) {
#ifdef BL_NPC_HAVE_WEAPON_EFFECTS
    if (effects) Impacts(effects, hit, point, meleeAttack, normal);
#else
    (void)effects, (void)hit, (void)point, (void)meleeAttack, (void)normal;
#endif
}
