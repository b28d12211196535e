#pragma once
// What OnCollisionEnter / Stay / Exit report about the other side of a contact. The reference a
// handler receives is valid during the call only; copy what you need.
#include <glm/glm.hpp>
#include <vector>

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    glm::vec3 point{0.0f};    // world space, between the two surfaces
    glm::vec3 normal{0.0f};   // unit, from the other collider towards this one
    float separation = 0.0f;  // m; negative while the surfaces overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the body the other collider moves with, if any
    GameObject* gameObject = nullptr;  // the other collider's object
    Transform* transform = nullptr;
    std::vector<ContactPoint> contacts;  // empty in OnCollisionExit
    // The other side's velocity minus this side's (m/s); at Enter, as they were before impact.
    glm::vec3 relativeVelocity{0.0f};
    glm::vec3 impulse{0.0f};  // N·s the solver applied to this side in the last step
};
