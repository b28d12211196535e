#pragma once
// What the soldiers read of the player rig, and the calls they make into it, in one place. The
// rig is reached only through the small interfaces of combat/common, so a rig without some piece
// (a test's bare capsule tagged "Player") gives neutral answers: standing, not leaning, not
// sprinting, not firing.
#include <glm/glm.hpp>
#include <vector>

class Collider;
class GameObject;
class HeldWeapon;
class PlayerArms;
class PlayerStance;
class PlayerVitals;
class ShotEffects;
class Transform;
struct RaycastHit;

class PlayerSide {
  public:
    // The player: the main camera rig's player object, else the object tagged "Player".
    static GameObject* FindPlayer();
    static PlayerStance* FindWalker(GameObject* player);
    static PlayerArms* FindWeapons(GameObject* player);
    static PlayerVitals* FindVitals(GameObject* player);
    // The effects component on the player's weapon root (tracers and impact marks).
    static ShotEffects* FindWeaponEffects(GameObject* player);

    // The walker's capsule, else a capsule collider on the player object; null without one.
    static Collider* Capsule(PlayerStance* walker, GameObject* player);
    static float CapsuleHeight(const Collider* capsule);  // m; 0 without a capsule
    // Makes every one of `colliders` ignore the solids of the player's body (the capsule and
    // whatever else shares its object): a soldier's bones are moved kinematically, and touching
    // the body they would shove it along with no limit.
    static void IgnoreBody(const std::vector<Collider*>& colliders, Collider& capsule);
    static Transform* LeanObj(PlayerStance* walker);
    static Collider* LeanCol(PlayerStance* walker);
    static float LeanAmt(PlayerStance* walker);
    static float DropTime(PlayerStance* walker);  // game s; far past without a walker
    static bool Crouched(PlayerStance* walker);
    static bool Prone(PlayerStance* walker);
    static bool SprintActive(PlayerStance* walker);

    static HeldWeapon* CurrentWeapon(PlayerArms* weapons);
    static float ShootStartTime(const HeldWeapon* weapon);  // game s; far past when none
    static bool SilentShots(const HeldWeapon* weapon);
    // The weapon swings rather than shoots, or an off-hand blow is running.
    static bool IsMelee(const HeldWeapon* weapon);

    // The HUD objects of the wave game type (wave counter, its shadow, warm-up text, its
    // shadow); null where the HUD has none.
    static void WaveDisplays(PlayerVitals* vitals, GameObject*& wave, GameObject*& waveShadow,
                             GameObject*& warmup, GameObject*& warmupShadow);

    // What a soldier's sight or shot stops at: solid colliders, and the player's lean collider
    // (a trigger on layer 20 that stands for his head leaning out). Other triggers (pick-ups,
    // hazard volumes) are seen and shot through.
    static bool Solid(const RaycastHit& hit);

    // Calls into the rig; each does nothing when its piece is missing.
    static void ApplyDamage(PlayerVitals* vitals, float damage, Transform* attacker, bool melee);
    static void ActivateBulletTime(PlayerVitals* vitals, float seconds);
    // The player's colliders hit by an NPC shot: the player's vitals, then a damage receiver
    // (the lean collider) if present.
    static void DamageHitObject(GameObject& hit, float damage, Transform* attacker, bool melee);
    static void BulletTracers(ShotEffects* effects, const glm::vec3& direction,
                              const glm::vec3& position);
    static void ImpactEffects(ShotEffects* effects, Collider& hit, const glm::vec3& point,
                              bool meleeAttack, const glm::vec3& normal);
};
