#include "game/combat/weapons/PlayerWeapons.h"

#include "engine/core/GameObject.h"
#include "game/combat/weapons/WeaponBehavior.h"

void PlayerWeapons::Awake() {
    weaponBehaviors = gameObject().GetComponentsInChildren<WeaponBehavior>(true);
    if (weaponOrder.empty())
        for (WeaponBehavior* w : weaponBehaviors) weaponOrder.push_back(&w->gameObject());
    for (size_t i = 0; i < weaponOrder.size(); ++i)
        if (auto* w = weaponOrder[i] ? weaponOrder[i]->GetComponent<WeaponBehavior>() : nullptr)
            w->weaponNumber = static_cast<int>(i);
    if (weaponOrder.empty()) return;
    int slot = firstWeapon;
    if (slot < 0 || slot >= static_cast<int>(weaponOrder.size())) slot = 0;
    WeaponBehavior* chosen =
        weaponOrder[slot] ? weaponOrder[slot]->GetComponent<WeaponBehavior>() : nullptr;
    if (slot != 0 && (!chosen || !chosen->haveWeapon)) {
        slot = 0;
        chosen = weaponOrder[0] ? weaponOrder[0]->GetComponent<WeaponBehavior>() : nullptr;
    }
    currentWeapon = slot;
    CurrentWeaponBehaviorComponent = chosen;
}
