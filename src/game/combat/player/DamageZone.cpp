/*
 * Deals timed damage to the player or a soldier touching the trigger. Each contact is tested
 * against one shared next-hit time, which moves on only when a hit lands, so a collider without a
 * matching damage component costs nobody a turn.
 */
#include "game/combat/player/DamageZone.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/combat/npc/CharacterDamage.h"
#include "game/combat/player/CameraControl.h"
#include "game/combat/player/FPSPlayer.h"
#include "game/combat/player/PlayerContact.h"

namespace {
constexpr int kNpcLayer = 13;
}

void DamageZone::Start() {
    // A player set beforehand is kept. If none is found here either, each contact looks him up
    // from the collider.
    if (FPSPlayerComponent) return;
    if (auto* cam = SceneManager::Get().FindObjectOfType<CameraControl>(); cam && cam->playerObj)
        FPSPlayerComponent = cam->playerObj->GetComponent<FPSPlayer>();
}

void DamageZone::OnTriggerStay(Collider& other) {
    const float now = static_cast<float>(Time::time);
    GameObject& go = other.gameObject();
    if (damageTime < now && go.CompareTag("Player"))
        if (FPSPlayer* player =
                FPSPlayerComponent ? FPSPlayerComponent : PlayerContact::Player(other)) {
            player->ApplyDamage(damage, nullptr, false);
            // With the default delay, a hit at 10 s blocks further ones until the clock is past
            // 11.75 s.
            damageTime = now + delay;
        }
    if (damageTime < now && go.layer() == kNpcLayer)
        // A soldier's colliders are his body parts; his hit points sit on his root.
        if (auto* npc = go.GetComponentInParent<CharacterDamage>()) {
            npc->ApplyDamage(damage, glm::vec3(0.0f), transform().position(), nullptr, false, false,
                             nullptr, 0.0f);
            damageTime = now + delay;
        }
}
