/*
 * Turns trigger contacts into water flags on the player's walker. Entering and staying run the
 * same Apply pass, which compares the surface height with the heights of the body and the eye and
 * rewrites the flags, so they follow the player up and down. Leaving clears them together.
 */
#include "game/combat/player/WaterZone.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/combat/player/FPSRigidBodyWalker.h"
#include "game/combat/player/PlayerContact.h"

float WaterZone::surfaceHeight() const {
    if (const Collider* c = GetComponent<Collider>()) return c->bounds().max().y;
    return transform().position().y;
}

void WaterZone::OnTriggerEnter(Collider& other) {
    if (FPSRigidBodyWalker* walker = PlayerContact::Walker(other)) {
        if (splashSound) AudioSource::PlayClipAtPoint(splashSound, walker->transform().position());
        Apply(*walker);
    }
}

void WaterZone::OnTriggerStay(Collider& other) {
    if (FPSRigidBodyWalker* walker = PlayerContact::Walker(other)) Apply(*walker);
}

void WaterZone::OnTriggerExit(Collider& other) {
    if (FPSRigidBodyWalker* walker = PlayerContact::Walker(other)) {
        walker->inWater = walker->swimming = walker->belowWater = walker->holdingBreath = false;
    }
}

void WaterZone::Apply(FPSRigidBodyWalker& w) {
    const float now = static_cast<float>(Time::time);
    const float surface = surfaceHeight();
    const float body = w.transform().position().y;
    const float eye = w.mainCamTransform ? w.mainCamTransform->position().y : w.eyePos.y;
    w.inWater = true;
    const bool swim = surface > body + swimHeight;
    // The start time is stamped only as the flag turns on, so this must run before the flag is
    // overwritten. With swimHeight 0.1, a surface at 2.0 and a body at 1.8 compare as 2.0 > 1.9:
    // swimming.
    if (swim && !w.swimming) w.swimStartTime = now;
    w.swimming = swim;
    const bool under = surface > eye;
    if (under && !w.belowWater) w.diveStartTime = now;
    w.belowWater = under;
    w.holdingBreath = under;
}
