#pragma once
// A prop that hangs until it is shot or bumped, then drops under gravity with a rustle: fruit
// on a tree, a lamp on a hook. Its rigid body starts with gravity off; it falls only once.
#include "engine/core/Component.h"
#include "game/combat/common/DamageReceiver.h"

class AppleFall : public Component, public DamageReceiver {
  public:
    Transform* myTransform = nullptr;

    void ApplyDamage(float damage) override;
    int damageRank() const override { return -1; }

    void Awake() override;
    void OnCollisionEnter(const Collision& collision) override;

  private:
    void Fall();
};
