#pragma once
// The Bullet side of one PhysicsWorld: the discrete dynamics world, the records of what is
// registered in it, the sync between objects and bodies, and the step. Engine side only.
//
// Registration is lazy: components announce themselves when enabled and the world builds them
// at the next flush (every step and query flushes), so the order in which a body and its
// colliders wake does not matter. Removal is immediate, and a removed collider's trigger and
// collision pairs end at once with Exit events to both sides.
//
// Each step reads back only what changed: transforms are compared by change stamp (static
// colliders, kinematic bodies, teleported dynamic bodies), and only awake dynamic bodies are
// written to their objects, parents before children.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsProxies.h"

class Scene;
class Collider;
class Rigidbody;
class Joint;
class ContactTracker;
struct PairFilter;

class BulletWorld {
  public:
    explicit BulletWorld(Scene& scene);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    Scene& scene() { return scene_; }
    btDiscreteDynamicsWorld& dynamics() { return *world_; }

    // Components report here.
    void Add(Collider& c);
    // notify false: no Exit events (the collider is being torn down).
    void Remove(Collider& c, bool notify = true);
    void Reshape(Collider& c);  // size or centre changed
    void Rematerial(Collider& c);
    void Retrigger(Collider& c);              // isTrigger changed: leaves and rejoins
    void Refilter(Collider& a, Collider& b);  // the pair's ignore setting changed
    void Add(Rigidbody& rb);
    void Remove(Rigidbody& rb);
    void Reconfigure(Rigidbody& rb);  // mass, drag, gravity, constraints, kinematic
    void Add(Joint& j);
    void Remove(Joint& j);
    void Rejoint(Joint& j);

    // Builds whatever is pending. Cheap when nothing is.
    void Flush();
    void Step(float seconds);
    // Flush, then pull in transform changes made since the last step.
    void SyncTransforms();
    // Brings broadphase bounds up to date after a step, if no query has yet.
    void SettleBounds();
    // Before a query: flush and settle the bounds.
    void PrepareQuery();

    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& g);
    uint32_t Row(int layer) const { return rows_[layer]; }
    void SetLayerCollision(int a, int b, bool collide);
    static bool Ignores(const Collider& a, const Collider& b);

    // The collider a contact, hit or wrapper refers to.
    static ColliderProxy* ColliderOf(const btCollisionObject* object, int childIndex);
    static ColliderProxy* ColliderOf(const btCollisionObjectWrapper* wrapper);
    // World pose of a collider as the world holds it.
    static btTransform PoseOf(const ColliderProxy& p);

    uint32_t NextQueryMark() { return ++queryMark_; }
    bool unloading() const { return unloading_; }
    void BeginUnload();
    int stepCount() const { return steps_; }
    float lastStepSeconds() const { return lastStep_; }
    size_t bodyCount() const { return bodies_.size(); }
    BodyProxy* ProxyOf(const Rigidbody& rb) const;

    // Body helpers used by Rigidbody.
    btTransform BodyPoseFromObject(const BodyProxy& b) const;
    void ApplySettings(BodyProxy& b);

  private:
    friend class ContactTracker;
    void MarkResolve(ColliderProxy& p);
    void MarkDirty(BodyProxy& b);
    void MarkSubtree(GameObject& root);
    void Resolve(ColliderProxy& p);
    void Detach(ColliderProxy& p);
    void BuildShape(ColliderProxy& p, const glm::vec3& scale);
    bool ResizeInPlace(ColliderProxy& p);
    void AddOwn(ColliderProxy& p, BodyProxy* follow);
    void RemoveOwn(ColliderProxy& p);
    void Rebuild(BodyProxy& b);
    void RefreshParts(BodyProxy& b, const glm::vec3& objPos, const glm::quat& objRot);
    btCollisionShape* BuildCompound(BodyProxy& b);
    void SetKinematic(BodyProxy& b, bool kinematic);
    void PlaceInList(BodyProxy& b);
    void RemoveFromList(BodyProxy& b);
    void PartPose(const BodyProxy& b, ColliderProxy& p, const glm::vec3& objPos,
                  const glm::quat& objRot);
    void FollowBody(BodyProxy& b);
    void BuildJoint(JointProxy& j);
    void DropJoint(JointProxy& j);
    void UpdateJointsEnabled(BodyProxy& b);
    void RefreshFilter(btCollisionObject& object, PhysicsObject& info);
    void RefilterAll();
    void SyncIn();
    void SyncOut();
    void SyncStatic(ColliderProxy& p, uint64_t stamp);
    bool SyncChildPart(ColliderProxy& p);
    void Unlink(Collider& c);
    void Unlink(Rigidbody& rb);
    void Unlink(Joint& j);

    Scene& scene_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<PairFilter> filter_;
    std::unique_ptr<ContactTracker> contacts_;

    std::vector<std::unique_ptr<ColliderProxy>> colliders_;
    std::vector<std::unique_ptr<BodyProxy>> bodies_;
    std::vector<std::unique_ptr<JointProxy>> joints_;
    std::vector<ColliderProxy*> pendingColliders_;
    std::vector<BodyProxy*> dirtyBodies_;
    std::vector<JointProxy*> pendingJoints_;
    std::vector<ColliderProxy*> statics_;     // colliders with their own static object
    std::vector<ColliderProxy*> childParts_;  // parts and triggers on a body's child objects
    std::vector<BodyProxy*> dynamics_;        // sorted by depth when dynamicsSorted_
    std::vector<BodyProxy*> kinematics_;
    bool dynamicsSorted_ = true;
    bool pending_ = false;
    bool refilterAll_ = false;
    bool aabbsStale_ = false;
    bool unloading_ = false;
    std::array<uint32_t, 32> rows_;  // rows_[a] bit b: layers a and b collide
    uint32_t queryMark_ = 0;
    int steps_ = 0;
    float lastStep_ = 0.0f;
};
