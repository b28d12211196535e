#pragma once
// The animator controller every soldier plays: "AnimState" (0 idle, 1 walk, 2 run, 3 attack)
// picks the state, the "Attack" trigger restarts the aim pose with its recoil. The poses are
// procedural: they turn the bones of the model's SoldierRig.
#include <memory>

class AnimatorController;

class SoldierAnimation {
  public:
    static std::shared_ptr<const AnimatorController> Controller();
};
