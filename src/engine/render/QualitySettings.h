#pragma once
// The three graphics presets the settings screen chooses between (0 low, 1 medium, 2 high).
// Level 0 suits the weakest phones: no sky gradient (the fog's colour instead, the fog ending at
// a short view), fewer particles. Every preset draws at the window's full resolution: on a
// software rasteriser or a small GPU a stretch onto the window costs what a smaller world saves.
struct QualityPreset {
    const char* name;
    bool shadows;           // sun shadow map
    int shadowMapSize;      // texels per side
    float shadowDistance;   // metres in front of the camera that receive shadows
    bool skyGradient;       // the sky's gradient behind the world; else the fog's flat colour
    int particleBudget;     // live particles across every system; emission beyond it is dropped
    float drawDistance;     // metres; objects wholly farther than this are not drawn
    bool perPixelLighting;  // sun light and fog per pixel (else per vertex: far less pixel work)
};

class QualitySettings {
  public:
    static constexpr int kLevels = 3;

    // Out-of-range levels are logged and ignored.
    static void SetQualityLevel(int level);
    static int GetQualityLevel() { return level_; }
    static const QualityPreset& current() { return Preset(level_); }
    static const QualityPreset& Preset(int level);  // level clamped to 0..2

  private:
    static inline int level_ = 0;  // a fresh install starts on low
};
