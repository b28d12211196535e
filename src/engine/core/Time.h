#pragma once
// The frame's clocks, in seconds. Game time (time, deltaTime) is scaled by timeScale; a time
// scale of 0 stops it. The engine writes these at the start of each frame; components read them.
#include <cstdint>

class Time {
  public:
    static inline float deltaTime = 0.0f;          // scaled; equals fixedDeltaTime in FixedUpdate
    static inline float unscaledDeltaTime = 0.0f;  // real (or --fixed-dt) seconds of this frame
    static inline float smoothDeltaTime = 0.0f;    // deltaTime low-pass filtered
    static inline double time = 0.0;               // game seconds since start-up
    static inline double unscaledTime = 0.0;
    static inline double fixedTime = 0.0;  // game time of the last fixed step
    static inline double timeSinceLevelLoad = 0.0;
    static inline float timeScale = 1.0f;        // 0 pauses, 1 normal; writable by game code
    static inline float fixedDeltaTime = 0.02f;  // physics step; writable (bullet time scales it)
    static inline float maximumDeltaTime = 0.3333f;  // longest frame game time may advance
    static inline int64_t frameCount = 0;
    static inline bool inFixedTimeStep = false;
    // The audio mixer's clock in seconds; the audio module advances it, else it follows
    // unscaledTime.
    static inline double dspTime = 0.0;

    // Back to start-up values; used when a process runs several games (tests).
    static void Reset();
};
