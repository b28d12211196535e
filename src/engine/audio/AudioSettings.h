#pragma once
// The mixer's clock and rate, as the game reads them to schedule sounds.
class AudioSettings {
  public:
    // Seconds on the mixer clock, moving with every mix (Time::dspTime is its value at the
    // frame's audio step). Without a device it is Time::dspTime.
    static double dspTime();
    static int outputSampleRate();  // frames per second of the output; 0 without a device
};
