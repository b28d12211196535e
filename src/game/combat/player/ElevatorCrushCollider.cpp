/*
 * Hurts the player once per trigger entry, not continuously; other colliders have no effect.
 */
#include "game/combat/player/ElevatorCrushCollider.h"

#include "game/combat/player/FPSPlayer.h"
#include "game/combat/player/PlayerContact.h"

void ElevatorCrushCollider::OnTriggerEnter(Collider& other) {
    if (FPSPlayer* player = PlayerContact::Player(other)) player->ApplyDamage(damage);
}
