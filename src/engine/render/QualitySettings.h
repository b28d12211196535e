#pragma once
// The three graphics presets the settings screen chooses between (0 low, 1 medium, 2 high).
// Level 0 suits the weakest phones: a smaller render target, fewer particles, a short view.
struct QualityPreset {
    const char* name;
    bool shadows;           // sun shadow map
    int shadowMapSize;      // texels per side
    float shadowDistance;   // metres in front of the camera that receive shadows
    float resolutionScale;  // world drawn at this fraction of the window size, then stretched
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
