#pragma once
// An NPC's hit points and death: every harm to a soldier ends in ApplyDamage (the player's
// weapons, other NPCs' shots, explosions, damage zones). A hit may turn the NPC on its attacker;
// a melee hit from behind removes 32 times the damage; the hit that takes the hit points to 0
// counts the kill in the run state once, then the NPC dies as a ragdoll (its bones fall loose,
// pushed by the killing hit) or is swapped for a corpse that takes over its pose.
//
// Sits on the NPC's root object. Units: hit points, seconds of game time, N·s for pushes.
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

class AI;
class RemoveBody;
class Rigidbody;

class CharacterDamage : public Component {
  public:
    std::vector<std::function<void()>> onDie;  // called once, at death
    AI* AIComponent = nullptr;                 // taken from this object when unset
    RemoveBody* RemoveBodyComponent = nullptr;
    float hitPoints = 100.0f;                         // only ever lowered here
    float initialHitPoints = 100.0f;                  // copy of hitPoints taken when enabled
    float attackForce = 2.75f;                        // push scale a killing hit gives the hit bone
    std::string gunItem;                              // template of the gun a falling ragdoll drops
    Transform* gunObj = nullptr;                      // the gun model in the hand
    GameObject* gunInst = nullptr;                    // the dropped gun, once spawned
    glm::vec3 gunItemRotation{0.0f, 180.0f, 180.0f};  // Euler degrees added to the dropped gun
    std::vector<Rigidbody*> bodies;  // every body under the NPC; more than one is a ragdoll
    bool ragdollActive = false;      // the ragdoll has taken over
    bool ragdollState = false;       // which pose mode the frame step applied last
    std::string deadReplacement;     // template of the corpse for non-ragdoll deaths
    Transform* dead = nullptr;       // the corpse instance
    AudioClipPtr dieSound;
    bool notParent = false;   // a corpse death destroys the parent object instead
    bool removeBody = false;  // the body goes after bodyStayTime
    float bodyStayTime = 15.0f;
    float gunStayTime = -1.0f;  // above 0: the dropped gun goes after this many seconds
    float sloMoDeathChance = 0.0f;
    bool sloMoBackstab = true;
    float sloMoDeathTime = 0.9f;
    float sloMoBackstabTime = 0.9f;
    glm::vec3 attackerPos2{0.0f};
    glm::vec3 attackDir2{0.0f};
    Transform* myTransform = nullptr;
    bool explosionCheck = false;            // the latest hit was an explosion
    uint32_t raymask = 1u << 13;            // layers of the death sphere cast
    std::function<void(int)> npcHealthBar;  // shows the hit points left over the NPC, if set

    void ApplyDamage(float damage, const glm::vec3& attackDir, const glm::vec3& attackerPos,
                     Transform* attacker, bool isPlayer, bool isExplosion,
                     Rigidbody* hitBody = nullptr, float bodyForce = 0.0f);
    void Die();
    void RagDollDie(Rigidbody* hitBody, float bodyForce);
    Sequence ApplyForce(Rigidbody* body, float force);
    static void CopyTransformsRecurse(Transform& src, Transform& dst);

    bool isDead() const { return hitPoints <= 0.0f; }

    void OnEnable() override;
    void Update() override;

  private:
    void PlayDieSound();
    void Unregister();
    void SpawnDroppedGun();
    void PushCorpse(GameObject& corpse);
};
