/*
 * Damages each receiver on the prop with a negative rank and, of the others, only the one ranked
 * lowest.
 */
#include "game/combat/npc/PropSide.h"

#include "engine/core/GameObject.h"
#include "game/combat/common/DamageReceiver.h"

void PropSide::DamageProp(GameObject& prop, float damage) {
    DamageReceiver* first = nullptr;
    for (DamageReceiver* r : prop.GetComponents<DamageReceiver>()) {
        if (r->damageRank() < 0) {
            // Ranks -1, 2, 1, 1 damage the first and third: on a tie the earlier receiver stays
            // chosen.
            r->ApplyDamage(damage);
        } else if (!first || r->damageRank() < first->damageRank()) {
            first = r;
        }
    }
    if (first) first->ApplyDamage(damage);
}
