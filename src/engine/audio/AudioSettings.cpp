/*
 * Gives the game the mixer's live clock, or Time::dspTime when no device is open.
 */
#include "engine/audio/AudioSettings.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Time.h"

double AudioSettings::dspTime() {
    return AudioDevice::isOpen() ? AudioDevice::dspTime() : Time::dspTime;
}

int AudioSettings::outputSampleRate() {
    return AudioDevice::rate();
}
