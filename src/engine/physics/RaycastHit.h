#pragma once
// What a ray, sphere or capsule cast hit. gameObject and transform are those of the collider
// that was hit (a body part, not the body's root); rigidbody is the body it moves with, if any.
#include <glm/glm.hpp>

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    glm::vec3 point{0.0f};   // world space, on the surface hit
    glm::vec3 normal{0.0f};  // unit, facing the caster
    float distance = 0.0f;   // m along the cast from its origin
};
