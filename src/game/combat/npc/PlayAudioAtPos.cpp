/*
 * Plays a clip through an audio source borrowed from the object pool, or through the engine's
 * one-shot call when no pool, object, timer or source is to be had.
 */
#include "game/combat/npc/PlayAudioAtPos.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "game/combat/npc/TempAudioTimer.h"
#include "game/combat/npc/VexObjectPool.h"

AudioSource* PlayAudioAtPos::PlayClipAt(const AudioClipPtr& clip, const glm::vec3& pos, float vol,
                                        float blend, float pitch, float minDist, float maxDist) {
    if (!clip) return nullptr;
    VexObjectPool* pool = VexObjectPool::instance;
    GameObject* player =
        pool && !pool->objRegistry.empty() ? pool->SpawnPooledObj(0, pos, Quat::identity) : nullptr;
    TempAudioTimer* timer = player ? player->GetComponent<TempAudioTimer>() : nullptr;
    // The fallback carries only clip, position and volume; blend, pitch and distances are dropped.
    if (!timer || !timer->aSource) {
        AudioSource::PlayClipAtPoint(clip, pos, vol);
        return nullptr;
    }
    AudioSource& source = *timer->aSource;
    // A pooled source still holds its last sound's settings, so each is overwritten before Play.
    source.clip = clip;
    source.spatialBlend = blend;
    source.minDistance = minDist;
    source.maxDistance = maxDist;
    source.volume = vol;
    source.pitch = pitch;
    source.Play();
    timer->Restart();
    return &source;
}
