#pragma once
// Trigger and collision pairs from one step to the next, and their events. Engine side only.
//
// After a step, Collect reads Bullet's contact manifolds: a pair with a trigger counts while the
// exact shapes overlap (a contact point at zero or negative separation), any other pair while
// Bullet keeps contact points for it. Deliver then calls, for each side, the components of the
// collider's object and of its body's object: Exit for pairs gone since the last step, then
// Enter for new pairs and Stay for the rest. A collision pair that no component on either side
// listens to (see Component.h) is still tracked, for Enter and Exit, but its contact points are
// neither read nor delivered. All contact data is copied out before the first handler runs,
// so handlers may change the world freely.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/physics/Collision.h"

class BulletWorld;
class Collider;
class GameObject;
class Rigidbody;
struct ColliderProxy;
struct BodyProxy;

class ContactTracker {
  public:
    explicit ContactTracker(BulletWorld& world) : world_(world) {}

    // A pair that ended because one side left the world.
    struct Ended {
        Collider* a = nullptr;
        Collider* b = nullptr;
        Rigidbody* bodyA = nullptr;
        Rigidbody* bodyB = nullptr;
        bool trigger = false;
        uint64_t seq = 0;
    };

    void Collect();
    void Deliver();
    // Drops every pair of p; appends them to `ended` (for Exit events) when given.
    void Forget(const ColliderProxy& p, std::vector<Ended>* ended);
    void Clear();
    static void DeliverEnded(const Ended& e);

  private:
    struct Key {
        const Collider* a;
        const Collider* b;
        bool operator==(const Key& o) const { return a == o.a && b == o.b; }
    };
    struct State {
        ColliderProxy* pa = nullptr;
        ColliderProxy* pb = nullptr;
        uint64_t seq = 0;  // creation order, so that exits come in a repeatable order
        uint32_t lastStep = 0;
        uint32_t touch = 0;
        bool trigger = false;
        // Found with no component listening to its Stay: good while no component has been
        // attached anywhere (Component::attachedCount) and both sides keep their bodies.
        uint64_t quietAt = 0;  // attachedCount then; 0: not known to be quiet
        const BodyProxy* quietBodyA = nullptr;
        const BodyProxy* quietBodyB = nullptr;
    };
    struct Touch {
        Key key;
        ColliderProxy* pa;
        ColliderProxy* pb;
        bool trigger;
        bool entered;
        bool listens = true;  // false: no component on either side handles the report
        uint32_t first = 0;   // range in points_ (seen from a)
        uint32_t count = 0;
        glm::vec3 velocityA{0.0f}, velocityB{0.0f};
        glm::vec3 impulseA{0.0f};
    };
    struct RawPoint {
        uint32_t touch;
        ContactPoint point;
        float impulse;
    };

    // The live pairs, dense, with an open-addressing index over them: slots_ holds positions
    // in pairs_ (kFree when unused), probed linearly from the key's hash; its size is a power
    // of two, at most half full. Erasing moves the last pair into the gap.
    struct Pair {
        Key key;
        State state;
    };
    static constexpr uint32_t kFree = ~0u;
    size_t SlotOf(const Key& k) const;  // the key's slot, or the free slot where it would go
    State& Insert(const Key& k, bool& inserted);
    bool Contains(const Key& k) const;
    void EraseAt(size_t index);
    void Grow();

    Touch& TouchFor(ColliderProxy* c0, ColliderProxy* c1, bool trigger, bool& swapped);
    static bool Listening(State& s, bool entered);
    void DeliverTouch(const Touch& t, uint32_t removals);

    BulletWorld& world_;
    std::vector<Pair> pairs_;
    std::vector<uint32_t> slots_;
    std::vector<Touch> touches_;
    std::vector<RawPoint> raw_;
    std::vector<ContactPoint> points_;
    std::vector<uint32_t> counts_;  // scratch: points per pair
    std::vector<Ended> exits_;
    Collision scratch_;
    uint32_t step_ = 0;
    uint64_t seq_ = 0;
    uint32_t removals_ = 0;  // pairs dropped by Forget, to notice it during delivery
};
