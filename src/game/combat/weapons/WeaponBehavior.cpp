#include "game/combat/weapons/WeaponBehavior.h"

void WeaponBehavior::CancelWeaponPull(bool) {}

bool WeaponBehavior::CheckForReload() {
    return false;
}
