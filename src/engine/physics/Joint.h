#pragma once
// Base of the joints that hold two bodies together (or a body to the world when connectedBody
// is null): the joint's object needs a Rigidbody. The anchor and axes are in the object's local
// space and are fixed when the joint is built (when both bodies are in the world, or after a
// change), from the bodies' poses at that moment: build ragdoll joints in the bind pose.
// A joint between two kinematic bodies rests; it acts once either body is dynamic.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class BulletWorld;
class Rigidbody;
struct JointProxy;

class Joint : public Component {
  public:
    enum class Type { Hinge, Character, Fixed };
    ~Joint() override;

    virtual Type type() const = 0;

    Rigidbody* connectedBody() const { return connectedBody_; }
    void SetConnectedBody(Rigidbody* body);
    glm::vec3 anchor() const { return anchor_; }  // m, object space
    void SetAnchor(const glm::vec3& anchor);
    glm::vec3 axis() const { return axis_; }  // object space; hinge axis, twist axis
    void SetAxis(const glm::vec3& axis);
    bool enableCollision() const { return enableCollision_; }  // do the two bodies collide
    void SetEnableCollision(bool enable);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    void Changed();  // rebuilds the joint at the next step

  private:
    friend class BulletWorld;
    friend class Rigidbody;
    Rigidbody* connectedBody_ = nullptr;
    glm::vec3 anchor_{0.0f};
    glm::vec3 axis_{1.0f, 0.0f, 0.0f};
    bool enableCollision_ = false;
    BulletWorld* world_ = nullptr;
    JointProxy* proxy_ = nullptr;
};

struct JointLimits {
    float min = 0.0f;  // degrees about the axis
    float max = 0.0f;
};

struct SoftJointLimit {
    float limit = 0.0f;  // degrees
};
