#pragma once
// Turns the player's look input into the camera pivot's yaw and pitch, with smoothing, clamps
// and the weapon's recoil kick. Sensitivity comes from the run state when the component starts.
// Angles are degrees; pitch (rotationY) is positive looking up.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

class FPSPlayer;
class GameObject;
class InputControl;

class SmoothMouseLook : public Component {
  public:
    InputControl* InputComponent = nullptr;
    GameObject* playerObj = nullptr;
    FPSPlayer* FPSPlayerComponent = nullptr;
    float sensitivity = 4.0f;     // replaced by GlobalConstant::senstivity at start
    float sensitivityAmt = 4.0f;  // the sensitivity in force (the aiming view lowers it)
    float minimumX = -360.0f, maximumX = 360.0f;  // yaw limits
    float minimumY = -85.0f, maximumY = 85.0f;    // pitch limits
    float rotationX = 0.0f, rotationY = 0.0f;     // accumulated yaw and pitch
    glm::quat xQuaternion{1, 0, 0, 0}, yQuaternion{1, 0, 0, 0};
    float inputY = 0.0f;           // pitch including recoil, for other components
    float horizontalDelta = 0.0f;  // this frame's yaw change (weapon sway)
    float smoothSpeed = 0.35f;     // smoothing factor at 60 frames/s
    float playerMovedTime = 0.0f;  // the game moved the player; no smoothing for 0.1 s after
    glm::quat originalRotation{1, 0, 0, 0};
    Transform* myTransform = nullptr;
    float recoilX = 0.0f, recoilY = 0.0f;  // pending recoil kick, degrees
    bool dzAiming = false;                 // look input does not turn the camera
    bool invertVerticalLook = false;
    bool thirdPerson = false;  // the camera is driven elsewhere; only the angles update

    // Wraps angle by 360 keeping its sign, then clamps it.
    static float ClampAngle(float angle, float min, float max);
    // The angle step of one frame: look input, recoil and clamps (no transform change).
    void UpdateAngles(float lookX, float lookY);
    // The rotation the pivot is heading for.
    glm::quat goalRotation() const { return originalRotation * xQuaternion * yQuaternion; }
    // Sets the view outright (teleports, level placement), with no smoothing.
    void SetView(float yaw, float pitch);

    void Start() override;
    void Update() override;
};
