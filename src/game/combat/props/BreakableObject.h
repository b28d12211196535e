#pragma once
// A prop with hit points that bursts when they run out: a crate, a bottle, a pane, a barrel that
// does not explode. Breaking bursts its pieces (the particle system on it or under it), plays
// its audio source, hides its model and turns its box collider off; from then on, every 0.1 s,
// the bullet marks on it go back to their pool, and once the last piece has settled the
// object is destroyed (without pieces it stays, hidden).
#include "engine/core/Component.h"
#include "game/combat/common/DamageReceiver.h"

class ParticleSystem;
class Scene;

class BreakableObject : public Component, public DamageReceiver {
  public:
    float hitPoints = 150.0f;
    ParticleSystem* breakParticles = nullptr;  // found when it starts
    bool broken = false;
    Transform* myTransform = nullptr;

    // Breakables of a scene: standing and broken (destroyed ones stay counted as broken).
    struct Tally {
        int intact = 0;
        int broken = 0;
    };
    static Tally Count(Scene& scene);

    void ApplyDamage(float damage) override;
    int damageRank() const override { return 0; }
    void DetectBroken();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void Break();
    bool counted_ = false;
};
