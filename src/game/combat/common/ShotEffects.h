#pragma once
// Tracers and impact marks of the soldiers' shots, drawn by the player's weapon effects so that
// both sides' shots look alike, and the explosions of the props.
#include <glm/glm.hpp>

class Collider;

class ShotEffects {
  public:
    virtual ~ShotEffects() = default;
    virtual void EnemyTracer(const glm::vec3& direction, const glm::vec3& position) = 0;
    virtual void EnemyImpact(Collider& hit, const glm::vec3& point, bool meleeAttack,
                             const glm::vec3& normal) = 0;
    virtual void ExplosionEffect(const glm::vec3& position) = 0;  // world space
};
