#include "game/combat/npc/PropSide.h"

#include "engine/core/GameObject.h"

#if __has_include("game/combat/props/AppleFall.h")
#include "game/combat/props/AppleFall.h"
#define BL_NPC_HAVE_APPLE_FALL 1
#endif
#if __has_include("game/combat/props/BreakableObject.h")
#include "game/combat/props/BreakableObject.h"
#define BL_NPC_HAVE_BREAKABLE 1
#endif
#if __has_include("game/combat/props/ExplosiveObject.h")
#include "game/combat/props/ExplosiveObject.h"
#define BL_NPC_HAVE_EXPLOSIVE 1
#endif
#if __has_include("game/combat/props/MineExplosion.h")
#include "game/combat/props/MineExplosion.h"
#define BL_NPC_HAVE_MINE 1
#endif

namespace {
// True when the prop took the damage (it has the part and the part has the call).
template <class T>
[[maybe_unused]] bool Hurt(T* part, float damage) {
    if constexpr (requires { part->ApplyDamage(damage); }) {
        if (!part) return false;
        part->ApplyDamage(damage);
        return true;
    } else {
        return false;
    }
}
}  // namespace

void PropSide::DamageProp(GameObject& prop, float damage) {
#ifdef BL_NPC_HAVE_APPLE_FALL
    Hurt(prop.GetComponent<AppleFall>(), damage);
#endif
#ifdef BL_NPC_HAVE_BREAKABLE
    if (Hurt(prop.GetComponent<BreakableObject>(), damage)) return;
#endif
#ifdef BL_NPC_HAVE_EXPLOSIVE
    if (Hurt(prop.GetComponent<ExplosiveObject>(), damage)) return;
#endif
#ifdef BL_NPC_HAVE_MINE
    if (Hurt(prop.GetComponent<MineExplosion>(), damage)) return;
#endif
    (void)prop, (void)damage;
}
