#pragma once
// A proximity mine. Two objects carry one of these each: the mine (model, audio source, box
// collider) and its child, a sphere trigger of the mine's radius with isRadiusCollider set. The
// player, an NPC or any moving body entering the sphere sets it off: a beep, damageDelay, then
// the blast. Any damage sets it off too: the blast comes at once and its damage damageDelay
// later. The blast deals the full explosionDamage to everything on blastMask within 1.5 × radius
// that it can see, and pushes the bodies there; the mine is then destroyed once its sound ends.
//
// Units: hit points, metres, seconds.
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/physics/RaycastHit.h"
#include "game/combat/common/DamageReceiver.h"

class AudioSource;
class ShotEffects;

class MineExplosion : public Component, public DamageReceiver {
  public:
    ShotEffects* WeaponEffectsComponent = nullptr;
    float explosionDamage = 200.0f;  // to every body hit, whatever its distance
    float damageDelay = 0.2f;
    float blastForce = 15.0f;
    AudioClipPtr explosionFX, beepFx;
    float radius = 0.0f;            // from the trigger child's sphere at start
    bool isRadiusCollider = false;  // this is the trigger child
    uint32_t blastMask = 0;
    uint32_t initPosMask = 0;  // the ground the mine settles on
    Transform* myTransform = nullptr;
    bool audioPlayed = false, triggered = false, detonated = false;
    RaycastHit hit, hitInit;
    AudioSource* aSource = nullptr;
    MineExplosion* mine = nullptr;     // on the child: the parent mine
    MineExplosion* trigger = nullptr;  // on the mine: the child

    void ApplyDamage(float damage) override;
    int damageRank() const override { return 2; }
    Sequence Detonate();
    Sequence DetectDestroyed();
    void AlignToGround();

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

  private:
    void DisableTrigger();
    void FindPair();

    bool blastDone_ = false;  // the blast has dealt its damage
};
