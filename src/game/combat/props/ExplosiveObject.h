#pragma once
// A damageable object that blows up when its hit points run out: barrels, vehicles, the
// helicopter and the thrown grenade. damageDelay after the hit that empties it, it shows the
// explosion, hides its model and damages everything on blastMask within radius that it can see,
// falling off linearly to nothing at the radius, and pushes the bodies there; a neighbouring
// explosive emptied by the blast explodes in turn (a chain). Once its sound has ended it goes
// back to its pool (grenades) or is destroyed. A helicopter also hides its rotor and health bar
// and counts toward GlobalConstant::TargetHelicpterDestroy.
//
// Units: hit points, metres, seconds; blastForce × each body's mass is the push in N·s.
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "game/combat/common/DamageReceiver.h"

class AudioSource;
class GameObject;
class Slider;
class ShotEffects;

class ExplosiveObject : public Component, public DamageReceiver {
  public:
    ShotEffects* WeaponEffectsComponent = nullptr;  // the player's; draws the explosion
    float hitPoints = 100.0f;
    float initialHitPoints = 100.0f;  // copy taken at start; restored when a pooled copy resets
    float explosionDamage = 200.0f;   // at the centre
    float damageDelay = 0.2f;         // s from empty to the explosion
    float blastForce = 15.0f;
    float radius = 7.0f;
    uint32_t blastMask = 0;            // layers the blast searches
    uint32_t sightMask = 0xFFFFFFFBu;  // what may stand in the way: the default ray layers
    Transform* myTransform = nullptr;
    bool detonated = false;
    bool audioPlayed = false;
    int objectPoolIndex = 0;         // non-zero: recycled into that pool entry instead of destroyed
    AudioSource* aSource = nullptr;  // plays the explosion sound (its clip)
    int explosions = 0;              // times this object has exploded

    // Helicopter
    bool isheli = false;
    Transform* uperfan = nullptr;  // the rotor, hidden on destruction
    AudioSource* source = nullptr;
    AudioClipPtr heliexplosionSound;
    GameObject* healthbarPannel = nullptr;
    Slider* heliHeatlh = nullptr;

    void ApplyDamage(float damage) override;
    int damageRank() const override { return 1; }
    Sequence Detonate();
    Sequence DetectDestroyed();
    void ResetExplosiveObject();

    void Start() override;

  private:
    void ShowModel(bool shown);
};
