/*
 * Turns measured collider sizes into Bullet shapes, by building a new shape or changing the
 * current one in place. Build drops the old shape and makes another from p.dims. Resize compares
 * the new sizes with p.dims but doesn't store them, so p.dims must still describe the current
 * shape on entry. When it returns false, the old shape is untouched.
 */
#include "engine/physics/ShapeFactory.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsProxies.h"

namespace ShapeFactory {
namespace {

std::unique_ptr<btCollisionShape> Capsule(const Collider::Dims& d) {
    // Bullet takes the length without the caps: halfHeight 0.5 and radius 0.3 give height 1.0 and
    // a capsule 1.6 long overall.
    const float height = 2.0f * d.halfHeight;  // between the end-sphere centres
    switch (d.axis) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(d.radius, height);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(d.radius, height);
        default:
            return std::make_unique<btCapsuleShape>(d.radius, height);
    }
}

std::unique_ptr<btCollisionShape> Mesh(ColliderProxy& p) {
    auto* mesh = dynamic_cast<MeshCollider*>(p.collider);
    // The array points into the two vectors, so it goes first.
    p.meshArray.reset();
    p.meshVertices.clear();
    p.meshIndices.clear();
    if (!mesh) return nullptr;
    p.meshIndices = mesh->ValidTriangles();
    if (p.meshIndices.empty()) return nullptr;
    p.meshVertices.reserve(mesh->vertices().size() * 3);
    // Scale is baked into the copy. Vertices no triangle uses are kept too, so the indices still
    // match.
    for (const glm::vec3& v : mesh->vertices()) {
        glm::vec3 s = v * p.dims.scale;
        p.meshVertices.insert(p.meshVertices.end(), {s.x, s.y, s.z});
    }
    // Bullet reads this data in place: the vectors must not be changed or freed while the shape
    // lives.
    p.meshArray = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(p.meshIndices.size() / 3), p.meshIndices.data(),
        static_cast<int>(3 * sizeof(int)), static_cast<int>(mesh->vertices().size()),
        p.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    return std::make_unique<btBvhTriangleMeshShape>(p.meshArray.get(), true);
}

// Bullet keeps a box's margin inside it; a thin box needs a thinner one.
float BoxMargin(const glm::vec3& half) {
    // Half extents (1, 0.05, 1) give 0.025; bigger boxes stop at 0.04.
    return std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z}));
}

}  // namespace

bool Resize(ColliderProxy& p, const Collider::Dims& d) {
    if (!p.shape || d.shape != p.dims.shape) return false;
    switch (d.shape) {
        case Collider::Shape::Box: {
            auto* box = static_cast<btBoxShape*>(p.shape.get());
            float margin = BoxMargin(d.halfExtents);
            // The base-class call sets the margin alone; btBoxShape's own would also shift the
            // dimensions, which are set next. With half extents (1, 0.05, 1) the core becomes
            // (0.975, 0.025, 0.975).
            box->btConvexInternalShape::setMargin(margin);
            box->setImplicitShapeDimensions(
                btVector3(d.halfExtents.x, d.halfExtents.y, d.halfExtents.z) -
                btVector3(margin, margin, margin));
            return true;
        }
        case Collider::Shape::Sphere:
            static_cast<btSphereShape*>(p.shape.get())->setUnscaledRadius(d.radius);
            return true;
        case Collider::Shape::Capsule: {
            if (d.axis != p.dims.axis) return false;
            auto* capsule = static_cast<btCapsuleShape*>(p.shape.get());
            btVector3 dims(d.radius, d.radius, d.radius);
            // Half height goes on the capsule's own axis, the radius stays on the other two.
            dims[d.axis] = d.halfHeight;
            capsule->setImplicitShapeDimensions(dims);
            // The whole radius is a capsule's margin (its own setMargin ignores changes).
            capsule->btConvexInternalShape::setMargin(d.radius);
            return true;
        }
        case Collider::Shape::Mesh:
            return false;
    }
    return false;
}

void Build(ColliderProxy& p) {
    p.shape.reset();  // before its mesh storage changes
    const Collider::Dims& d = p.dims;
    std::unique_ptr<btCollisionShape> shape;
    switch (d.shape) {
        case Collider::Shape::Box: {
            auto box = std::make_unique<btBoxShape>(
                btVector3(d.halfExtents.x, d.halfExtents.y, d.halfExtents.z));
            float margin = BoxMargin(d.halfExtents);
            // Here btBoxShape's own setMargin is wanted: it shrinks or grows the core so the outer
            // size stays put.
            if (box->getMargin() != margin) box->setMargin(margin);
            shape = std::move(box);
            break;
        }
        case Collider::Shape::Sphere:
            shape = std::make_unique<btSphereShape>(d.radius);
            break;
        case Collider::Shape::Capsule:
            shape = Capsule(d);
            break;
        case Collider::Shape::Mesh:
            shape = Mesh(p);
            break;
    }
    if (shape) shape->setUserPointer(&p);
    p.shape = std::move(shape);
}

}  // namespace ShapeFactory
