/*
 * Routes damage to whichever prop component sits on the object. Hurt does the null test and the
 * call, and its result lets Apply stop at the first taker.
 */
#include "game/combat/props/PropDamage.h"

#include "engine/core/GameObject.h"
#include "game/combat/props/AppleFall.h"
#include "game/combat/props/BreakableObject.h"
#include "game/combat/props/ExplosiveObject.h"
#include "game/combat/props/MineExplosion.h"

namespace {
template <class T>
bool Hurt(T* part, float damage) {
    if (!part) return false;
    part->ApplyDamage(damage);
    return true;
}
}  // namespace

namespace PropDamage {
bool ApplyBreakable(GameObject& prop, float damage) {
    return Hurt(prop.GetComponent<BreakableObject>(), damage);
}

bool Apply(GameObject& prop, float damage, bool withFallingProp) {
    // Done first and kept in fell, so a falling prop is hurt even when another component then
    // takes the damage.
    const bool fell = withFallingProp && Hurt(prop.GetComponent<AppleFall>(), damage);
    if (ApplyBreakable(prop, damage)) return true;
    if (Hurt(prop.GetComponent<ExplosiveObject>(), damage)) return true;
    if (Hurt(prop.GetComponent<MineExplosion>(), damage)) return true;
    return fell;
}
}  // namespace PropDamage
