#pragma once
// The weapon in the player's hands, as the soldiers hear and see it (implemented by the weapon).
class HeldWeapon {
  public:
    virtual ~HeldWeapon() = default;
    virtual float lastShotTime() const = 0;  // game s of the last shot
    // The weapon swings rather than shoots, or an off-hand blow is running.
    virtual bool isStriking() const = 0;
    virtual bool shotsAreSilent() const = 0;  // a silenced weapon: soldiers do not hear it
};
