#pragma once
// The 3D scene behind the menus: a camera looking slowly around over one part of the mission
// environment (the farm), built from the environment's primitives in its own palette, under
// its sun and sky. Seen only; nothing in it collides.
#include <glm/gtc/quaternion.hpp>

#include "game/mission/content/EnvironmentData.h"

class Camera;
class Scene;

class MenuBackdrop {
  public:
    static constexpr const char* kRegion = "farm";
    static constexpr int kDisplayLayer = 31;  // the gun on display; the backdrop camera skips it

    // Returns the camera (tagged MainCamera, with the audio listener).
    static Camera& Build(Scene& scene, const EnvironmentData& environment);
    // The sun's pose in the environment (it shines along its forward axis).
    static glm::quat SunRotation(const EnvironmentData& environment);
};
