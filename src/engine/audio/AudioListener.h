#pragma once
// The ears of the game, normally on the main camera. Sounds are panned and attenuated relative
// to the most recently enabled listener; with none, relative to the world origin facing +Z.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

class AudioListener : public Component {
  public:
    // Master volume of every sound, 0..1 (the menus' global audio volume). Applied each frame.
    static inline float volume = 1.0f;
    // Holds every playing sound where it is until cleared; the mixer clock keeps running.
    static inline bool pause = false;

    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    static AudioListener* active();
    static Pose CurrentPose();

    ~AudioListener() override;
    void OnEnable() override;
    void OnDisable() override;
};
