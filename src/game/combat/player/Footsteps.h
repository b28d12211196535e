#pragma once
// Footstep sounds by the surface under the player. The walker writes the ground's tag into
// materialType each physics step; this plays one step sound per stride while the body moves on
// the ground, and lends the walker the landing sound for that surface.
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

class AudioSource;
class FPSRigidBodyWalker;

class Footsteps : public Component {
  public:
    std::string materialType;  // tag of the ground under the body ("Metal", "Wood", ...)
    bool onTerrain = false;    // the ground is the scene's terrain
    AudioClipPtr dirtLand, metalLand, woodLand, waterLand, stoneLand;
    std::vector<AudioClipPtr> dirtSteps, metalSteps, woodSteps, waterSteps, stoneSteps;
    float walkStride = 2.0f;               // metres between steps walking
    float sprintStride = 3.2f;             // metres between steps running
    float crouchStride = 1.4f;             // metres between steps crouched or prone
    float footstepVolume = 0.6f;           // 0..1
    AudioSource* source = nullptr;         // this object's source when left unset
    FPSRigidBodyWalker* walker = nullptr;  // found in the scene when left unset
    int stepsPlayed = 0;                   // for tests and the console

    // The landing sound for a ground tag ("Water", "Wood", "Metal", "Stone", else dirt).
    AudioClipPtr LandClipFor(std::string_view tag) const;
    const std::vector<AudioClipPtr>& StepsFor(std::string_view tag) const;

    void Start() override;
    void Update() override;

  private:
    float travelled_ = 0.0f;
    glm::vec3 last_{0.0f};
    bool haveLast_ = false;
    size_t next_ = 0;
};
