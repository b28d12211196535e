/*
 * Damage of any amount and collisions both lead to Fall, which plays the sound and hands the body
 * over to gravity.
 */
#include "game/combat/props/AppleFall.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

void AppleFall::Awake() {
    myTransform = &transform();
}

void AppleFall::ApplyDamage(float) {
    Fall();
}

void AppleFall::OnCollisionEnter(const Collision&) {
    Fall();
}

void AppleFall::Fall() {
    Rigidbody* body = GetComponent<Rigidbody>();
    // Gravity being on doubles as the "already fallen" mark, so later hits do not replay the
    // sound.
    if (!body || body->useGravity()) return;
    if (auto* sound = GetComponent<AudioSource>()) {
        sound->pitch = Random::Range(0.75f * Time::timeScale, Time::timeScale);
        sound->Play();
    }
    body->SetUseGravity(true);
    body->WakeUp();
}
