#pragma once
// One explosion's damage and push, shared by explosive objects and mines: find every collider in
// range on the blast's layers, keep those the blast can see, damage each receiver once (the
// player, each NPC, each explosive, mine or breakable prop) and push each rigid body once.
//
// Line of sight: a ray from the blast's centre toward the middle of the collider; the collider is
// seen when it is the first thing the ray meets, the source's own colliders aside (they hold
// the centre, or touch it). A collider that itself holds the centre (a body standing on a
// mine) counts as seen, though a ray never reports a collider it starts inside. The centre is
// the middle of the source's own collider: its object's origin sits at its base, on the ground,
// where the sight rays would meet the ground first.
#include <cstdint>
#include <glm/glm.hpp>

class Collider;
class GameObject;
class PhysicsWorld;
class Scene;
class Transform;

struct Blast {
    glm::vec3 centre{0.0f};
    float searchRadius = 7.0f;   // m: colliders within this are considered
    float falloffRadius = 7.0f;  // m: damage × (1 − d / r); 0 = the full damage at any distance
    float pushRadius = 7.0f;     // m: radius of the explosion force
    float damage = 200.0f;       // at the centre
    float blastForce = 15.0f;    // × each body's mass: N·s at the centre
    uint32_t blastMask = 0;      // layers searched
    uint32_t sightMask = ~0u;    // layers that can stand in the way
    float sightLength = 14.0f;   // m: the sight ray's length
    Transform* attacker = nullptr;  // passed to NPC damage (none for mines)
    GameObject* self = nullptr;     // the source: its colliders and children are skipped
};

struct BlastResult {
    int receivers = 0;  // receivers damaged
    int pushed = 0;     // bodies pushed
};

namespace BlastDamage {
constexpr int kPlayerLayer = 11;
constexpr int kNpcLayer = 13;
constexpr int kPropLayer = 0;

BlastResult Apply(Scene& scene, const Blast& blast);
// Whether the blast at `centre` sees `target` (see above); `self` is the source.
bool Sees(PhysicsWorld& world, const glm::vec3& centre, Collider& target, float maxDistance,
          uint32_t mask, const GameObject* self);
// The blast centre of a source: the middle of its first enabled collider, else its origin.
glm::vec3 CentreOf(GameObject& source);
}  // namespace BlastDamage
