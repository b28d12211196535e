#include "game/combat/player/DamageZone.h"

#include "engine/core/Time.h"
#include "game/combat/player/FPSPlayer.h"
#include "game/combat/player/PlayerContact.h"

void DamageZone::OnTriggerEnter(Collider& other) {
    if (PlayerContact::Player(other)) nextTime_ = -1.0f;
    OnTriggerStay(other);
}

void DamageZone::OnTriggerStay(Collider& other) {
    FPSPlayer* player = PlayerContact::Player(other);
    const float now = static_cast<float>(Time::time);
    if (!player || now < nextTime_) return;
    nextTime_ = now + delay;
    player->ApplyDamage(damage, nullptr, isMeleeAttack);
}
