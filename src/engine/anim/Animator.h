#pragma once
// Plays an AnimatorController on its object: holds this object's parameter values, the state
// playing, and a blend to the next one. The anim module advances every enabled Animator once
// per frame, after LateUpdate, by the frame's game time (or real time in UnscaledTime mode)
// times `speed`; a time scale or speed of 0 holds it still, transitions included.
//
// Order within one advance: both playing states move on, their events crossed on the way are
// sent, a finished blend completes, then the first transition that holds fires (any-state ones
// first, then those of the state playing, in the order they were added), and the poses run.
// During a blend, any-state transitions and those of the destination may interrupt it.
// Deactivating the object resets the Animator to the default state and parameter values when it
// is next activated, unless keepStateOnDisable; disabling only the component keeps them.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

enum class AnimatorUpdateMode {
    Normal,        // game time: Time::deltaTime
    UnscaledTime,  // real time: Time::unscaledDeltaTime (menus, pause screens)
};

struct AnimatorStateInfo {
    std::string_view name;        // empty when nothing plays; lives as long as the controller
    float normalizedTime = 0.0f;  // plays so far: the integer part counts finished loops
    float length = 0.0f;          // seconds of one play at the state's speed
    float speed = 1.0f;           // the state's own speed
    bool loop = false;
    bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

class Animator : public Component {
  public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    ~Animator() override;

    float speed = 1.0f;  // playback multiplier; below 0 counts as 0
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool keepStateOnDisable = false;

    // Starts the controller's default state with default parameter values.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // Unknown names and calls of the wrong type log once per controller and are ignored;
    // the getters then answer 0 / false.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;  // also reads a trigger
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // Jumps to a state at once (any blend is dropped) from normalizedTime of its first play.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    // Blends from what plays now to the state over seconds of animator time.
    void CrossFade(std::string_view stateName, float seconds, float normalizedTime = 0.0f);
    // Back to the default state and parameter values.
    void Rebind();

    // During a blend: the source state; GetNextStateInfo gives the destination.
    AnimatorStateInfo GetCurrentStateInfo() const;
    AnimatorStateInfo GetNextStateInfo() const;
    bool IsInTransition() const { return inTransition_; }

    // Moves the animator on by seconds before `speed` (the anim module calls this each frame).
    void Advance(float seconds);

    // Advances every enabled Animator of the scene; allocation-free once warmed up.
    static void AdvanceAll(const Scene& scene, float gameSeconds, float realSeconds);

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Slot {
        int state = -1;
        double time = 0.0;       // normalized, unwrapped: 2.25 = a quarter into the third play
        double eventFrom = 0.0;  // events after this time (exclusive) are still to come
    };
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;  // bools and triggers
    };
    enum class Access { Float, Int, Bool, Trigger, ReadBool };

    int Find(std::string_view name, Access access, const char* call) const;  // -1: ignore
    int FindStateFor(std::string_view name, const char* call) const;
    void Sync();
    void Enter(Slot& slot, int state, float normalizedTime);
    bool FireEvents(const Slot& slot, double from, uint32_t serial, bool wasLive);
    bool Holds(const AnimatorTransition& t, const Slot& source, double from) const;
    void ChooseTransition(Slot source, double from);
    void StartBlend(int state, float seconds, float offset);
    void Fire(const AnimatorTransition& t);
    void ApplyPoses();
    AnimatorStateInfo Info(const Slot& slot) const;
    static void Track(Animator* animator);
    static void Untrack(Animator* animator);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    Slot current_;
    Slot next_;
    bool inTransition_ = false;
    float blendElapsed_ = 0.0f;  // seconds of animator time
    float blendDuration_ = 0.0f;
    uint32_t serial_ = 0;  // bumped when the playing state is changed from outside an advance
    bool resetOnEnable_ = false;
    mutable bool reportedNoController_ = false;
    size_t registryIndex_ = static_cast<size_t>(-1);
};
