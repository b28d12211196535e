/*
 * Hands the damage to the player whose body capsule enters; other colliders do nothing.
 */
#include "game/combat/player/InstantDeathCollider.h"

#include "game/combat/player/FPSPlayer.h"
#include "game/combat/player/PlayerContact.h"

void InstantDeathCollider::OnTriggerEnter(Collider& other) {
    if (FPSPlayer* player = PlayerContact::Player(other)) player->ApplyDamage(damage);
}
