/*
 * Registers the console variables and the give command through which weapon state is read and
 * changed. Each callback looks up the scene's objects again when it runs, so registration needs no
 * scene and no pointer is kept across a scene change. Weapon variables read "none" without a
 * weapon, while the effect counts read 0 without effects.
 */
#include "game/combat/weapons/WeaponCommands.h"

#include <fmt/format.h>

#include <string>

#include "engine/core/Console.h"
#include "engine/core/SceneManager.h"
#include "game/combat/weapons/PlayerWeapons.h"
#include "game/combat/weapons/WeaponBehavior.h"
#include "game/combat/weapons/WeaponEffects.h"

namespace {
PlayerWeapons* Weapons() {
    return SceneManager::Get().FindObjectOfType<PlayerWeapons>();
}
// Null when there is no PlayerWeapons or its current weapon is null, so callers need only one
// check.
WeaponBehavior* Drawn() {
    PlayerWeapons* w = Weapons();
    return w ? w->CurrentWeaponBehaviorComponent : nullptr;
}

// The member pointer is captured by value, so one function serves both counters on whichever
// weapon is drawn at the time.
void CounterVar(const char* name, int WeaponBehavior::*field) {
    Console::Get().RegisterVar(
        name,
        [field] {
            const WeaponBehavior* w = Drawn();
            return w ? std::to_string(w->*field) : std::string("none");
        },
        [field](const std::string& value) {
            WeaponBehavior* w = Drawn();
            const auto n = Console::ParseInt(value);
            // Returning false leaves the counter alone: "-5", text that does not parse and a
            // missing weapon are refused, while 0 is accepted.
            if (!w || !n || *n < 0) return false;
            w->*field = *n;
            return true;
        });
}
}  // namespace

void RegisterWeaponCommands() {
    Console& c = Console::Get();
    c.RegisterVar("weapon.current", [] {
        const PlayerWeapons* w = Weapons();
        return w ? std::to_string(w->currentWeapon) : std::string("none");
    });
    c.RegisterVar("effects.marks", [] {
        const WeaponEffects* fx = WeaponEffects::Find();
        return std::to_string(fx ? fx->liveMarks() : 0);
    });
    c.RegisterVar("effects.tracers", [] {
        const WeaponEffects* fx = WeaponEffects::Find();
        return std::to_string(fx ? fx->liveTracers() : 0);
    });
    CounterVar("weapon.bulletsLeft", &WeaponBehavior::bulletsLeft);
    CounterVar("weapon.ammo", &WeaponBehavior::ammo);
    c.Register("give", "give ammo", "fills every weapon's magazine and reserve",
               [](const Console::Args& a) {
                   Console& con = Console::Get();
                   // The count is tested first, so a[0] is read only when there is an argument.
                   if (!Console::Count(a, 1) || a[0] != "ammo") return con.Usage("give");
                   PlayerWeapons* w = Weapons();
                   if (!w) return con.Print("give: no player weapons in the scene");
                   for (WeaponBehavior* b : w->weaponBehaviors) {
                       if (!b || b->unarmed) continue;
                       b->ammo = b->maxAmmo;
                       // A weapon without doReload keeps its bulletsLeft; only its ammo is filled.
                       if (b->doReload) b->bulletsLeft = b->bulletsPerClip;
                   }
                   const WeaponBehavior* d = w->CurrentWeaponBehaviorComponent;
                   con.Print(fmt::format("ammo given; weapon.bulletsLeft = {}, weapon.ammo = {}",
                                         d ? d->bulletsLeft : 0, d ? d->ammo : 0));
               });
}
