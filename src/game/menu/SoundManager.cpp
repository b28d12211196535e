/*
 * Plays button sounds as one-shots, staying silent when the source or clip is unset.
 */
#include "game/menu/SoundManager.h"

void SoundManager::btnClickSound() {
    if (btnSoundSource && btnSoundClip) btnSoundSource->PlayOneShot(btnSoundClip, 1.0f);
}

void SoundManager::btnGOSound() {
    if (btnSoundSource && btnSoundClip2) btnSoundSource->PlayOneShot(btnSoundClip2, 1.0f);
}
