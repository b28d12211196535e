/*
 * Forwards hits to the player's own damage methods, whether they arrive as direct calls or as
 * messages; without a player they are dropped.
 */
#include "game/combat/player/LeanColliderDamage.h"

#include <any>
#include <array>

#include "engine/core/GameObject.h"
#include "game/combat/player/FPSPlayer.h"

void LeanColliderDamage::Awake() {
    if (!FPSPlayerComponent)
        FPSPlayerComponent = gameObject().GetComponentInParent<FPSPlayer>(true);
    // The two casts exclude each other because the argument holds one type, so a message is
    // applied at most once.
    Receive("ApplyDamage", [this](const MessageArg& arg) {
        if (const float* d = std::any_cast<float>(&arg)) ApplyDamage(*d);
        if (const auto* packed = std::any_cast<std::array<MessageArg, 3>>(&arg))
            if (FPSPlayerComponent) FPSPlayerComponent->ApplyDamagePacked(*packed);
    });
}

void LeanColliderDamage::ApplyDamage(float damage, Transform* attacker, bool isMeleeAttack) {
    if (FPSPlayerComponent) FPSPlayerComponent->ApplyDamage(damage, attacker, isMeleeAttack);
}
