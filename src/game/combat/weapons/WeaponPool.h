#pragma once
// Projectiles (grenades) come from the scene's object pool: the first launch adds a pool entry
// for the projectile's template when the pool has none, with its copies made at once. Without a
// pool the projectile is made from its template and removed after it has done its work.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

class GameObject;
class Scene;

namespace WeaponPool {
// The pool entry copying `templateName`, added (size copies) when missing; 0 without a pool or
// when the template is not registered (entry 0 is never a projectile's).
int EntryFor(const std::string& templateName, int size);
// A projectile at the pose: from the pool entry when there is one (poolIndex set to it), else a
// fresh copy (poolIndex 0). Null when the template is unknown.
GameObject* Spawn(Scene& scene, const std::string& templateName, int size, const glm::vec3& at,
                  const glm::quat& rotation, int& poolIndex);
}  // namespace WeaponPool
