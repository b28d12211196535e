#include "engine/physics/ShapeFactory.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsProxies.h"

namespace ShapeFactory {
namespace {

std::unique_ptr<btCollisionShape> Capsule(const Collider::Dims& d) {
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
    p.meshArray.reset();
    p.meshVertices.clear();
    p.meshIndices.clear();
    if (!mesh) return nullptr;
    p.meshIndices = mesh->ValidTriangles();
    if (p.meshIndices.empty()) return nullptr;
    p.meshVertices.reserve(mesh->vertices().size() * 3);
    for (const glm::vec3& v : mesh->vertices()) {
        glm::vec3 s = v * p.dims.scale;
        p.meshVertices.insert(p.meshVertices.end(), {s.x, s.y, s.z});
    }
    p.meshArray = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(p.meshIndices.size() / 3), p.meshIndices.data(),
        static_cast<int>(3 * sizeof(int)), static_cast<int>(mesh->vertices().size()),
        p.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    return std::make_unique<btBvhTriangleMeshShape>(p.meshArray.get(), true);
}

}  // namespace

void Build(ColliderProxy& p) {
    p.shape.reset();  // before its mesh storage changes
    const Collider::Dims& d = p.dims;
    std::unique_ptr<btCollisionShape> shape;
    switch (d.shape) {
        case Collider::Shape::Box: {
            auto box = std::make_unique<btBoxShape>(
                btVector3(d.halfExtents.x, d.halfExtents.y, d.halfExtents.z));
            // Bullet keeps the margin inside the box; a thin box needs a thinner one.
            float thinnest = std::min({d.halfExtents.x, d.halfExtents.y, d.halfExtents.z});
            if (box->getMargin() > thinnest * 0.5f) box->setMargin(thinnest * 0.5f);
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
