#pragma once
// Ray, sweep and overlap queries against a BulletWorld, with the game's layer masks and trigger
// switch. Bullet's own callbacks filter by group both ways; these test only the query's mask
// against the collider's layer. Engine side only.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/physics/RaycastHit.h"

class BulletWorld;
class Collider;

namespace WorldQueries {

struct Filter {
    uint32_t layerMask = ~0u;
    bool hitTriggers = true;
};

// Whether a query first brings pending colliders and bodies into the world (Applied), or sees
// the world as the last step or sync left it (Left).
enum class Pending { Applied, Left };
bool Raycast(BulletWorld& world, const glm::vec3& origin, const glm::vec3& direction,
             float maxDistance, const Filter& filter, RaycastHit* hit,
             Pending pending = Pending::Applied);
int RaycastAll(BulletWorld& world, const glm::vec3& origin, const glm::vec3& direction,
               float maxDistance, const Filter& filter, std::vector<RaycastHit>& hits);
// A sphere (halfHeight 0) or a capsule from p1 to p2, swept along direction.
bool Sweep(BulletWorld& world, const glm::vec3& p1, const glm::vec3& p2, float radius,
           const glm::vec3& direction, float maxDistance, const Filter& filter, RaycastHit* hit);
// Colliders overlapping a sphere or capsule; with `out` null, stops at the first.
int Overlap(BulletWorld& world, const glm::vec3& p1, const glm::vec3& p2, float radius,
            const Filter& filter, std::vector<Collider*>* out);

}  // namespace WorldQueries
