#pragma once
// Console names for the drawn weapon: vars weapon.current (slot), weapon.bulletsLeft and
// weapon.ammo (settable), and the command `give ammo` (every weapon's magazine and reserve full).
void RegisterWeaponCommands();
