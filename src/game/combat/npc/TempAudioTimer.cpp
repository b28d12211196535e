/*
 * Waits out the length of the source's clip, then deactivates the object. Restart cancels a
 * pending wait first, so an earlier sound's timer cannot cut off a later one.
 */
#include "game/combat/npc/TempAudioTimer.h"

#include "engine/audio/AudioSource.h"

void TempAudioTimer::Awake() {
    if (!aSource) aSource = GetComponent<AudioSource>();
    if (!obj) obj = &gameObject();
}

Sequence TempAudioTimer::DeactivateTimer() {
    // Without a source or a clip the wait is 0 seconds.
    const float seconds = aSource && aSource->clip ? aSource->clip->length() : 0.0f;
    co_await WaitForSeconds{seconds};
    if (obj) obj->SetActive(false);
}

void TempAudioTimer::Restart() {
    StopCoroutine("DeactivateTimer");
    StartCoroutine("DeactivateTimer", DeactivateTimer());
}
