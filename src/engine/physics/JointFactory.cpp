/*
 * Turns a joint component into a Bullet constraint in two stages. WorldFrame places one frame in
 * world space from the joint's anchor and axes, with the columns ordered as the constraint class
 * expects; that frame, re-expressed relative to each body, comes back as the two transforms Build
 * takes. Build then picks the constraint class and converts the joint's limits from degrees to
 * radians. Both stages switch on the joint's type, so a new type needs a case in each: lacking
 * one, WorldFrame gives the identity and Build gives null.
 */
#include "engine/physics/JointFactory.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Joint.h"

namespace JointFactory {
namespace {

// A unit vector at right angles to v.
glm::vec3 Perpendicular(const glm::vec3& v) {
    // The helper axis must not be nearly parallel to v, or the cross product shrinks towards zero
    // and cannot be normalized. For v = (1, 0, 0) the x test fails, y is used, and the result is
    // (0, 0, 1).
    glm::vec3 other = std::fabs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(v, other));
}

// The joint's frame in world space: origin at the anchor, first axis along `primary`, second
// as close to `secondary` as it can be at right angles to the first. Columns (x, y, z).
btTransform WorldFrame(const Transform& t, const glm::vec3& anchor, glm::vec3 primary,
                       glm::vec3 secondary, int primaryColumn, int secondaryColumn) {
    glm::vec3 pivot = t.TransformPoint(anchor);
    glm::quat rot = t.rotation();
    // The axes get the rotation alone, so an object's scale cannot skew them. A zero axis falls
    // back to world x instead of dividing by zero.
    primary = rot * primary;
    secondary = rot * secondary;
    primary = Vec3::SqrMagnitude(primary) > 1e-12f ? glm::normalize(primary) : glm::vec3(1, 0, 0);
    // Removes the part of secondary that lies along primary: (1, 1, 0) against (1, 0, 0) leaves
    // (0, 1, 0). If the two were parallel nothing usable is left, and a perpendicular is made up
    // instead.
    secondary -= primary * glm::dot(primary, secondary);
    secondary =
        Vec3::SqrMagnitude(secondary) > 1e-12f ? glm::normalize(secondary) : Perpendicular(primary);
    glm::vec3 cols[3];
    cols[primaryColumn] = primary;
    cols[secondaryColumn] = secondary;
    // Column numbers 0, 1 and 2 add up to 3, so the unused one is what remains: 2 and 0 leave 1.
    // The two given columns must differ.
    int third = 3 - primaryColumn - secondaryColumn;
    // Right-handed: x × y = z.
    cols[third] = third == 2   ? glm::cross(cols[0], cols[1])
                  : third == 1 ? glm::cross(cols[2], cols[0])
                               : glm::cross(cols[1], cols[2]);
    // btMatrix3x3 takes its elements row by row, hence the interleaving of the three columns.
    btMatrix3x3 basis(cols[0].x, cols[1].x, cols[2].x, cols[0].y, cols[1].y, cols[2].y, cols[0].z,
                      cols[1].z, cols[2].z);
    return btTransform(basis, ToBt(pivot));
}

float Radians(float degrees) {
    return degrees * Mathf::Deg2Rad;
}

}  // namespace

btTransform WorldFrame(const Joint& joint) {
    const Transform& t = joint.transform();
    switch (joint.type()) {
        case Joint::Type::Hinge:  // Bullet hinges turn about the frame's z axis
            // A hinge has no second axis of its own, so an arbitrary perpendicular serves as the
            // zero direction for its angle.
            return WorldFrame(t, joint.anchor(), joint.axis(), Perpendicular(joint.axis()), 2, 0);
        case Joint::Type::Character:  // cone-twist: twist about x, swing 1 about z, 2 about y
            return WorldFrame(t, joint.anchor(), joint.axis(),
                              static_cast<const CharacterJoint&>(joint).swingAxis(), 0, 2);
        case Joint::Type::Fixed:
            return WorldFrame(t, joint.anchor(), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), 0, 1);
    }
    return btTransform::getIdentity();
}

std::unique_ptr<btTypedConstraint> Build(Joint& joint, btRigidBody& own, btRigidBody* other,
                                         const btTransform& inA, const btTransform& inB) {
    // Bullet's shared fixed body stands in for the world.
    btRigidBody& b = other ? *other : btTypedConstraint::getFixedBody();
    switch (joint.type()) {
        case Joint::Type::Hinge: {
            auto& hinge = static_cast<HingeJoint&>(joint);
            auto c = std::make_unique<btHingeConstraint>(own, b, inA, inB);
            if (hinge.useLimits()) {
                JointLimits l = hinge.limits();
                // Bullet reads a lower limit above the upper one as a free hinge, so swapped
                // limits are put in order first: min 90, max -45 becomes -45 to 90 degrees.
                c->setLimit(Radians(std::min(l.min, l.max)), Radians(std::max(l.min, l.max)));
            }
            return c;
        }
        case Joint::Type::Character: {
            auto& ch = static_cast<CharacterJoint&>(joint);
            auto c = std::make_unique<btConeTwistConstraint>(own, b, inA, inB);
            // The cone-twist constraint has a single twist span, applied equally both ways, so the
            // larger magnitude is taken: low -20 and high 70 give 70 degrees either way.
            float twist =
                std::max(std::fabs(ch.lowTwistLimit().limit), std::fabs(ch.highTwistLimit().limit));
            c->setLimit(Radians(std::fabs(ch.swing1Limit().limit)),
                        Radians(std::fabs(ch.swing2Limit().limit)), Radians(twist));
            return c;
        }
        case Joint::Type::Fixed: {
            auto c = std::make_unique<btFixedConstraint>(own, b, inA, inB);
            // Bullet's defaults let a weld sag under load; push back harder.
            for (int axis = 0; axis < 6; ++axis) {
                // Axes 0 to 2 are linear and 3 to 5 angular. ERP is the share of the error
                // corrected per step, and zero CFM adds no softness.
                c->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, axis);
                c->setParam(BT_CONSTRAINT_STOP_CFM, 0.0f, axis);
            }
            c->setOverrideNumSolverIterations(30);
            return c;
        }
    }
    Log::Error("Joint on '{}': unknown joint type; not built", joint.gameObject().name());
    return nullptr;
}

}  // namespace JointFactory
