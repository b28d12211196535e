#pragma once
// The player's life, as the soldiers reach it (implemented by the player's main component).
class GameObject;
class Transform;

class PlayerVitals {
  public:
    virtual ~PlayerVitals() = default;
    // attacker may be null; a melee hit is told apart for the hurt feedback.
    virtual void ApplyDamage(float damage, Transform* attacker, bool isMeleeAttack) = 0;
    virtual void ActivateBulletTime(float duration) = 0;  // game s
    virtual GameObject* weaponRoot() const = 0;           // the weapons' root object
    // The HUD objects of the wave game type (wave counter, its shadow, warm-up text, its
    // shadow); null where the HUD has none.
    virtual void WaveDisplays(GameObject*& wave, GameObject*& waveShadow, GameObject*& warmup,
                              GameObject*& warmupShadow) const = 0;
};
