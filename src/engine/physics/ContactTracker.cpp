/*
 * Turns Bullet's contact manifolds into lasting collider pairs and calls the Enter, Stay and Exit
 * hooks for them. Collect runs first: it files contacts under their pair, groups the points by
 * pair and moves pairs not seen this step to the exit list, and Deliver then works from those
 * lists. Pairs live in a dense array with a hash index over it, and insertion and erasure must
 * keep the two in agreement. A handler may cause pairs to be dropped midway, so Forget raises
 * removals_, and delivery then checks that a pair still exists before it uses the pair's proxies.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsProxies.h"
#include "engine/physics/Rigidbody.h"

namespace {

enum Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };

// Zero for a collider without a body. New pairs pass beforeStep, because by the time contacts are
// read the solver has already changed the current velocity.
glm::vec3 VelocityOf(const ColliderProxy& p, bool beforeStep) {
    if (!p.body || !p.body->body) return glm::vec3(0.0f);
    return beforeStep ? p.body->lastVelocity : ToGlm(p.body->body->getLinearVelocity());
}

Rigidbody* BodyOf(const ColliderProxy& p) {
    return p.body ? p.body->rb : nullptr;
}

// Trigger kinds dereference `other` and collision kinds dereference `collision`; callers pass null
// for the one that is not used.
void Call(Component& c, int kind, Collider* other, const Collision* collision) {
    switch (kind) {
        case TriggerEnter:
            c.OnTriggerEnter(*other);
            break;
        case TriggerStay:
            c.OnTriggerStay(*other);
            break;
        case TriggerExit:
            c.OnTriggerExit(*other);
            break;
        case CollisionEnter:
            c.OnCollisionEnter(*collision);
            break;
        case CollisionStay:
            c.OnCollisionStay(*collision);
            break;
        case CollisionExit:
            c.OnCollisionExit(*collision);
            break;
        default:
            break;
    }
}

// Components added by a handler wait for the next event; the list is walked by index.
void SendTo(GameObject& go, int kind, Collider* other, const Collision* collision) {
    const auto& components = go.components();
    const size_t count = components.size();
    // The second test covers a list that shrinks while a handler runs.
    for (size_t i = 0; i < count && i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->destroyed() && c->isActiveAndEnabled()) Call(*c, kind, other, collision);
    }
}

// The body's object is skipped when it is also the collider's object, or its components would hear
// the same event twice.
void SendBoth(GameObject& own, Rigidbody* body, int kind, Collider* other,
              const Collision* collision) {
    SendTo(own, kind, other, collision);
    if (body && &body->gameObject() != &own) SendTo(body->gameObject(), kind, other, collision);
}

// Whether a component on the collider's object or its body's object may act on a collision
// report of this kind. Disabled components count: a handler earlier in the step may enable
// them. A component added during delivery hears from the next step.
bool Listens(const ColliderProxy& p, bool enter) {
    auto on = [enter](const GameObject& go) {
        for (const auto& c : go.components())
            if (!c->destroyed() &&
                (enter ? c->listensToCollisionEnter() : c->listensToCollisionStay()))
                return true;
        return false;
    };
    if (on(*p.go)) return true;
    const Rigidbody* body = BodyOf(p);
    return body && &body->gameObject() != p.go && on(body->gameObject());
}

// A pair's place in the index: both addresses mixed so that every bit counts (they are
// aligned, so their low bits alone would pile pairs into a few slots).
constexpr int kLookAhead = 4;  // manifolds

// Swapping a and b gives a different hash, so a pair must be put in a fixed order before it is
// looked up; TouchFor does that.
size_t HashOf(const void* a, const void* b) {
    uint64_t h = reinterpret_cast<uintptr_t>(a) * 0x9E3779B97F4A7C15ull;
    h ^= reinterpret_cast<uintptr_t>(b) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return static_cast<size_t>(h);
}

}  // namespace

// Needs a non-empty slots_, since the mask comes from its size. The probe ends because at least
// half the slots are free.
size_t ContactTracker::SlotOf(const Key& k) const {
    const size_t mask = slots_.size() - 1;
    size_t i = HashOf(k.a, k.b) & mask;
    while (slots_[i] != kFree && !(pairs_[slots_[i]].key == k)) i = (i + 1) & mask;
    return i;
}

// Rebuilds the index from pairs_, whose positions do not change. An empty index starts at 64 slots
// and doubles from there.
void ContactTracker::Grow() {
    slots_.assign(std::max<size_t>(64, slots_.size() * 2), kFree);
    for (size_t j = 0; j < pairs_.size(); ++j)
        slots_[SlotOf(pairs_[j].key)] = static_cast<uint32_t>(j);
}

// The returned reference holds only until the next insertion or erasure, as both can move entries
// of pairs_.
ContactTracker::State& ContactTracker::Insert(const Key& k, bool& inserted) {
    // Growing comes before the slot is looked up, since it moves every key. With 64 slots, 32
    // pairs fit; the 33rd gives 66 > 64 and doubles the table.
    if ((pairs_.size() + 1) * 2 > slots_.size()) Grow();
    const size_t i = SlotOf(k);
    inserted = slots_[i] == kFree;
    if (!inserted) return pairs_[slots_[i]].state;
    slots_[i] = static_cast<uint32_t>(pairs_.size());
    pairs_.push_back({k, State{}});
    return pairs_.back().state;
}

bool ContactTracker::Contains(const Key& k) const {
    // The empty test must come first: Clear leaves no slots, and SlotOf cannot probe an empty
    // table.
    return !slots_.empty() && slots_[SlotOf(k)] != kFree;
}

void ContactTracker::EraseAt(size_t index) {
    const size_t mask = slots_.size() - 1;
    // Backward-shift deletion: later entries of the probe run move into the gap when their
    // home slot lies at or before it, so every key stays reachable from its home.
    size_t hole = SlotOf(pairs_[index].key);
    for (size_t k = (hole + 1) & mask; slots_[k] != kFree; k = (k + 1) & mask) {
        const Key& moved = pairs_[slots_[k]].key;
        const size_t home = HashOf(moved.a, moved.b) & mask;
        // Compares distances from k, modulo the table size. With the hole at 5 and k at 6, an
        // entry whose home is 5 moves (1 >= 1) and one whose home is 6 stays (0 < 1). The mask
        // keeps this right when a run wraps past the end.
        if (((k - home) & mask) >= ((k - hole) & mask)) {
            slots_[hole] = slots_[k];
            hole = k;
        }
    }
    slots_[hole] = kFree;
    const size_t last = pairs_.size() - 1;
    if (index != last) {
        // The last pair's slot is redirected before the pop, or it would point past the end.
        // Another pair now sits at `index`, so a loop that erases must look at the same index
        // again.
        slots_[SlotOf(pairs_[last].key)] = static_cast<uint32_t>(index);
        pairs_[index] = pairs_[last];
    }
    pairs_.pop_back();
}

// Finds or creates this step's Touch for a pair. Several manifolds or points of one pair share a
// single Touch, so each side gets one report per step. The returned reference is good only until
// touches_ grows.
ContactTracker::Touch& ContactTracker::TouchFor(ColliderProxy* c0, ColliderProxy* c1, bool trigger,
                                                bool& swapped) {
    // Ordering by address gives a pair the same key whichever body Bullet lists first. std::less
    // is used because plain < on unrelated pointers has no guaranteed order.
    swapped = std::less<const Collider*>()(c1->collider, c0->collider);
    ColliderProxy* pa = swapped ? c1 : c0;
    ColliderProxy* pb = swapped ? c0 : c1;
    Key key{pa->collider, pb->collider};
    bool inserted = false;
    State& s = Insert(key, inserted);
    if (inserted) {
        s.pa = pa;
        s.pb = pb;
        s.seq = seq_++;
        s.trigger = trigger;
        // These counts let Forget return at once for a proxy without pairs, so whatever erases a
        // pair has to lower them again.
        ++pa->pairs;
        ++pb->pairs;
    }
    if (s.lastStep != step_) {
        s.lastStep = step_;
        s.touch = static_cast<uint32_t>(touches_.size());
        Touch t{key, pa, pb, trigger, inserted};
        t.listens = trigger || Listening(s, inserted);
        if (t.listens) {  // only a delivered report reads them
            t.velocityA = VelocityOf(*pa, inserted);
            t.velocityB = VelocityOf(*pb, inserted);
        }
        touches_.push_back(t);
    }
    return touches_[s.touch];
}

// Only a negative answer for Stay is remembered. Enter asks about a different hook, so a new pair
// is examined in full.
bool ContactTracker::Listening(State& s, bool entered) {
    const uint64_t attached = Component::attachedCount();
    if (!entered && s.quietAt == attached && s.quietBodyA == s.pa->body &&
        s.quietBodyB == s.pb->body)
        return false;
    // A component stops listening only once its hook has run, never starts again: a quiet
    // pair stays quiet until a component is attached or a side moves to another body.
    if (Listens(*s.pa, entered) || Listens(*s.pb, entered)) {
        s.quietAt = 0;
        return true;
    }
    if (!entered) {
        s.quietAt = attached;
        s.quietBodyA = s.pa->body;
        s.quietBodyB = s.pb->body;
    }
    return false;
}

void ContactTracker::Collect() {
    // The first call makes this 1, so a new State, whose lastStep is 0, counts as not yet seen in
    // this step.
    ++step_;
    touches_.clear();
    raw_.clear();
    points_.clear();
    exits_.clear();
    btDispatcher* dispatcher = world_.dynamics().getDispatcher();
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        // The step left these records cold. Ask for them ahead, one link at a time, so the
        // misses overlap instead of coming one by one: each side's record eight manifolds
        // ahead, its collider's proxy four ahead (by then the record has arrived).
        auto ahead = [&](int k, bool proxy) {
            if (i + k >= manifolds) return;
            const btPersistentManifold* next = dispatcher->getManifoldByIndexInternal(i + k);
            for (const btCollisionObject* o : {next->getBody0(), next->getBody1()}) {
                auto* info = static_cast<const PhysicsObject*>(o->getUserPointer());
                if (!info) continue;
                if (proxy) {
                    __builtin_prefetch(info->single);
                } else {
                    __builtin_prefetch(info);
                }
            }
        };
        ahead(2 * kLookAhead, false);
        ahead(kLookAhead, true);
        const int count = m->getNumContacts();
        // Bullet can keep a manifold with no points while only the bounds overlap; such a pair is
        // not touching.
        if (count == 0) continue;
        auto* info0 = static_cast<const PhysicsObject*>(m->getBody0()->getUserPointer());
        auto* info1 = static_cast<const PhysicsObject*>(m->getBody1()->getUserPointer());
        if (!info0 || !info1) continue;
        const bool trigger = info0->trigger || info1->trigger;
        // Successive points often belong to the same two colliders; remembering them saves a hash
        // lookup per point.
        ColliderProxy* last0 = nullptr;
        ColliderProxy* last1 = nullptr;
        uint32_t touch = 0;
        bool swapped = false;
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // A trigger holds what its exact shape overlaps, not what merely comes near.
            if (trigger && pt.getDistance() > 0.0f) continue;
            // A body with one collider names it directly; otherwise the point's index tells which
            // collider was hit.
            ColliderProxy* c0 =
                info0->single ? info0->single : BulletWorld::ColliderOf(m->getBody0(), pt.m_index0);
            ColliderProxy* c1 =
                info1->single ? info1->single : BulletWorld::ColliderOf(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || !c0->collider || !c1->collider) continue;
            if (c0 != last0 || c1 != last1) {
                Touch& t = TouchFor(c0, c1, trigger, swapped);
                // Kept as an index, because a later TouchFor may reallocate touches_.
                touch = static_cast<uint32_t>(&t - touches_.data());
                last0 = c0;
                last1 = c1;
            }
            if (trigger || !touches_[touch].listens) continue;
            // Bullet's normal points from body 1 to body 0; ours from the other side to `a`.
            glm::vec3 normal = ToGlm(pt.m_normalWorldOnB);
            // Side `a` is c0 unless the pair was swapped; then the normal has to be turned to
            // point towards `a` again.
            if (swapped) normal = -normal;
            ContactPoint cp;
            cp.point = ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            cp.normal = normal;
            cp.separation = pt.getDistance();
            cp.thisCollider = touches_[touch].pa->collider;
            cp.otherCollider = touches_[touch].pb->collider;
            raw_.push_back({touch, cp, pt.getAppliedImpulse()});
        }
    }
    // Points grouped by pair, in order.
    std::vector<uint32_t>& counts = counts_;
    // A counting sort. Two touches with 2 and 3 points give 0, 2, 3, which sum up to 0, 2, 5: the
    // first range starts at 0 and the second at 2.
    counts.assign(touches_.size() + 1, 0);
    for (const RawPoint& r : raw_) ++counts[r.touch + 1];
    for (size_t t = 1; t < counts.size(); ++t) counts[t] += counts[t - 1];
    for (size_t t = 0; t < touches_.size(); ++t) {
        touches_[t].first = counts[t];
        touches_[t].count = counts[t + 1] - counts[t];
    }
    points_.resize(raw_.size());
    for (const RawPoint& r : raw_) {
        Touch& t = touches_[r.touch];
        // This moves the start offsets along, which is why first and count were copied into the
        // touches beforehand.
        points_[counts[r.touch]++] = r.point;
        // The normal points towards `a`, so the sum is the impulse on `a`; side `b` gets its
        // negative.
        t.impulseA += r.point.normal * r.impulse;
    }
    // Pairs not seen this step have ended.
    for (size_t i = 0; i < pairs_.size();) {
        State& s = pairs_[i].state;
        if (s.lastStep == step_) {
            ++i;
            continue;
        }
        exits_.push_back(
            {s.pa->collider, s.pb->collider, BodyOf(*s.pa), BodyOf(*s.pb), s.trigger, s.seq});
        // The counts are lowered before EraseAt, which overwrites or drops the entry that `s`
        // refers to.
        --s.pa->pairs;
        --s.pb->pairs;
        EraseAt(i);
    }
    // Erasing shuffles pairs_, so creation order has to be restored by sorting.
    std::sort(exits_.begin(), exits_.end(),
              [](const Ended& a, const Ended& b) { return a.seq < b.seq; });
}

void ContactTracker::Deliver() {
    const uint32_t removals = removals_;
    // Leaving first: a player who walks from one volume into the next ends inside the second.
    for (size_t i = 0; i < exits_.size(); ++i) {
        // Copied, since a handler that leads to Clear empties exits_ during the call.
        Ended e = exits_[i];
        DeliverEnded(e);
    }
    for (size_t i = 0; i < touches_.size(); ++i) {
        if (!touches_[i].listens) continue;
        // The index is searched only if Forget or Clear ran since delivery began. Keys are
        // compared by address alone, so this is done before pa and pb are followed.
        if (removals_ != removals && !Contains(touches_[i].key)) continue;
        DeliverTouch(touches_[i], removals);
    }
}

void ContactTracker::DeliverTouch(const Touch& t, uint32_t removals) {
    auto gone = [&] { return removals_ != removals && !Contains(t.key); };
    if (t.trigger) {
        int kind = t.entered ? TriggerEnter : TriggerStay;
        Collider* a = t.pa->collider;
        Collider* b = t.pb->collider;
        SendBoth(*t.pa->go, BodyOf(*t.pa), kind, b, nullptr);
        // The first side's handlers may have ended the pair; the second side then gets no Enter or
        // Stay for it.
        if (gone()) return;
        SendBoth(*t.pb->go, BodyOf(*t.pb), kind, a, nullptr);
        return;
    }
    int kind = t.entered ? CollisionEnter : CollisionStay;
    Collision& c = scratch_;
    c.collider = t.pb->collider;
    c.rigidbody = BodyOf(*t.pb);
    c.gameObject = t.pb->go;
    c.transform = t.pb->transform;
    c.contacts.assign(points_.begin() + t.first, points_.begin() + t.first + t.count);
    // Other side minus own: with `a` moving at 3 and `b` at rest, `a` is told -3 and `b` is told
    // 3.
    c.relativeVelocity = t.velocityB - t.velocityA;
    c.impulse = t.impulseA;
    SendBoth(*t.pa->go, BodyOf(*t.pa), kind, nullptr, &c);
    if (gone()) return;
    c.collider = t.pa->collider;
    c.rigidbody = BodyOf(*t.pa);
    c.gameObject = t.pa->go;
    c.transform = t.pa->transform;
    // Filled afresh from points_, then mirrored so that `b` sees itself as thisCollider, with
    // normals pointing towards it.
    c.contacts.assign(points_.begin() + t.first, points_.begin() + t.first + t.count);
    for (ContactPoint& p : c.contacts) {
        p.normal = -p.normal;
        std::swap(p.thisCollider, p.otherCollider);
    }
    c.relativeVelocity = t.velocityA - t.velocityB;
    c.impulse = -t.impulseA;
    SendBoth(*t.pb->go, BodyOf(*t.pb), kind, nullptr, &c);
}

void ContactTracker::Forget(const ColliderProxy& p, std::vector<Ended>* ended) {
    if (p.pairs == 0) return;
    // Only the entries added here are sorted; those already in `ended` keep their places.
    size_t first = ended ? ended->size() : 0;
    for (size_t i = 0; i < pairs_.size();) {
        const Key key = pairs_[i].key;
        State& s = pairs_[i].state;
        if (s.pa != &p && s.pb != &p) {
            ++i;
            continue;
        }
        // The key keeps the colliders even when a side has just been unlinked.
        if (ended)
            ended->push_back({const_cast<Collider*>(key.a), const_cast<Collider*>(key.b),
                              BodyOf(*s.pa), BodyOf(*s.pb), s.trigger, s.seq});
        --s.pa->pairs;
        --s.pb->pairs;
        EraseAt(i);
    }
    // Tells a delivery in progress to check its remaining touches against the index.
    ++removals_;
    if (ended)
        std::sort(ended->begin() + static_cast<std::ptrdiff_t>(first), ended->end(),
                  [](const Ended& a, const Ended& b) { return a.seq < b.seq; });
}

// Drops everything without sending Exit.
void ContactTracker::Clear() {
    pairs_.clear();
    slots_.clear();
    touches_.clear();
    exits_.clear();
    ++removals_;
}

// Uses no tracker state, so it also serves the pairs that Forget hands out. The velocities are
// those at delivery, and contacts and impulse stay empty.
void ContactTracker::DeliverEnded(const Ended& e) {
    if (!e.a || !e.b) return;
    if (e.trigger) {
        SendBoth(e.a->gameObject(), e.bodyA, TriggerExit, e.b, nullptr);
        SendBoth(e.b->gameObject(), e.bodyB, TriggerExit, e.a, nullptr);
        return;
    }
    glm::vec3 va = e.bodyA ? e.bodyA->velocity() : glm::vec3(0.0f);
    glm::vec3 vb = e.bodyB ? e.bodyB->velocity() : glm::vec3(0.0f);
    // A local report rather than scratch_, so an exit sent from inside another handler leaves that
    // handler's report intact.
    Collision c;
    c.collider = e.b;
    c.rigidbody = e.bodyB;
    c.gameObject = &e.b->gameObject();
    c.transform = &e.b->transform();
    c.relativeVelocity = vb - va;
    SendBoth(e.a->gameObject(), e.bodyA, CollisionExit, nullptr, &c);
    c.collider = e.a;
    c.rigidbody = e.bodyA;
    c.gameObject = &e.a->gameObject();
    c.transform = &e.a->transform();
    c.relativeVelocity = va - vb;
    SendBoth(e.b->gameObject(), e.bodyB, CollisionExit, nullptr, &c);
}
