#include "game/combat/props/PropDamage.h"

#include "engine/core/GameObject.h"
#include "game/combat/props/ExplosiveObject.h"
#include "game/combat/props/MineExplosion.h"

#if __has_include("game/combat/props/AppleFall.h")
#include "game/combat/props/AppleFall.h"
#define BL_PROPS_HAVE_APPLE_FALL 1
#endif
#if __has_include("game/combat/props/BreakableObject.h")
#include "game/combat/props/BreakableObject.h"
#define BL_PROPS_HAVE_BREAKABLE 1
#endif

namespace {
template <class T>
bool Hurt(T* part, float damage) {
    if (!part) return false;
    part->ApplyDamage(damage);
    return true;
}
}  // namespace

namespace PropDamage {
bool ApplyBreakable([[maybe_unused]] GameObject& prop, [[maybe_unused]] float damage) {
#ifdef BL_PROPS_HAVE_BREAKABLE
    return Hurt(prop.GetComponent<BreakableObject>(), damage);
#else
    return false;
#endif
}

bool Apply(GameObject& prop, float damage, [[maybe_unused]] bool withFallingProp) {
    bool took = false;
#ifdef BL_PROPS_HAVE_APPLE_FALL
    if (withFallingProp) took = Hurt(prop.GetComponent<AppleFall>(), damage);
#endif
    if (ApplyBreakable(prop, damage)) return true;
    if (Hurt(prop.GetComponent<ExplosiveObject>(), damage)) return true;
    if (Hurt(prop.GetComponent<MineExplosion>(), damage)) return true;
    return took;
}
}  // namespace PropDamage
