#pragma once
// The player's weapon root: the ordered weapon list (slot 0 is the empty hands) and which one is
// drawn. This first version draws the empty hands, or the slot given in firstWeapon when it is
// carried; switching, grenades, dropping and the demolition charge build on these fields.
#include <vector>

#include "engine/core/Component.h"

class GameObject;
class WeaponBehavior;

class PlayerWeapons : public Component {
  public:
    std::vector<GameObject*> weaponOrder;          // every weapon object, by slot
    std::vector<WeaponBehavior*> weaponBehaviors;  // every weapon component under the root
    int firstWeapon = 0;                           // slot drawn at start
    int backupWeapon = 1;                          // slot never dropped
    int maxWeapons = 10;                           // carried weapon capacity
    int currentWeapon = 0;                         // slot now drawn
    WeaponBehavior* CurrentWeaponBehaviorComponent = nullptr;  // the drawn weapon
    float switchTime = 0.0f;                                   // time of the last switch
    bool switching = false;                                    // a switch is under way
    bool pullGrenadeState = false;                             // an off-hand grenade is pulled
    bool grenadeThrownState = false;                           // the off-hand grenade was thrown
    bool offhandThrowActive = false;                           // an off-hand throw is running
    bool isC4Activiting = false;                               // a charge is being planted

    // Numbers the weapons (listing them from the children when the scene has not) and picks the
    // drawn one: firstWeapon when carried, else the empty hands.
    void Awake() override;
};
