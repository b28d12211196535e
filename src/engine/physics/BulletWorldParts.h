/*
 * Offers stateless helpers for comparing scales and turns with a tolerance, removing proxies from
 * owning lists in constant time and converting collider data.
 */
#pragma once
// Small helpers shared by the files that make up BulletWorld (bodies, colliders, joints,
// filters, sync). Engine side only.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsProxies.h"

namespace BulletWorldParts {
// A root has depth 0, its grandchild 2.
inline int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

// Destroys the entry at slot and moves the last one into its place, updating that one's slot.
// Order is lost.
template <typename T>
void SwapRemove(std::vector<std::unique_ptr<T>>& list, size_t slot) {
    if (slot + 1 != list.size()) {
        list[slot] = std::move(list.back());
        list[slot]->slot = slot;
    }
    list.pop_back();
}

// The tolerance grows with the scale: about 2.7e-6 at (1, 1, 1).
inline bool SameScale(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(a - b) <= 1e-6f * (1.0f + glm::length(a));
}

// Both signs of w pass, because q and -q are the same rotation. Expects a unit quaternion.
inline bool NearlyIdentity(const glm::quat& q) {
    return std::fabs(std::fabs(q.w) - 1.0f) < 1e-6f;
}

// Hides the global ToBt inside this namespace, hence the :: in the call.
inline btTransform ToBt(const ColliderGeometry::Pose& pose) {
    return ::ToBt(pose.position, pose.rotation);
}

inline const MeshCollider* MeshOf(const ColliderProxy& p) {
    return p.dims.shape == Collider::Shape::Mesh ? dynamic_cast<const MeshCollider*>(p.collider)
                                                 : nullptr;
}
}  // namespace BulletWorldParts
