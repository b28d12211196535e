#pragma once
// Something a shot or a blast can hurt with a plain amount (props, the player's lean collider).
// Combat code that only deals damage depends on this rather than on each receiver's class.
class DamageReceiver {
  public:
    virtual ~DamageReceiver() = default;
    virtual void ApplyDamage(float damage) = 0;  // hit points
    // Of the receivers on one object, every one ranked below 0 takes a hit (a falling prop)
    // and of the others the lowest ranked one does.
    virtual int damageRank() const { return 0; }
};
