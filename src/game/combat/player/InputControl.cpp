/*
 * Turns named buttons and axes into one flat record per Update, which other components read as
 * plain fields. Sticks pass through a radial dead zone first; the look stick then gets a
 * quadratic, frame-time-scaled response, while buttons and move stick are summed and clamped.
 * D-pad axes become hold and press flags through latches kept between updates. The planting filter
 * runs last and wipes movement and action fields, so it has to stay behind every assignment it
 * overrides.
 */
#include "game/combat/player/InputControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Input.h"
#include "game/combat/player/FPSPlayer.h"

// The constants cancel to input × |input|, so the sign survives the squaring. Half deflection
// gives 0.25 at a smoothed 1/60 s and 0.5 at 1/30 s, which is the same turn per second.
float InputControl::AccelerateInput(float input) {
    return (input * 0.125f) * (std::abs(input) * 8.0f) * Time::smoothDeltaTime * 60.0f;
}

// Works on the stick's length, so the direction is kept. With zone 0.2 a length of 0.6 becomes
// (0.6 - 0.2) / 0.8 = 0.5. The test against 0 prevents a division by zero when zone is 0, and zone
// must stay below 1. Lengths above 1 are not cut here.
glm::vec2 InputControl::ApplyDeadzone(glm::vec2 stick, float zone) {
    const float length = glm::length(stick);
    if (length < zone || length <= 0.0f) return glm::vec2(0.0f);
    return stick / length * ((length - zone) / (1.0f - zone));
}

void InputControl::Start() {
    if (!FPSPlayerComponent) FPSPlayerComponent = GetComponent<FPSPlayer>();
}

// Call once per update for each axis, because a press lasts exactly one call: the first call on a
// side finds its latch clear and reports the press, the next finds it set. Swinging straight from
// one side to the other clears the old latch, so no pass through zero is needed for a new press.
void InputControl::DpadEdges(float axis, bool& negHold, bool& posHold, bool& negPress,
                             bool& posPress, bool& negLatch, bool& posLatch) {
    if (axis > 0.0f) {
        posHold = true;
        negHold = false;
        negLatch = false;
        negPress = false;
        posPress = !posLatch;
        posLatch = true;
    } else if (axis < 0.0f) {
        negHold = true;
        posHold = false;
        posLatch = false;
        posPress = false;
        negPress = !negLatch;
        negLatch = true;
    } else {
        negHold = posHold = negPress = posPress = negLatch = posLatch = false;
    }
}

void InputControl::Update() {
    // During a restart only fireHold is cleared; the other fields keep the values of the last full
    // update.
    if (!FPSPlayerComponent || FPSPlayerComponent->restarting) {
        fireHold = false;
        return;
    }

    // The health kit answers on every source: the touch kit's HEAL button and the desktop's key.
    if (healthKitUse) healthUse = false;
    // Must follow the line above, which needs the previous update's value: a use recorded during
    // the press then lasts until the next update.
    healthKitUse = Input::GetButtonDown("HealthRecover");

    leftHold = Input::GetButton("Left");
    rightHold = Input::GetButton("Right");
    forwardHold = Input::GetButton("Forward");
    backHold = Input::GetButton("Back");
    // Opposite buttons held together cancel to 0.
    moveXButton = leftHold && !rightHold ? -1.0f : (rightHold && !leftHold ? 1.0f : 0.0f);
    moveYButton = forwardHold && !backHold ? 1.0f : (backHold && !forwardHold ? -1.0f : 0.0f);

    moveInput = ApplyDeadzone(
        {Input::GetAxis("Joystick Move X"), Input::GetAxis("Joystick Move Y")}, deadzone);
    // The dead zone goes on the stick itself, before the frame-time scaling: applied after it,
    // the same deflection would turn the view three times faster at 30 frames/s than at 60.
    const glm::vec2 look = ApplyDeadzone(
        {Input::GetAxis("Joystick Look X"), Input::GetAxis("Joystick Look Y")}, deadzone);
    lookInput = {AccelerateInput(look.x), AccelerateInput(look.y)};

    // Button and stick add up, so both pushed forward would give 2 without the clamp; a button at
    // 1 against a stick at -0.4 leaves 0.6.
    moveX = std::clamp(moveXButton + moveInput.x, -1.0f, 1.0f);
    moveY = std::clamp(moveYButton + moveInput.y, -1.0f, 1.0f);
    // The mouse value is added as read, without the dead zone or frame-time scaling the stick
    // gets.
    lookX = Input::GetAxisRaw("Mouse X") + lookInput.x;
    lookY = Input::GetAxisRaw("Mouse Y") + lookInput.y;

    // Triggers are analog axes and count as held above 0.1.
    fireHold = Input::GetAxisRaw("Xbox R Trigger") > 0.1f || Input::GetButton("Fire");
    zoomHold = Input::GetAxisRaw("Xbox L Trigger") > 0.1f || Input::GetButton("Zoom");
    mouseWheel = Input::GetAxis("Mouse Scroll Wheel");
    jumpHold = Input::GetButton("Jump");
    jumpPress = Input::GetButtonDown("Jump");
    crouchHold = Input::GetButton("Crouch");
    proneHold = Input::GetButton("Prone");
    sprintHold = Input::GetButton("Sprint");
    leanLeftHold = Input::GetButton("Lean Left");
    leanRightHold = Input::GetButton("Lean Right");
    useHold = Input::GetButton("Use");
    usePress = Input::GetButtonDown("Use");
    usePressUp = Input::GetButtonUp("Use");
    toggleCameraHold = Input::GetButton("Toggle Camera");
    toggleCameraDown = Input::GetButtonDown("Toggle Camera");
    grenadeHold = Input::GetButton("Throw Grenade");
    zoomPress = Input::GetButtonDown("Zoom");
    reloadPress = Input::GetButtonDown("Reload");
    fireModePress = Input::GetButtonDown("Fire Mode");
    meleePress = Input::GetButtonDown("Melee Attack");
    flashlightPress = Input::GetButtonDown("Toggle Flashlight");
    holsterPress = Input::GetButtonDown("Holster Weapon");
    dropPress = Input::GetButtonDown("Drop Weapon");
    bulletTimePress = Input::GetButtonDown("Bullet Time");
    deadzonePress = Input::GetButtonDown("Toggle Deadzone Aiming");
    helpPress = Input::GetButtonDown("Help");
    menuPress = Input::GetButtonDown("Main Menu");
    pausePress = Input::GetButtonDown("Pause");
    selectNextPress = Input::GetButtonDown("Select Next Weapon");
    selectPrevPress = Input::GetButtonDown("Select Previous Weapon");
    selectGrenPress = Input::GetButtonDown("Select Next Grenade");
    selectWeap1Press = Input::GetButtonDown("Select Weapon 1");
    selectWeap2Press = Input::GetButtonDown("Select Weapon 2");
    selectWeap3Press = Input::GetButtonDown("Select Weapon 3");
    selectWeap4Press = Input::GetButtonDown("Select Weapon 4");
    selectWeap5Press = Input::GetButtonDown("Select Weapon 5");
    selectWeap6Press = Input::GetButtonDown("Select Weapon 6");
    selectWeap7Press = Input::GetButtonDown("Select Weapon 7");
    selectWeap8Press = Input::GetButtonDown("Select Weapon 8");
    selectWeap9Press = Input::GetButtonDown("Select Weapon 9");
    selectWeap0Press = Input::GetButtonDown("Select Weapon 0");

    // The negative side's flags come first in each group: left before right here, down before up
    // below.
    DpadEdges(Input::GetAxisRaw("Xbox Dpad X"), xboxDpadLeftHold, xboxDpadRightHold,
              xboxDpadLeftPress, xboxDpadRightPress, xbdpLstate, xbdpRstate);
    DpadEdges(Input::GetAxisRaw("Xbox Dpad Y"), xboxDpadDownHold, xboxDpadUpHold, xboxDpadDownPress,
              xboxDpadUpPress, xbdpDstate, xbdpUstate);
    if (actionsOff) QuietForPlanting();
}

// Clears the button and stick parts as well as their sums, so a reader of either sees no movement.
// Look, lean, use and weapon selection pass through unchanged.
void InputControl::QuietForPlanting() {
    leftHold = rightHold = forwardHold = backHold = false;
    moveXButton = moveYButton = moveX = moveY = 0.0f;
    moveInput = glm::vec2(0.0f);
    fireHold = zoomHold = zoomPress = false;
    jumpHold = jumpPress = crouchHold = proneHold = sprintHold = false;
    reloadPress = grenadeHold = meleePress = false;
}
