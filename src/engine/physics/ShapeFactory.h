#pragma once
// Bullet shapes for measured colliders. Engine side only.
#include <memory>

class btCollisionShape;
struct ColliderProxy;

namespace ShapeFactory {
// Builds p.shape from p.dims (and, for a mesh, its collider's triangles, copied into p). Leaves
// it null when a mesh has no valid triangle. The shape's user pointer is &p.
void Build(ColliderProxy& p);
}  // namespace ShapeFactory
