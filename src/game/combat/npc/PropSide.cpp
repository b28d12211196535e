#include "game/combat/npc/PropSide.h"

#include "game/combat/props/PropDamage.h"

void PropSide::DamageProp(GameObject& prop, float damage) {
    PropDamage::Apply(prop, damage);
}
