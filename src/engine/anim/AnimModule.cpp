/*
 * Advances a scene's animators from the late frame hook, passing both the scaled and the unscaled
 * frame time to Animator::AdvanceAll; the module keeps no state.
 */
#include "engine/anim/AnimModule.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace {
class AnimModule final : public EngineModule {
  public:
    const char* name() const override { return "anim"; }
    void LateFrame(Scene& scene) override {
        Animator::AdvanceAll(scene, Time::deltaTime, Time::unscaledDeltaTime);
    }
};
}  // namespace

std::unique_ptr<EngineModule> CreateAnimModule(const EngineOptions&) {
    return std::make_unique<AnimModule>();
}
