#pragma once
// Bullet shapes for measured colliders. Engine side only.
#include <memory>

#include "engine/physics/Collider.h"

class btCollisionShape;
struct ColliderProxy;

namespace ShapeFactory {
// Builds p.shape from p.dims (and, for a mesh, its collider's triangles, copied into p). Leaves
// it null when a mesh has no valid triangle. The shape's user pointer is &p.
void Build(ColliderProxy& p);
// Gives p's box, sphere or capsule the size in `d` without making a new shape (so a body keeps
// its contacts when its capsule is resized every step). False when only a new shape will do:
// another kind of shape, another capsule axis, a mesh.
bool Resize(ColliderProxy& p, const Collider::Dims& d);
}  // namespace ShapeFactory
