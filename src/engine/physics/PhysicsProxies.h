#pragma once
// The physics world's records of the colliders, bodies and joints registered in it. Engine side
// only: these hold the Bullet objects; components reach them through their proxy pointer.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

class BulletWorld;
class GameObject;
class Joint;
class Rigidbody;
class Transform;
struct BodyProxy;
struct ColliderProxy;

// What one btCollisionObject in the world stands for (its user pointer).
struct PhysicsObject {
    BodyProxy* body = nullptr;        // the body it is or follows; null for a static collider
    ColliderProxy* single = nullptr;  // its only collider; null for a body of several
    uint32_t layers = 0;              // a bit for each layer of its colliders
    uint32_t collidesWith = 0;        // union of those layers' collision-matrix rows
    bool trigger = false;             // a trigger collider's own object
    bool dynamic = false;             // a non-kinematic body
    // Its only collider may have an ignore list. Set whenever one is made, cleared only when
    // `single` is set again, so a pair filter may trust it being false without reading the list.
    bool ignoring = false;
};

// The fields read for every contact each step (collider, body, go) come first, on one cache line.
struct ColliderProxy {
    BulletWorld* world = nullptr;
    Collider* collider = nullptr;
    BodyProxy* body = nullptr;  // the body it belongs to, if any
    GameObject* go = nullptr;
    Transform* transform = nullptr;
    Transform* parent = nullptr;  // as last seen; a new parent may mean a new body
    uint64_t stamp = 0;           // the transform's change stamp at the last sync
    int layer = 0;
    Collider::Dims dims;
    glm::vec3 builtScale{0.0f};
    std::unique_ptr<btCollisionShape> shape;
    std::vector<btScalar> meshVertices;  // storage the mesh shape points into
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::unique_ptr<btCollisionObject> own;          // its own object: static collider or trigger
    PhysicsObject info;                              // user data of `own`
    btTransform local = btTransform::getIdentity();  // pose in the body's centre-of-mass frame
    glm::vec3 objectOffset{0.0f};  // position from the body object's origin, its axes, m
    glm::quat objectTurn{1.0f, 0.0f, 0.0f, 0.0f};  // rotation relative to the body object
    int childIndex = -1;                           // in the body's compound shape
    int pairs = 0;                                 // event pairs it is part of
    uint32_t queryMark = 0;                        // the last overlap query that reported it
    bool resolve = true;  // find its body and (re)build it at the next flush
    bool shapeDirty = true;
    bool onChild = false;  // part of a body whose object is an ancestor of its own
    bool customMaterial = false;
    size_t slot = 0;  // index in the world's collider list
};

struct JointProxy {
    Joint* joint = nullptr;
    BodyProxy* a = nullptr;  // the joint's own body
    BodyProxy* b = nullptr;  // the connected body; null for the world
    std::unique_ptr<btTypedConstraint> constraint;
    // The joint's frame in each body's object space (no scale), fixed when first built so a
    // later rebuild of a body keeps the rest pose; for the world, in world space.
    btTransform inObjectA = btTransform::getIdentity();
    btTransform inObjectB = btTransform::getIdentity();
    bool framed = false;
    bool dirty = true;
    size_t slot = 0;
};

// What the sync around every step reads and writes comes first: the first cache line holds the
// pose and velocity bookkeeping, the second the filter data and the trigger list.
struct alignas(64) BodyProxy {
    std::unique_ptr<btRigidBody> body;
    Transform* transform = nullptr;
    uint64_t stamp = 0;
    Transform* parent = nullptr;   // of its object, as last seen
    glm::vec3 com{0.0f};           // centre of mass from the object's origin along its axes, m
    glm::vec3 lastVelocity{0.0f};  // m/s before the current step (impact velocities)
    bool activeBefore = false;     // awake when the current step began
    bool hasMove = false;          // MovePosition / MoveRotation pending
    bool moved = false;            // a kinematic move ran this step: write the object
    bool dirty = true;             // rebuild shape, mass and filters at the next flush
    bool inWorld = false;
    bool kinematic = false;  // as built
    // Second line: what the pair filter and a moved object's sync read.
    PhysicsObject info;
    int layer = 0;
    glm::vec3 scale{1.0f};
    std::vector<ColliderProxy*> triggers;  // trigger colliders that follow it
    BulletWorld* world = nullptr;
    Rigidbody* rb = nullptr;
    GameObject* go = nullptr;
    std::unique_ptr<btCompoundShape> compound;  // several parts, or none
    std::vector<ColliderProxy*> parts;          // solid colliders that give it shape and mass
    std::vector<JointProxy*> joints;
    int depth = 0;  // ancestors of its object; parents are written first
    btTransform moveTarget = btTransform::getIdentity();
    bool warnedPose = false;  // a broken (non-finite) pose was reported
    enum class List { None, Dynamic, Kinematic } list = List::None;
    size_t slot = 0;      // index in the world's body list
    size_t listSlot = 0;  // index in the dynamic or kinematic list
};
