#pragma once
// Bullet constraints for joints, framed at the bodies' current poses. Engine side only.
#include <LinearMath/btTransform.h>

#include <memory>

class Joint;
class btRigidBody;
class btTypedConstraint;

namespace JointFactory {
// The joint's frame in world space at its object's current pose: origin at the anchor, axes
// as each constraint type wants them.
btTransform WorldFrame(const Joint& joint);
// `inA` / `inB` are that frame in each body's centre-of-mass frame; `other` null joins `own`
// to the world (then `inB` is in world space). Null (logged) for an unknown joint type.
std::unique_ptr<btTypedConstraint> Build(Joint& joint, btRigidBody& own, btRigidBody* other,
                                         const btTransform& inA, const btTransform& inB);
}  // namespace JointFactory
