#pragma once
// The weapon templates, built from data/weapons.json:
//   "Weapon/<id>"              one per store gun and grenade: the weapon object (WeaponBehavior
//                              and its four sound sources) with its view model "Model" on the
//                              weapon layer 8 (MeshRenderer, Animator), "Muzzle" and
//                              "MuzzleFlash"
//   "Weapon/drop/<id>"         the gun thrown into the world when dropped (body, collider, model;
//                              tag "Usable"; gone after a minute)
//   "Weapon/GrenadeProjectile" the thrown grenade: body, ExplosiveObject and GrenadeObject
//   "Weapon/Camera"            the weapon camera (draws layer 8 over the world)
//   "Weapon/C4"                the charge in hand while planting
//   "Weapon/AmmoHud"           the two "Ammo : " readouts
// plus the explosives of PropTemplates.h, and the weapons' console names.
void RegisterWeaponTemplates();
