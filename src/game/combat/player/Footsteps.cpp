/*
 * Adds up the walker's horizontal travel and, each time a stride is filled, plays the next clip
 * for the surface. Without a walker, Update does nothing.
 */
#include "game/combat/player/Footsteps.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/combat/player/FPSRigidBodyWalker.h"

AudioClipPtr Footsteps::LandClipFor(std::string_view tag) const {
    if (tag == "Water") return waterLand;
    if (tag == "Wood") return woodLand;
    if (tag == "Metal") return metalLand;
    if (tag == "Stone") return stoneLand;
    return dirtLand;
}

const std::vector<AudioClipPtr>& Footsteps::StepsFor(std::string_view tag) const {
    if (tag == "Water") return waterSteps;
    if (tag == "Wood") return woodSteps;
    if (tag == "Metal") return metalSteps;
    if (tag == "Stone") return stoneSteps;
    return dirtSteps;
}

void Footsteps::Start() {
    if (!source) source = GetComponent<AudioSource>();
    if (!walker) walker = scene().FindObjectOfType<FPSRigidBodyWalker>();
}

void Footsteps::Update() {
    if (!walker) return;
    const glm::vec3 at = walker->transform().position();
    glm::vec3 moved = at - last_;
    moved.y = 0.0f;
    last_ = at;
    // The first frame only records the position; otherwise the distance from the origin would
    // count as travel.
    if (!haveLast_) {
        haveLast_ = true;
        return;
    }
    const bool onGround = walker->grounded && !walker->climbing && !walker->swimming;
    if (!onGround || !walker->moving) {
        // Stopping or leaving the ground discards the partial stride, so the next step needs a
        // full one.
        travelled_ = 0.0f;
        return;
    }
    // A teleport is not a walk.
    const float d = glm::length(moved);
    if (d > 2.0f) return;
    travelled_ += d;
    const float stride = walker->canRun
                             ? sprintStride
                             : (walker->crouched || walker->prone ? crouchStride : walkStride);
    if (travelled_ < stride) return;
    // Excess is dropped: 2.1 m against a 2.0 m stride restarts at 0, not 0.1.
    travelled_ = 0.0f;
    const std::string_view tag = walker->inWater ? std::string_view("Water") : materialType;
    const auto& clips = StepsFor(tag);
    if (clips.empty()) return;
    // One counter serves all surfaces, and the modulo keeps it inside whichever list is in use.
    const AudioClipPtr& clip = clips[next_++ % clips.size()];
    if (source && clip) source->PlayOneShot(clip, footstepVolume);
    ++stepsPlayed;
}
