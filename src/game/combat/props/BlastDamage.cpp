/*
 * Resolves an explosion in two phases. Apply first gathers the colliders in range, drops the
 * source's own and the unseen ones, works out a damage for each and sorts the receivers into lists
 * by layer. Only then does it deal the damage and push the bodies, so the lists are complete
 * before any receiver reacts. The lists also merge duplicates, since one character or body can own
 * several of the colliders found.
 */
#include "game/combat/props/BlastDamage.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/common/PlayerVitals.h"
#include "game/combat/npc/AI.h"
#include "game/combat/npc/CharacterDamage.h"
#include "game/combat/npc/LocationDamage.h"
#include "game/combat/props/PropDamage.h"

namespace {
constexpr float kInsideEpsilon = 1e-4f;  // m: the centre counts as inside the collider

bool Within(const Transform* t, const GameObject* root) {
    for (; t; t = t->parent())
        if (&t->gameObject() == root) return true;
    return false;
}

// A hit-location part names its owner through its AI; other colliders, and parts with no AI set,
// fall back to a search up the parents. Null when neither finds one.
CharacterDamage* NpcOf(Collider& c) {
    if (auto* part = c.GetComponent<LocationDamage>())
        if (part->AIComponent) return part->AIComponent->GetComponent<CharacterDamage>();
    return c.gameObject().GetComponentInParent<CharacterDamage>();
}

template <typename T>
struct Hit {
    T* receiver;
    float damage;
};
// Merges hits on one receiver into a single entry with the highest damage: parts at 60 and 90
// leave 90, not 150. A null receiver is dropped, so callers can pass a failed lookup straight in.
template <typename T>
void Keep(std::vector<Hit<T>>& hits, T* receiver, float damage) {
    if (!receiver) return;
    for (Hit<T>& h : hits)
        if (h.receiver == receiver) {
            h.damage = std::max(h.damage, damage);
            return;
        }
    hits.push_back({receiver, damage});
}
}  // namespace

namespace BlastDamage {
bool Sees(PhysicsWorld& world, const glm::vec3& centre, Collider& target, float maxDistance,
          uint32_t mask, const GameObject* self) {
    if (Vec3::Distance(target.ClosestPoint(centre), centre) <= kInsideEpsilon) return true;
    const glm::vec3 aim = target.bounds().center - centre;
    thread_local std::vector<RaycastHit> hits;
    world.RaycastAll(centre, aim, hits, maxDistance, mask, QueryTriggerInteraction::Ignore);
    for (const RaycastHit& hit : hits) {
        // The source's own colliders are stepped over; the first other hit decides the answer,
        // which relies on the hits being ordered by distance.
        if (self && hit.collider && Within(&hit.collider->transform(), self)) continue;
        return hit.collider == &target;
    }
    return false;
}

glm::vec3 CentreOf(GameObject& source) {
    for (Collider* c : source.GetComponents<Collider>())
        if (c->enabled() && !c->isTrigger()) return c->bounds().center;
    return source.transform().position();
}

BlastResult Apply(Scene& scene, const Blast& blast) {
    BlastResult result;
    PhysicsWorld* world = PhysicsWorld::Of(scene);
    if (!world) return result;
    std::vector<Collider*> found;
    world->OverlapSphere(blast.centre, blast.searchRadius, found, blast.blastMask,
                         QueryTriggerInteraction::Ignore);

    std::vector<Hit<PlayerVitals>> players;
    std::vector<Hit<CharacterDamage>> npcs;
    std::vector<Hit<GameObject>> props;
    std::vector<Rigidbody*> bodies;
    for (Collider* c : found) {
        if (!c || (blast.self && Within(&c->transform(), blast.self))) continue;
        if (!Sees(*world, blast.centre, *c, blast.sightLength, blast.sightMask, blast.self))
            continue;
        float damage = blast.damage;
        if (blast.falloffRadius > 0.0f) {
            // Distance runs to the middle of the collider's bounds, not its nearest point. With
            // damage 200 and radius 7, a middle 3.5 m away takes 200 × 0.5 = 100, and one at 7 m
            // or beyond gets 0 and is skipped below even if its edge is in range.
            const float d = Vec3::Distance(blast.centre, c->bounds().center);
            damage *= Mathf::Clamp01(1.0f - d / blast.falloffRadius);
        }
        // Less than one hit point neither hurts nor pushes.
        if (damage < 1.0f) continue;
        // The layer only selects who is hurt; a collider on another layer still has its body
        // pushed below.
        switch (c->gameObject().layer()) {
            case kPlayerLayer:
                Keep(players, c->gameObject().GetComponentInParent<PlayerVitals>(), damage);
                break;
            case kNpcLayer:
                Keep(npcs, NpcOf(*c), damage);
                break;
            case kPropLayer:
                Keep(props, &c->gameObject(), damage);
                break;
            default:
                break;
        }
        if (Rigidbody* body = c->attachedRigidbody();
            body && std::find(bodies.begin(), bodies.end(), body) == bodies.end())
            bodies.push_back(body);
    }

    // Each receiver once, at the damage of its nearest seen part: a body of seven colliders is
    // not hurt seven times.
    for (auto& h : players) h.receiver->ApplyDamage(h.damage, nullptr, false);
    for (auto& h : npcs)
        h.receiver->ApplyDamage(h.damage, glm::vec3(0.0f), blast.centre, blast.attacker, false,
                                true, nullptr, 0.0f);
    int propsDamaged = 0;
    // A prop counts as a receiver only when PropDamage reports that it took the damage.
    for (auto& h : props) propsDamaged += PropDamage::Apply(*h.receiver, h.damage) ? 1 : 0;
    result.receivers = static_cast<int>(players.size() + npcs.size()) + propsDamaged;
    // Pushed after the damage, so a body the blast has just killed flies as a ragdoll.
    for (Rigidbody* body : bodies) {
        // Scaling by mass cancels the mass in the impulse, so light and heavy bodies gain the same
        // speed: at force 15, a 2 kg body gets up to 30 N·s, which is 15 m/s.
        body->AddExplosionForce(blast.blastForce * body->mass(), blast.centre, blast.pushRadius,
                                3.0f, ForceMode::Impulse);
        ++result.pushed;
    }
    return result;
}
}  // namespace BlastDamage
