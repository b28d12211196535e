#pragma once
// The planted charge. It ticks while the countdown runs, changes to its warning sound once at
// 6 s left, falls silent at 1 s, and on the controller's detonation signal
// (GlobalConstant::C4Exlosion) overloads its own explosive, which then blows up with all its
// effects (falloff damage with line of sight, push on bodies, sound, particles), and shakes the
// player's camera for shakeDuration seconds.
//
// The charge is dropped from above the player's head, so it never collides with the player's
// own body on the way down.
#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

class AudioSource;
class ExplosiveObject;

class C4controller : public Component {
  public:
    ExplosiveObject* ExplosiveObjectComponent = nullptr;  // on this object, found when created
    AudioSource* source = nullptr;  // ticking; the scene gives it its first clip
    AudioClipPtr clip2;             // warning, from 6 s left
    bool audioChange = false;       // the switch to clip2 has been made
    float shakeDuration = 0.6f;     // s of camera shake at the blast
    float shakeAmount = 0.7f;       // largest camera offset, m
    float decreaseFactor = 1.0f;    // shake seconds used per game second
    glm::vec3 originalPos{0.0f};    // camera local position the shake returns to

    static constexpr float kWarningAt = 6.0f;  // s left on the countdown
    static constexpr float kSilentAt = 1.0f;   // s left

    void Awake() override;
    void Start() override;
    void Update() override;

    bool exploded() const { return exploded_; }

  private:
    void Explode();
    void IgnorePlayerBody();

    bool exploded_ = false;
};
