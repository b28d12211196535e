#pragma once
// What the soldiers read of the player rig, and the calls they make into it, in one place. A rig
// without some piece (a test's bare capsule tagged "Player", no walker or no weapons) gives
// neutral answers: standing, not leaning, not sprinting, not firing.
#include <glm/glm.hpp>

class Collider;
class FPSPlayer;
class FPSRigidBodyWalker;
class GameObject;
class PlayerWeapons;
class Scene;
class Transform;
class WeaponBehavior;
class WeaponEffects;
struct RaycastHit;

class PlayerSide {
  public:
    // The player: the main camera's CameraControl.playerObj, else the object tagged "Player".
    static GameObject* FindPlayer();
    static FPSRigidBodyWalker* FindWalker(GameObject* player);
    static PlayerWeapons* FindWeapons(GameObject* player);
    static FPSPlayer* FindVitals(GameObject* player);
    // The effects component on the player's weapon root (tracers and impact marks).
    static WeaponEffects* FindWeaponEffects(GameObject* player);

    // The walker's capsule, else a capsule collider on the player object; null without one.
    static Collider* Capsule(FPSRigidBodyWalker* walker, GameObject* player);
    static float CapsuleHeight(const Collider* capsule);  // m; 0 without a capsule
    static Transform* LeanObj(FPSRigidBodyWalker* walker);
    static Collider* LeanCol(FPSRigidBodyWalker* walker);
    static float LeanAmt(FPSRigidBodyWalker* walker);
    static float DropTime(FPSRigidBodyWalker* walker);  // game s; far past without a walker
    static bool Crouched(FPSRigidBodyWalker* walker);
    static bool Prone(FPSRigidBodyWalker* walker);
    static bool SprintActive(FPSRigidBodyWalker* walker);

    static WeaponBehavior* CurrentWeapon(PlayerWeapons* weapons);
    static float ShootStartTime(const WeaponBehavior* weapon);  // game s; far past when none
    static bool SilentShots(const WeaponBehavior* weapon);
    // The weapon swings rather than shoots, or an off-hand blow is running.
    static bool IsMelee(const WeaponBehavior* weapon);

    // The HUD objects of the wave game type (wave counter, its shadow, warm-up text, its
    // shadow); null where the HUD has none.
    static void WaveDisplays(FPSPlayer* vitals, GameObject*& wave, GameObject*& waveShadow,
                             GameObject*& warmup, GameObject*& warmupShadow);

    // What a soldier's sight or shot stops at: solid colliders, and the player's lean collider
    // (a trigger on layer 20 that stands for his head leaning out). Other triggers (pick-ups,
    // hazard volumes) are seen and shot through.
    static bool Solid(const RaycastHit& hit);

    // Calls into the rig; each does nothing when its piece is missing.
    static void ApplyDamage(FPSPlayer* vitals, float damage, Transform* attacker, bool melee);
    static void ActivateBulletTime(FPSPlayer* vitals, float seconds);
    // The player's colliders hit by an NPC shot: FPSPlayer, then LeanColliderDamage if present.
    static void DamageHitObject(GameObject& hit, float damage, Transform* attacker, bool melee);
    static void BulletTracers(WeaponEffects* effects, const glm::vec3& direction,
                              const glm::vec3& position);
    static void ImpactEffects(WeaponEffects* effects, Collider& hit, const glm::vec3& point,
                              bool meleeAttack, const glm::vec3& normal);
};
