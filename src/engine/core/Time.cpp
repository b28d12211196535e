/*
 * Assigns every clock and setting again; these values must match the initialisers in the header.
 */
#include "engine/core/Time.h"

void Time::Reset() {
    deltaTime = unscaledDeltaTime = smoothDeltaTime = 0.0f;
    time = unscaledTime = fixedTime = timeSinceLevelLoad = 0.0;
    timeScale = 1.0f;
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 0.3333f;
    frameCount = 0;
    inFixedTimeStep = false;
    dspTime = 0.0;
}
