#pragma once
// The view model's animator: one shared controller whose states move the model procedurally
// (recoil, lowering and raising, reload dip, sprint pose, grenade pull), each entered from any
// state by the trigger of its name: "Fire", "Fire2", "Reload", "Switch", "SprintBack",
// "IdleForward", "Neutral", "Ready", "Pull", "SwitchReverse".
#include <memory>

class AnimatorController;

namespace WeaponAnimation {
std::shared_ptr<const AnimatorController> Controller();

// The charge in the hands while planting: "Ready" raises it, the bool "Start" (set by the
// mission when planting starts) keys in the code, the bool "IsDrop" lowers it as it is let go.
// Deactivating the charge resets both bools for the next planting.
std::shared_ptr<const AnimatorController> ChargeController();
}  // namespace WeaponAnimation
