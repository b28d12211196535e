/*
 * Plays the planted charge's sounds and sets off its explosive by polling GlobalConstant each
 * frame. C4DestroyTime, which GamePlay counts down, drives the sound changes, while C4Exlosion is
 * a signal that Update clears as it takes it.
 */
#include "game/mission/C4controller.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/combat/props/ExplosiveObject.h"
#include "game/mission/CameraShake.h"
#include "game/state/GlobalConstant.h"

void C4controller::Awake() {
    if (!ExplosiveObjectComponent) ExplosiveObjectComponent = GetComponent<ExplosiveObject>();
}

void C4controller::Start() {
    IgnorePlayerBody();
    if (source && source->clip && !source->isPlaying()) source->Play();
}

void C4controller::IgnorePlayerBody() {
    GameObject* player = scene().FindWithTag("Player");
    if (!player) return;
    const std::vector<Collider*> body = player->GetComponentsInChildren<Collider>(true);
    // Collisions are ignored per pair, so each collider of the charge is matched with each of the
    // player's: 2 against 10 makes 20 calls.
    for (Collider* mine : gameObject().GetComponentsInChildren<Collider>(true))
        for (Collider* theirs : body) Physics::IgnoreCollision(*mine, *theirs);
}

void C4controller::Update() {
    if (!audioChange && GlobalConstant::C4DestroyTime <= kWarningAt) {
        audioChange = true;
        if (source) {
            source->clip = clip2;
            source->Play();
        }
    }
    if (GlobalConstant::C4DestroyTime <= kSilentAt && source) source->volume = 0.0f;
    if (GlobalConstant::C4Exlosion) {
        GlobalConstant::C4Exlosion = false;
        Explode();
    }
}

void C4controller::Explode() {
    if (exploded_) return;
    exploded_ = true;
    // The damage is one above the current hit points, so a charge with 50 left is hit with 51.
    if (ExplosiveObjectComponent)
        ExplosiveObjectComponent->ApplyDamage(ExplosiveObjectComponent->hitPoints + 1.0f);
    GameObject* camera = scene().FindWithTag("MainCamera");
    if (!camera) return;
    CameraShake* shake = camera->GetComponent<CameraShake>();
    if (!shake) shake = &camera->AddComponent<CameraShake>();
    // A camera in mid-shake is off its rest position, so the position is recorded only when no
    // shake is running.
    if (!shake->shaking()) originalPos = camera->transform().localPosition();
    shake->Shake(shakeDuration, shakeAmount, decreaseFactor);
}
