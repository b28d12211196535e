#pragma once
// Which pairs of objects the world tests for contact, and how touching surfaces combine their
// materials. Engine side only.
//
// A pair is tested when their layers collide in the matrix (both ways), they are not the same
// body, one of them is a dynamic body or a trigger with a body on either side (static and
// kinematic things never touch each other), and the pair is not ignored. Parts of a body of
// several colliders are checked one by one when Bullet meets them.
#include <btBulletCollisionCommon.h>

struct PhysicsObject;

struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

    static bool Allowed(const PhysicsObject& a, const PhysicsObject& b);
    // Sets Bullet's process-wide hooks (compound children, contact materials). Idempotent.
    static void InstallCallbacks();
    // Friction of an object whose colliders all have the default material: Bullet multiplies
    // the two sides, so two defaults meet at the default friction, as the average rule says.
    static float DefaultObjectFriction();
};
