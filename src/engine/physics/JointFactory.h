#pragma once
// Bullet constraints for joints, framed at the bodies' current poses. Engine side only.
#include <memory>

class Joint;
class btRigidBody;
class btTypedConstraint;

namespace JointFactory {
// `other` null joins `own` to the world. Null (logged) when the joint cannot be framed.
std::unique_ptr<btTypedConstraint> Build(Joint& joint, btRigidBody& own, btRigidBody* other);
}  // namespace JointFactory
