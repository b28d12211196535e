#pragma once
// Drifting clouds: six cloud looks registered as "Ambient/cloud/0" … "/5" (clusters of soft
// white puffs, one layer unit tall), and a cloud layer: an object "Clouds" with
// EnvironmentScript, placed and scaled in the sky, in whose space the clouds drift from x = 15
// to x = -15. The menu's backdrop and the mission sky each have one. Also registers
// `get clouds.count`.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class GameObject;
class Scene;
class Transform;

namespace SkyClouds {
GameObject& Build(Scene& scene, Transform* parent, const glm::vec3& position, float scale,
                  const glm::quat& rotation);
}  // namespace SkyClouds
