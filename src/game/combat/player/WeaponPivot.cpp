/*
 * Jumps and landings set a vertical speed, which LateUpdate damps back toward the rest position
 * captured in Start.
 */
#include "game/combat/player/WeaponPivot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Time.h"

void WeaponPivot::Start() {
    rest_ = transform().localPosition();
}

void WeaponPivot::PlayJumpAnim() {
    // The offset is kept, so a kick in mid-motion starts from the current height.
    vel_ = jumpKick;
}
void WeaponPivot::PlayLandAnim() {
    vel_ = landKick;
}

void WeaponPivot::LateUpdate() {
    if (Time::deltaTime <= 0.0f) return;
    offset_ = Mathf::SmoothDamp(offset_, 0.0f, vel_, 0.12f, Time::deltaTime);
    transform().SetLocalPosition(rest_ + glm::vec3(0.0f, offset_, 0.0f));
}
