#pragma once
// A shell landing: the object pool's explosion for timed shelling. Made inactive; each time the
// pool hands it out (activates it) it bursts, sounds, and hurts the player and soldiers within
// `radius`, full damage at the centre falling to nothing at the edge, then switches itself off
// for its next use. Metres, hit points, game seconds.
#include "engine/core/Component.h"

class AudioSource;
class ParticleSystem;

class ShellExplosion : public Component {
  public:
    float damage = 80.0f;   // hit points at the centre
    float radius = 6.0f;    // metres
    float lifetime = 2.5f;  // game seconds until it is free again
    ParticleSystem* burst = nullptr;
    AudioSource* sound = nullptr;

    static constexpr uint32_t kVictimLayers = (1u << 11) | (1u << 13);  // player body, NPC parts

    void OnEnable() override;

  private:
    void Blast();
};
