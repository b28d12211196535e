#pragma once
// The one place the player's controls are read. Each frame the named buttons and axes become a
// flat record (held, pressed this frame, released this frame, stick and look values) that the
// player's other components read. PC reads keyboard, mouse and game controllers; Mobile the
// on-screen touch kit (both through Input, which answers every source by name).
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class FPSPlayer;

class InputControl : public Component {
  public:
    enum class Control { PC = 0, Mobile = 1 };

    Control control = Control::PC;
    FPSPlayer* FPSPlayerComponent = nullptr;  // the player on this object, taken at start
    float deadzone = 0.2f;                    // stick dead zone, fraction of full deflection
    // Planting a charge: movement and the action controls give nothing, as the touch kit's
    // stick and action zones do while they are switched off; looking around stays.
    bool actionsOff = false;

    bool leftHold = false, rightHold = false, forwardHold = false, backHold = false;
    float moveXButton = 0.0f, moveYButton = 0.0f;  // -1, 0 or 1 from the movement buttons
    glm::vec2 moveInput{0.0f};                     // move stick after the dead zone
    glm::vec2 lookInput{0.0f};                     // look stick after dead zone and acceleration
    float moveX = 0.0f, moveY = 0.0f;              // buttons + stick, each in [-1, 1]
    float lookX = 0.0f, lookY = 0.0f;              // mouse + look stick, not clamped
    bool fireHold = false, zoomHold = false;
    float mouseWheel = 0.0f;
    bool jumpHold = false, jumpPress = false;
    bool crouchHold = false, proneHold = false, sprintHold = false;
    bool leanLeftHold = false, leanRightHold = false;
    bool useHold = false, usePress = false, usePressUp = false;
    bool toggleCameraHold = false, toggleCameraDown = false;
    bool grenadeHold = false;
    bool zoomPress = false, reloadPress = false, fireModePress = false;
    bool meleePress = false, flashlightPress = false, holsterPress = false, dropPress = false;
    bool bulletTimePress = false, deadzonePress = false;
    bool helpPress = false, menuPress = false, pausePress = false;
    bool selectNextPress = false, selectPrevPress = false, selectGrenPress = false;
    bool selectWeap1Press = false, selectWeap2Press = false, selectWeap3Press = false,
         selectWeap4Press = false, selectWeap5Press = false, selectWeap6Press = false,
         selectWeap7Press = false, selectWeap8Press = false, selectWeap9Press = false,
         selectWeap0Press = false;
    bool healthKitUse = false;  // "HealthRecover" pressed (touch HEAL button or the kit key)
    // A health kit was used on the current press (set by the mission, cleared here the step
    // after the control was down).
    static inline bool healthUse = false;
    bool xboxDpadLeftHold = false, xboxDpadRightHold = false, xboxDpadUpHold = false,
         xboxDpadDownHold = false;
    bool xboxDpadLeftPress = false, xboxDpadRightPress = false, xboxDpadUpPress = false,
         xboxDpadDownPress = false;
    bool xbdpLstate = false, xbdpRstate = false, xbdpUstate = false, xbdpDstate = false;
    bool moveHold = false, movePress = false, throwHold = false;  // never set here

    // Quadratic stick response scaled by the smoothed frame time, so a held stick turns the
    // view by the same angle per second at any frame rate (the reference is 60 frames/s).
    static float AccelerateInput(float input);
    // The stick's dead zone: zero inside it, the rest mapped onto 0..1 along the stick direction.
    static glm::vec2 ApplyDeadzone(glm::vec2 stick, float deadzone);

    void Start() override;
    void Update() override;

  private:
    void QuietForPlanting();
    static void DpadEdges(float axis, bool& negHold, bool& posHold, bool& negPress, bool& posPress,
                          bool& negLatch, bool& posLatch);
};
