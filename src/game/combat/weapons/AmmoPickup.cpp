/*
 * Gives reserve rounds to a gun the player carries, either on the pickup message or when Update
 * finds him close enough. Both ways end in PickUpItem, which asks GunToFill for a gun and consumes
 * the item only if there is one.
 */
#include "game/combat/weapons/AmmoPickup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/combat/player/FPSPlayer.h"
#include "game/combat/player/PickupMessage.h"
#include "game/combat/weapons/PlayerWeapons.h"
#include "game/combat/weapons/WeaponBehavior.h"

void AmmoPickup::Awake() {
    PickupMessage::Listen(*this, [this](GameObject& user) { PickUpItem(user); });
}

void AmmoPickup::Start() {
    player_ = scene().FindObjectOfType<FPSPlayer>();
}

void AmmoPickup::Update() {
    if (!takeOnTouch || !player_ || player_->dead()) return;
    // The player's object stands at the middle of his capsule: about a metre above his feet.
    const glm::vec3 off = transform().position() - player_->transform().position();
    // Height is tested apart from level distance: from 1.6 m below the player's origin to 0.5 m
    // above it, so items on another floor are not taken.
    if (glm::length(glm::vec2(off.x, off.z)) > touchReach || off.y > 0.5f || off.y < -1.6f) return;
    PickUpItem(player_->gameObject());
}

int AmmoPickup::RoundsFor(const WeaponBehavior* gun, int magazines) {
    if (!gun || gun->unarmed || !gun->doReload || gun->nonReloadWeapon) return 0;
    const int room = gun->maxAmmo - gun->ammo;
    // Two magazines of 30 offer 60 rounds, but a gun at 170 of 200 takes 30. Raising a negative
    // room to 0 keeps the clamp's bounds in order when ammo exceeds maxAmmo.
    return std::clamp(magazines * gun->bulletsPerClip, 0, std::max(room, 0));
}

WeaponBehavior* AmmoPickup::GunToFill(const FPSPlayer& player, int magazines) {
    const auto* weapons = dynamic_cast<const PlayerWeapons*>(player.PlayerWeaponsComponent);
    if (!weapons) return nullptr;
    if (RoundsFor(weapons->CurrentWeaponBehaviorComponent, magazines) > 0)
        return weapons->CurrentWeaponBehaviorComponent;
    // The gun in hand had no room, so the first owned gun in weaponOrder that can take rounds gets
    // them.
    for (const GameObject* slot : weapons->weaponOrder) {
        WeaponBehavior* gun = slot ? slot->GetComponent<WeaponBehavior>() : nullptr;
        if (gun && gun->haveWeapon && RoundsFor(gun, magazines) > 0) return gun;
    }
    return nullptr;
}

void AmmoPickup::PickUpItem(GameObject& user) {
    FPSPlayer* player = user.GetComponent<FPSPlayer>();
    if (!player || player->dead()) return;
    WeaponBehavior* gun = GunToFill(*player, magazines);
    if (!gun) return;
    // GunToFill has already checked that this adds at least one round.
    gun->ammo += RoundsFor(gun, magazines);
    PickupMessage::Consume(*this, pickupSound, removeOnUse);
}
