/*
 * Decides which objects may touch and what friction and bounce a contact gets. The broadphase asks
 * needBroadphaseCollision about whole objects; pairs that pass and involve compound shapes are
 * then filtered part by part in ChildPairAllowed, and ContactAdded sets the material values on
 * contact points. The last two are reached through Bullet's global hooks, so InstallCallbacks has
 * to run before they take effect.
 */
#include "engine/physics/PairFilter.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsProxies.h"

namespace {

const PhysicsObject* InfoOf(const btBroadphaseProxy* proxy) {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object ? static_cast<const PhysicsObject*>(object->getUserPointer()) : nullptr;
}

// Two parts met inside a body of several colliders: their own layers and ignore settings.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    auto* a = static_cast<const ColliderProxy*>(s0->getUserPointer());
    auto* b = static_cast<const ColliderProxy*>(s1->getUserPointer());
    // Shapes without a proxy, or from different worlds, have no common settings to consult, so the
    // pair is let through.
    if (!a || !b || a->world != b->world) return true;
    // Row gives a layer's mask, in which bit n stands for layer n.
    if (((a->world->Row(a->layer) >> b->layer) & 1u) == 0) return false;
    return !BulletWorld::Ignores(*a->collider, *b->collider);
}

// Spells out the precedence of the rules, so it does not hang on the enum's numeric values.
int Rank(PhysicMaterialCombine c) {
    switch (c) {
        case PhysicMaterialCombine::Average:
            return 0;
        case PhysicMaterialCombine::Minimum:
            return 1;
        case PhysicMaterialCombine::Multiply:
            return 2;
        case PhysicMaterialCombine::Maximum:
            return 3;
    }
    return 0;
}

float Combine(float a, float b, PhysicMaterialCombine ca, PhysicMaterialCombine cb) {
    // The higher-ranked rule is applied to both values. Friction 0.2 with Average against 0.6 with
    // Maximum gives 0.6, where averaging would give 0.4.
    switch (Rank(ca) >= Rank(cb) ? ca : cb) {
        case PhysicMaterialCombine::Average:
            return (a + b) * 0.5f;
        case PhysicMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicMaterialCombine::Multiply:
            return a * b;
        case PhysicMaterialCombine::Maximum:
            return std::max(a, b);
    }
    return a;
}

// Overwrites the friction and restitution Bullet has already combined for the point. Bullet calls
// this hook just for objects flagged with CF_CUSTOM_MATERIAL_CALLBACK; other contacts keep
// Bullet's own values.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                  const btCollisionObjectWrapper* w1, int, int) {
    const ColliderProxy* a = BulletWorld::ColliderOf(w0);
    const ColliderProxy* b = BulletWorld::ColliderOf(w1);
    if (!a || !b) return true;
    const PhysicMaterial& ma = a->collider->material();
    const PhysicMaterial& mb = b->collider->material();
    // Friction is kept from going negative but may exceed 1, while bounce is held to 0..1 so that
    // a contact cannot add energy.
    cp.m_combinedFriction = std::max(0.0f, Combine(ma.dynamicFriction, mb.dynamicFriction,
                                                   ma.frictionCombine, mb.frictionCombine));
    cp.m_combinedRestitution = std::clamp(
        Combine(ma.bounciness, mb.bounciness, ma.bounceCombine, mb.bounceCombine), 0.0f, 1.0f);
    return true;
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const PhysicsObject* a = InfoOf(p0);
    const PhysicsObject* b = InfoOf(p1);
    // An object with no PhysicsObject attached never collides.
    if (!a || !b) return false;
    return Allowed(*a, *b);
}

bool PairFilter::Allowed(const PhysicsObject& a, const PhysicsObject& b) {
    if ((a.layers & b.collidesWith) == 0 || (b.layers & a.collidesWith) == 0) return false;
    // The null test matters: two objects without a body would otherwise compare equal and be
    // rejected as one body.
    if (a.body && a.body == b.body) return false;
    // A bodiless trigger against a kinematic body passes here, but against a bodiless wall it does
    // not.
    if (!a.dynamic && !b.dynamic && !((a.trigger || b.trigger) && (a.body || b.body))) return false;
    // Ignore lists name both sides, so a pair where either has none needs no look.
    if (a.ignoring && b.ignoring && a.single && b.single &&
        BulletWorld::Ignores(*a.single->collider, *b.single->collider))
        return false;
    // A pair where either side lacks a `single` gets here without its ignore lists being read;
    // ChildPairAllowed reads them per part.
    return true;
}

void PairFilter::InstallCallbacks() {
    // Bullet has separate algorithms for a compound against a plain shape and for two compounds,
    // each with its own hook.
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
    gContactAddedCallback = &ContactAdded;
}

float PairFilter::DefaultObjectFriction() {
    // With the default of 0.6 this is about 0.775, and 0.775 × 0.775 gives 0.6 again.
    return std::sqrt(PhysicMaterial{}.dynamicFriction);
}
