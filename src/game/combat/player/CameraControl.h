#pragma once
// The camera rig on the main camera. Places the camera pivot on the player's body each frame:
// at the stance height the walker asks for (smoothed over its camDampSpeed), shifted by the
// lean, following steps up smoothly. Lets the damage kick fade back, and plays small procedural
// dips for jumps and landings. The main camera itself sits at the pivot's origin.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "game/combat/common/PlayerCamera.h"

class FPSRigidBodyWalker;
class GameObject;

class CameraControl : public Component, public PlayerCamera {
  public:
    GameObject* playerObj = nullptr;  // the player's body (FPSPlayer, walker, input)
    GameObject* weaponObj = nullptr;  // the weapon root (PlayerWeapons)
    FPSRigidBodyWalker* FPSWalkerComponent = nullptr;
    bool thirdPersonActive = false;  // a third-person view is shown
    bool rotating = false;           // the view is being turned around the player
    float zoomDistance = 0.0f;       // third-person offset along the view, metres
    float camSmoothSpeed = 0.05f;    // s: how softly the camera follows the body's height
    float kickRecoverySpeed = 6.0f;  // 1/s: how fast a damage kick fades
    float currentHeight = 0.9f;      // camera height above the body now, metres

    GameObject* playerObject() const override { return playerObj; }
    GameObject* weaponRoot() const override { return weaponObj; }
    PlayerStance* stance() const override;

    void PlayJump();  // a short upward ease of the view
    void PlayLand();  // a short dip

    void Start() override;
    void LateUpdate() override;

  private:
    float heightVel_ = 0.0f;
    float followY_ = 0.0f, followVel_ = 0.0f;
    bool placed_ = false;
    float dip_ = 0.0f, dipVel_ = 0.0f;  // metres of the jump/land offset and its speed
};
