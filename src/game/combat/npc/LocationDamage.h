#pragma once
// One body part of an NPC (head, chest, a limb): its collider on layer 13 takes the hits and
// passes them to the owner's CharacterDamage, scaling the player's by damageMultiplier. A
// killing player hit on a part with a head-shot clip plays it once.
#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

class AI;
class Rigidbody;

class LocationDamage : public Component {
  public:
    AI* AIComponent = nullptr;      // the owning NPC; set by the soldier's builder
    float damageMultiplier = 1.0f;  // scales the player's hits on this part
    float damageForce = 2.75f;      // passed on as the push strength
    AudioClipPtr headShot;          // a killing player hit here plays it
    bool headShotState = false;     // the head-shot effect has played
    float sloMoKillChance = 0.0f;   // chance of bullet time after a head-shot kill
    float sloMoTime = 0.9f;         // s
    Transform* myTransform = nullptr;
    Rigidbody* thisRigidBody = nullptr;

    void ApplyDamage(float damage, const glm::vec3& attackDir, const glm::vec3& attackerPos,
                     Transform* attacker, bool isPlayer, bool isExplosion);

    void OnEnable() override;
    void OnCollisionEnter(const Collision& collision) override;
};
