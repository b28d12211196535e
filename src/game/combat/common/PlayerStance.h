#pragma once
// How the player's body stands, as the soldiers see it (implemented by the player's walker).
class Collider;
class Transform;

class PlayerStance {
  public:
    virtual ~PlayerStance() = default;
    virtual Collider* bodyCapsule() const = 0;     // null without one
    virtual Transform* leanTransform() const = 0;  // the lean collider's object; may be null
    virtual Collider* leanCollider() const = 0;    // may be null
    virtual float leanAmount() const = 0;          // -1 (left) to 1 (right)
    virtual float lastDropTime() const = 0;        // game s of the last drop to the ground
    virtual bool isCrouched() const = 0;
    virtual bool isProne() const = 0;
    virtual bool isSprinting() const = 0;
};
