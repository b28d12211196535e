/*
 * Applies queued changes to the Bullet world and carries poses between scene objects and bodies
 * around a step. A step runs in a fixed order: flush the queues, read moved transforms into
 * Bullet, simulate, write body poses back, then deliver contacts. Change stamps show which
 * transforms have moved since the last sync, and writing a pose back also records the new stamp,
 * so it isn't read in again as a move from code. Queries flush too, and refresh the broadphase
 * boxes when a step has left them stale.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/BulletWorldParts.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Joint.h"
#include "engine/physics/JointFactory.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeFactory.h"

// Flush, gravity, the object/body sync around each step, and query preparation.

using namespace BulletWorldParts;

namespace {
constexpr float kKinematicCarry = 1.0f;  // m per step: a kinematic move longer than this teleports
constexpr float kKinematicTurn = 1.5708f;  // rad per step: likewise for turns

// Whether the turn from one basis to the other is over kKinematicTurn, without an arc cosine:
// the trace of A^T B is 1 + 2 cos(angle).
bool TurnedFar(const btMatrix3x3& a, const btMatrix3x3& b) {
    // The cosine falls as the angle grows, so a larger turn gives a smaller trace. The limit here
    // is about 1: a 60 degree turn has trace 2 and passes as a move, a 120 degree turn has trace 0
    // and counts as far.
    static const float limit = 1.0f + 2.0f * std::cos(kKinematicTurn);
    const float trace = a[0].dot(b[0]) + a[1].dot(b[1]) + a[2].dot(b[2]);
    return trace < limit;
}
}  // namespace

void BulletWorld::Flush() {
    if (!pending_) return;
    // Walked by index with the size read again on each pass, so an entry appended while resolving
    // is still visited and a reallocation does no harm.
    for (size_t i = 0; i < pendingColliders_.size(); ++i) {
        ColliderProxy* p = pendingColliders_[i];
        if (p->resolve && p->collider) Resolve(*p);
    }
    pendingColliders_.clear();
    for (size_t i = 0; i < dirtyBodies_.size(); ++i) {
        BodyProxy* b = dirtyBodies_[i];
        if (b->dirty && b->rb) Rebuild(*b);
    }
    dirtyBodies_.clear();
    std::vector<JointProxy*> joints;
    // The list is taken over before the walk, so a joint queued while building lands in the
    // emptied member and not in the vector being iterated.
    joints.swap(pendingJoints_);
    for (JointProxy* j : joints)
        if (j->dirty && j->joint) BuildJoint(*j);
    if (refilterAll_) RefilterAll();
    pending_ = false;
}

glm::vec3 BulletWorld::gravity() const {
    return ToGlm(world_->getGravity());
}

void BulletWorld::SetGravity(const glm::vec3& g) {
    if (!Vec3::IsFinite(g)) {
        Log::Error("Physics: gravity ({}, {}, {}) is not finite; kept", g.x, g.y, g.z);
        return;
    }
    world_->setGravity(::ToBt(g));
    for (BodyProxy* b : dynamics_) b->body->activate(true);
}

// Names the collider behind a hit. An object with one part stores it directly; otherwise the child
// index picks the compound's child shape, whose user pointer is the collider. An index outside the
// compound, such as -1, gives null.
ColliderProxy* BulletWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
    auto* info = object ? static_cast<const PhysicsObject*>(object->getUserPointer()) : nullptr;
    if (!info) return nullptr;
    if (info->single) return info->single;
    const btCollisionShape* shape = object->getCollisionShape();
    if (!shape || !shape->isCompound()) return nullptr;
    auto* compound = static_cast<const btCompoundShape*>(shape);
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
    return static_cast<ColliderProxy*>(compound->getChildShape(childIndex)->getUserPointer());
}

ColliderProxy* BulletWorld::ColliderOf(const btCollisionObjectWrapper* w) {
    if (!w) return nullptr;
    // A wrapper made for a compound's child holds the child's own shape, so the user pointer
    // answers at once; the object and index are the fallback.
    if (void* user = w->getCollisionShape()->getUserPointer())
        return static_cast<ColliderProxy*>(user);
    return ColliderOf(w->getCollisionObject(), w->m_index);
}

btTransform BulletWorld::PoseOf(const ColliderProxy& p) {
    if (p.own) return p.own->getWorldTransform();
    // Bullet's body origin is the centre of mass and `local` is measured from there, so the
    // product is the part's world pose.
    if (p.body && p.body->body) return p.body->body->getWorldTransform() * p.local;
    return btTransform::getIdentity();
}

void BulletWorld::SyncStatic(ColliderProxy& p, uint64_t stamp) {
    p.stamp = stamp;
    Transform& t = *p.transform;
    if (t.parent() != p.parent) {
        MarkResolve(p);  // it may have moved under a body
        return;
    }
    // Scale is built into the shape, so a new scale needs a new shape and not just a new pose.
    if (!SameScale(t.lossyScale(), p.builtScale)) {
        p.shapeDirty = true;
        MarkResolve(p);
        return;
    }
    // A layer change only touches the filter bits: layer 3 becomes the mask 8, and its row says
    // what it meets.
    if (int layer = p.go->layer(); layer != p.layer) {
        p.layer = layer;
        p.info.layers = 1u << layer;
        p.info.collidesWith = rows_[static_cast<size_t>(layer)];
        RefreshFilter(*p.own, p.info);
    }
    p.own->setWorldTransform(ToBt(ColliderGeometry::ShapePose(p.dims, t.position(), t.rotation())));
    world_->updateSingleAabb(p.own.get());
}

// Brings a part's pose on its body up to date and returns true if that pose, or the part's parent,
// changed. A part that merely travelled with its body keeps its offset and returns false.
bool BulletWorld::SyncChildPart(ColliderProxy& p) {
    if (p.transform->parent() != p.parent) {
        MarkResolve(p);  // moved to another branch: perhaps another body
        return true;
    }
    BodyProxy& b = *p.body;
    if (b.dirty || !b.inWorld) return false;
    // Copied first because PartPose overwrites both fields.
    glm::vec3 offset = p.objectOffset;
    glm::quat turn = p.objectTurn;
    PartPose(b, p, b.transform->position(), b.transform->rotation());
    // The tolerance is 0.01 mm and roughly a thousandth of a radian. The dot product is taken
    // without its sign because q and -q are the same rotation.
    if (glm::length(p.objectOffset - offset) < 1e-5f &&
        std::fabs(glm::dot(p.objectTurn, turn)) > 1.0f - 1e-7f)
        return false;
    p.local = ::ToBt(p.objectOffset - b.com, p.objectTurn);
    // A trigger is a separate object and must be placed in the world; a solid part is a compound
    // child and only needs its local pose changed.
    if (p.collider->isTrigger()) {
        if (p.own) p.own->setWorldTransform(b.body->getWorldTransform() * p.local);
    } else if (p.childIndex >= 0 && b.compound) {
        b.compound->updateChildTransform(p.childIndex, p.local, true);
    } else {
        MarkDirty(b);  // a lone part that now sits off the centre of mass
    }
    return true;
}

// Bodies go before child parts, because a trigger part is placed from its body's world transform.
// The closing Flush applies what was marked dirty on the way, before anything is simulated.
void BulletWorld::SyncIn() {
    for (ColliderProxy* p : statics_) {
        uint64_t s = p->transform->changeStamp();
        if (s != p->stamp) SyncStatic(*p, s);
    }
    // True means the body was marked for a rebuild, so the caller skips the pose and leaves the
    // body to the closing Flush. A new parent alone only changes the depth and asks for a new
    // sort.
    auto objectChanged = [this](BodyProxy& b) {
        Transform& t = *b.transform;
        if (t.parent() != b.parent) {
            b.parent = t.parent();
            b.depth = Depth(t);
            dynamicsSorted_ = false;
        }
        if (!SameScale(t.lossyScale(), b.scale) || b.go->layer() != b.layer) {
            MarkDirty(b);
            return true;
        }
        return false;
    };
    for (BodyProxy* b : kinematics_) {
        btRigidBody& body = *b->body;
        b->lastVelocity = ToGlm(body.getLinearVelocity());
        if (b->hasMove) {
            // Only the target changes: Bullet derives the velocity that carries it there.
            body.setWorldTransform(b->moveTarget);
            b->hasMove = false;
            b->moved = true;
            continue;
        }
        uint64_t s = b->transform->changeStamp();
        if (s == b->stamp) continue;
        b->stamp = s;
        if (objectChanged(*b)) continue;
        btTransform pose = BodyPoseFromObject(*b);
        // A short move carries what the body meets (Bullet derives its velocity from the
        // move); a long one is a teleport, or a pooled object put back would fling the world.
        const btTransform& was = body.getWorldTransform();
        // Distances are compared squared: a 0.5 m move gives 0.25 and carries, a 3 m move gives 9
        // and teleports.
        bool teleport =
            (pose.getOrigin() - was.getOrigin()).length2() > kKinematicCarry * kKinematicCarry ||
            TurnedFar(pose.getBasis(), was.getBasis());
        body.setWorldTransform(pose);
        // Bullet takes a kinematic body's velocity from the gap between these two transforms;
        // making them equal leaves no velocity.
        if (teleport) body.setInterpolationWorldTransform(pose);
        FollowBody(*b);
    }
    for (BodyProxy* b : dynamics_) {
        btRigidBody& body = *b->body;
        b->lastVelocity = ToGlm(body.getLinearVelocity());
        // Remembered so that SyncOut still writes the final pose of a body that falls asleep
        // during the step.
        b->activeBefore = body.isActive();
        btTransform pose;
        if (b->hasMove) {
            pose = b->moveTarget;
            b->hasMove = false;
        } else {
            uint64_t s = b->transform->changeStamp();
            if (s == b->stamp) continue;
            b->stamp = s;
            if (objectChanged(*b)) continue;
            pose = BodyPoseFromObject(*b);
        }
        // Moved from code: a teleport that keeps the velocity.
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        body.activate(true);
        b->activeBefore = true;
        FollowBody(*b);
    }
    for (ColliderProxy* p : childParts_) {
        uint64_t s = p->transform->changeStamp();
        if (s == p->stamp) continue;
        p->stamp = s;
        SyncChildPart(*p);
    }
    Flush();
}

void BulletWorld::SyncOut() {
    // Parents are written before their children: moving a parent also moves what hangs below it,
    // so a child body written first would be dragged off its simulated pose. The slots are
    // renumbered because they mirror positions in the list.
    if (!dynamicsSorted_) {
        std::stable_sort(
            dynamics_.begin(), dynamics_.end(),
            [](const BodyProxy* a, const BodyProxy* b) { return a->depth < b->depth; });
        for (size_t i = 0; i < dynamics_.size(); ++i) dynamics_[i]->listSlot = i;
        dynamicsSorted_ = true;
    }
    for (BodyProxy* b : dynamics_) {
        btRigidBody& body = *b->body;
        if (!b->activeBefore && !body.isActive()) continue;
        const btTransform& wt = body.getWorldTransform();
        glm::quat rot = ToGlm(wt.getRotation());
        // Steps back from the centre of mass to the object's origin. With com (0, 1, 0) and a 90
        // degree turn about Z, rot * com is (-1, 0, 0), so the object sits 1 m towards +X from the
        // body's origin.
        glm::vec3 pos = ToGlm(wt.getOrigin()) - rot * b->com;
        if (!Vec3::IsFinite(pos) || !std::isfinite(rot.w)) {
            if (!b->warnedPose) {
                b->warnedPose = true;
                Log::Error("Rigidbody on '{}': the simulation lost its pose; put back at rest",
                           b->go->name());
            }
            // The broken pose was never written to the object, so its transform still holds a
            // usable one to restart from.
            btTransform back = BodyPoseFromObject(*b);
            body.setWorldTransform(back);
            body.setInterpolationWorldTransform(back);
            body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
            body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
            continue;
        }
        b->transform->SetPositionAndRotation(pos, rot);
        b->stamp = b->transform->changeStamp();
        FollowBody(*b);
    }
    for (BodyProxy* b : kinematics_) {
        // Only bodies driven by a move target need writing back; the others took their pose from
        // the object.
        if (!b->moved) continue;
        b->moved = false;
        const btTransform& wt = b->body->getWorldTransform();
        glm::quat rot = ToGlm(wt.getRotation());
        b->transform->SetPositionAndRotation(ToGlm(wt.getOrigin()) - rot * b->com, rot);
        b->stamp = b->transform->changeStamp();
        FollowBody(*b);
    }
    // Bullet computes its boxes before it moves the bodies, so after a step they lag behind the
    // poses.
    aabbsStale_ = true;
}

void BulletWorld::Step(float seconds) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative times.
    if (!(seconds > 0.0f) || !std::isfinite(seconds) || unloading_) return;
    Flush();
    SyncIn();
    // With zero substeps Bullet takes one step of the full length and carries no remainder over:
    // 0.02 s in advances exactly 0.02 s.
    world_->stepSimulation(seconds, 0, seconds);
    ++steps_;
    lastStep_ = seconds;
    SyncOut();
    // Contacts go out after SyncOut, so handlers see objects at their new poses.
    contacts_->Collect();
    contacts_->Deliver();
}

void BulletWorld::SyncTransforms() {
    Flush();
    SyncIn();
    // At once, not at the next query: see SettleBounds.
    world_->updateAabbs();
    aabbsStale_ = false;
}

void BulletWorld::SettleBounds() {
    if (aabbsStale_) {
        world_->updateAabbs();
        aabbsStale_ = false;
    }
}

// Flush comes first because it can change the shapes whose boxes are settled next. Moved
// transforms are not read here; SyncTransforms does that.
void BulletWorld::PrepareQuery() {
    Flush();
    SettleBounds();
}
