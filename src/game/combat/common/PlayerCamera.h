#pragma once
// The camera rig's links to the player (implemented by the camera control).
class GameObject;
class PlayerStance;

class PlayerCamera {
  public:
    virtual ~PlayerCamera() = default;
    virtual GameObject* playerObject() const = 0;  // the player's body; may be null
    virtual GameObject* weaponRoot() const = 0;    // the weapons' root object; may be null
    virtual PlayerStance* stance() const = 0;      // the body's walker; may be null
};
