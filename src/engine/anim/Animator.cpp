/*
 * Plays the states of a controller for one object and keeps the process-wide list through which a
 * scene's Animators are advanced. Parameter names resolve to controller indices, and values_ runs
 * parallel to the controller's parameter list, so Sync has to run before an index is written
 * through. Advance moves the slots current_ and next_ on, sends events, picks a transition and
 * runs the poses, in that order. Outside changes to what plays bump serial_, and an advance that
 * sees it move while sending events stops there.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace {
// Equals the initial value of registryIndex_, so a new Animator counts as not listed.
constexpr size_t kUntracked = static_cast<size_t>(-1);
// A frame hitch on a very short looping state sends each event at most this many times.
constexpr double kMaxEventRepeatsPerAdvance = 8.0;

// Every enabled Animator of the process. The module walks it once per scene and frame; an
// Animator leaving mid-walk (an event receiver disabling it) leaves a hole, closed afterwards.
struct Registry {
    std::vector<Animator*> live;
    // A depth rather than a flag, since an event receiver may start a walk inside another; only
    // the outermost one closes holes.
    int walking = 0;
    bool holes = false;
};
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// Just below t, so that events placed exactly where a state starts are still to come.
double JustBefore(double t) {
    return std::nextafter(t, -std::numeric_limits<double>::infinity());
}

// At 2.25 plays a looping state gives 0.25, while one that plays once gives 1.
float PoseTime(const AnimatorState& s, double time) {
    if (s.loop()) return static_cast<float>(time - std::floor(time));
    return static_cast<float>(std::min(time, 1.0));
}
}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    SetController(std::move(controller));
}

Animator::~Animator() {
    Untrack(this);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    Rebind();
}

void Animator::Rebind() {
    // Bumped even when called from an event receiver, which makes the advance in progress stop
    // instead of going on with the old slots.
    ++serial_;
    inTransition_ = false;
    blendElapsed_ = blendDuration_ = 0.0f;
    current_ = next_ = Slot{};
    // Emptying the list is what restores the defaults: Sync fills in only entries that are
    // missing.
    values_.clear();
    if (!controller_) return;
    values_.reserve(controller_->parameters().size());
    Sync();
}

// Catches up with parameters and states added to the controller after it was assigned.
void Animator::Sync() {
    // Entries are only appended, so values already set survive and index i keeps matching
    // parameter i.
    const std::vector<AnimatorParameter>& params = controller_->parameters();
    while (values_.size() < params.size()) {
        const AnimatorParameter& p = params[values_.size()];
        Value v;
        v.f = p.defaultValue;
        // Halves round away from zero: a default of 2.5 becomes 3.
        v.i = static_cast<int>(std::lround(p.defaultValue));
        v.b = p.type == AnimatorParameterType::Bool && p.defaultValue != 0.0f;
        values_.push_back(v);
    }
    // A negative state means nothing has been entered yet, for instance because the controller had
    // no states when assigned. Without this test each setter call would restart the default state.
    if (current_.state < 0 && controller_->stateCount() > 0)
        Enter(current_, controller_->defaultState(), 0.0f);
}

// Turns a name into an index if the parameter's type suits the call; an unknown name and a wrong
// type both give -1. The index can lie beyond values_ when the parameter was added after the last
// Sync, so callers either Sync first or check the size.
int Animator::Find(std::string_view name, Access access, const char* call) const {
    if (!controller_) {
        // This flag sits on the Animator because there is no controller to remember the report.
        if (!reportedNoController_) {
            reportedNoController_ = true;
            Log::Error("Animator on '{}' has no controller; {}(\"{}\") ignored (reported once)",
                       gameObject().name(), call, name);
        }
        return -1;
    }
    const int index = controller_->FindParameter(name);
    if (index < 0) {
        if (controller_->FirstReport('p', name))
            Log::Error(
                "Animator on '{}': controller '{}' has no parameter '{}'; {} ignored "
                "(reported once)",
                gameObject().name(), controller_->name(), name, call);
        return -1;
    }
    const AnimatorParameterType type = controller_->parameters()[static_cast<size_t>(index)].type;
    bool fits = false;
    switch (access) {
        case Access::Float:
            fits = type == AnimatorParameterType::Float;
            break;
        case Access::Int:
            fits = type == AnimatorParameterType::Int;
            break;
        case Access::Bool:
            fits = type == AnimatorParameterType::Bool;
            break;
        case Access::Trigger:
            fits = type == AnimatorParameterType::Trigger;
            break;
        // Triggers share the field b with bools, so one getter can read both.
        case Access::ReadBool:
            fits = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
            break;
    }
    if (!fits) {
        if (controller_->FirstReport('t', name))
            Log::Error(
                "Animator on '{}': parameter '{}' of controller '{}' is a {} parameter; "
                "{} ignored (reported once)",
                gameObject().name(), name, controller_->name(), ToString(type), call);
        return -1;
    }
    return index;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (const int i = Find(name, Access::Float, "SetFloat"); i >= 0) {
        // Makes room for a parameter that Find knows but values_ does not hold yet.
        Sync();
        values_[static_cast<size_t>(i)].f = value;
    }
}

float Animator::GetFloat(std::string_view name) const {
    const int i = Find(name, Access::Float, "GetFloat");
    if (i < 0) return 0.0f;
    // A const getter cannot call Sync, so it answers with the value Sync would store.
    if (static_cast<size_t>(i) >= values_.size())
        return controller_->parameters()[static_cast<size_t>(i)].defaultValue;
    return values_[static_cast<size_t>(i)].f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (const int i = Find(name, Access::Int, "SetInteger"); i >= 0) {
        Sync();
        values_[static_cast<size_t>(i)].i = value;
    }
}

int Animator::GetInteger(std::string_view name) const {
    const int i = Find(name, Access::Int, "GetInteger");
    if (i < 0) return 0;
    if (static_cast<size_t>(i) >= values_.size())
        return static_cast<int>(
            std::lround(controller_->parameters()[static_cast<size_t>(i)].defaultValue));
    return values_[static_cast<size_t>(i)].i;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (const int i = Find(name, Access::Bool, "SetBool"); i >= 0) {
        Sync();
        values_[static_cast<size_t>(i)].b = value;
    }
}

bool Animator::GetBool(std::string_view name) const {
    const int i = Find(name, Access::ReadBool, "GetBool");
    if (i < 0) return false;
    if (static_cast<size_t>(i) >= values_.size()) {
        const AnimatorParameter& p = controller_->parameters()[static_cast<size_t>(i)];
        return p.type == AnimatorParameterType::Bool && p.defaultValue != 0.0f;
    }
    return values_[static_cast<size_t>(i)].b;
}

// The trigger stays set until a transition testing it fires, ResetTrigger clears it or a Rebind
// drops it. Setting it twice before that counts once.
void Animator::SetTrigger(std::string_view name) {
    if (const int i = Find(name, Access::Trigger, "SetTrigger"); i >= 0) {
        Sync();
        values_[static_cast<size_t>(i)].b = true;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (const int i = Find(name, Access::Trigger, "ResetTrigger"); i >= 0) {
        Sync();
        values_[static_cast<size_t>(i)].b = false;
    }
}

int Animator::FindStateFor(std::string_view name, const char* call) const {
    if (!controller_) {
        if (!reportedNoController_) {
            reportedNoController_ = true;
            Log::Error("Animator on '{}' has no controller; {}(\"{}\") ignored (reported once)",
                       gameObject().name(), call, name);
        }
        return -1;
    }
    const int index = controller_->FindState(name);
    if (index < 0 && controller_->FirstReport('s', name))
        Log::Error(
            "Animator on '{}': controller '{}' has no state '{}'; {} ignored (reported "
            "once)",
            gameObject().name(), controller_->name(), name, call);
    return index;
}

void Animator::Enter(Slot& slot, int state, float normalizedTime) {
    // Negated so that NaN fails too; negative and infinite starts also become 0. A start above 1
    // is kept: 1.5 begins halfway through the second play.
    if (!(normalizedTime >= 0.0f) || !std::isfinite(normalizedTime)) normalizedTime = 0.0f;
    slot.state = state;
    slot.time = normalizedTime;
    slot.eventFrom = JustBefore(normalizedTime);
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    const int state = FindStateFor(stateName, "Play");
    if (state < 0) return;
    Sync();
    inTransition_ = false;
    Enter(current_, state, normalizedTime);
    // When an event receiver calls Play, this ends the running advance: no further events,
    // transitions or poses until the next one.
    ++serial_;
}

void Animator::CrossFade(std::string_view stateName, float seconds, float normalizedTime) {
    const int state = FindStateFor(stateName, "CrossFade");
    if (state < 0) return;
    // Gives the blend a source if nothing has been entered yet; with current_ still at -1, Advance
    // would return early and the blend would never move.
    Sync();
    StartBlend(state, seconds, normalizedTime);
    ++serial_;
}

// With a 0.4 s blend interrupted at 0.2 s or later, the old destination becomes the new source,
// keeping its time; at 0.1 s the old source stays and the old destination is dropped.
void Animator::StartBlend(int state, float seconds, float offset) {
    // An interrupted blend continues from whichever side shows more.
    if (inTransition_ && blendElapsed_ * 2.0f >= blendDuration_) current_ = next_;
    // Zero, negative and NaN durations switch at once. This keeps blendDuration_ above 0 whenever
    // inTransition_ is set, which the division in ApplyPoses relies on.
    if (!(seconds > 0.0f)) {
        inTransition_ = false;
        Enter(current_, state, offset);
        return;
    }
    Enter(next_, state, offset);
    inTransition_ = true;
    blendElapsed_ = 0.0f;
    blendDuration_ = seconds;
}

AnimatorStateInfo Animator::Info(const Slot& slot) const {
    AnimatorStateInfo info;
    if (!controller_ || slot.state < 0 ||
        static_cast<size_t>(slot.state) >= controller_->stateCount())
        return info;
    const AnimatorState& s = controller_->state(slot.state);
    info.name = s.name();
    info.normalizedTime = static_cast<float>(slot.time);
    // A 1.2 s state at speed 2 reports 0.6 s; at speed 0 the plain length is reported, avoiding a
    // division by zero.
    info.length = s.speed() > 0.0f ? s.length() / s.speed() : s.length();
    info.speed = s.speed();
    info.loop = s.loop();
    return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    return Info(current_);
}

AnimatorStateInfo Animator::GetNextStateInfo() const {
    // next_ keeps its old contents after a blend ends, so only inTransition_ tells whether it
    // means anything.
    return inTransition_ ? Info(next_) : AnimatorStateInfo{};
}

void Animator::Advance(float seconds) {
    if (!controller_) return;
    Sync();
    if (current_.state < 0) return;
    const double dt = static_cast<double>(seconds) * std::max(0.0f, speed);
    // Returning here also skips the poses, so a held Animator does not write its transforms.
    if (!(dt > 0.0) || !std::isfinite(dt)) return;
    // An event receiver may swap the controller; keep this one alive until the advance ends.
    const std::shared_ptr<const AnimatorController> keep = controller_;
    // Only a change from on to off ends the advance, so calling Advance directly on a disabled
    // Animator still works.
    const bool wasLive = isActiveAndEnabled();
    const uint32_t serial = serial_;

    // Saved before step overwrites eventFrom. The interval from here to the new time serves both
    // the events and the exit time tests.
    double currentFrom = current_.eventFrom;
    double nextFrom = next_.eventFrom;
    auto step = [&](Slot& slot) {
        const AnimatorState& s = keep->state(slot.state);
        // With dt 0.3 s, speed 2 and length 1.2 s the slot moves on by half a play. AddState keeps
        // the length above 0.
        slot.time += dt * s.speed() / s.length();
        // The next interval starts exactly where this one ends, so an event on the border is sent
        // once.
        slot.eventFrom = slot.time;
    };
    step(current_);
    if (inTransition_) {
        step(next_);
        blendElapsed_ += static_cast<float>(dt);
    }

    // Copies, because a receiver may rewrite current_ and next_ while the events go out.
    const Slot current = current_;
    const Slot next = next_;
    const bool blending = inTransition_;
    // The source's events go first, and it keeps sending them during a blend. A receiver that only
    // sets parameters does not stop the advance, so its values already count in the transition
    // choice below.
    if (!FireEvents(current, currentFrom, serial, wasLive)) return;
    if (blending && !FireEvents(next, nextFrom, serial, wasLive)) return;

    if (inTransition_ && blendElapsed_ >= blendDuration_) {
        current_ = next_;
        // The saved start has to move along with the slot, or the exit time test would compare
        // times of two different states.
        currentFrom = nextFrom;
        inTransition_ = false;
    }
    if (inTransition_) {
        ChooseTransition(next_, nextFrom);
    } else {
        ChooseTransition(current_, currentFrom);
    }
    // Running last lets a transition fired just above show in this frame: its destination is posed
    // at its offset, with weight 0 if it blends.
    ApplyPoses();
}

// Sends the events of slot's state passed in (from, slot.time]. False when a receiver changed
// what plays or switched this Animator off, which ends the advance.
bool Animator::FireEvents(const Slot& slot, double from, uint32_t serial, bool wasLive) {
    const std::shared_ptr<const AnimatorController> keep = controller_;
    const AnimatorState& s = keep->state(slot.state);
    // Events go out in the order they were added to the state, each with all its repeats, not
    // sorted by time.
    for (const AnimationEvent& e : s.events()) {
        const double t = e.normalizedTime;
        double repeats = 0.0;
        if (s.loop()) {
            // Every play k with from < k + t <= time.
            const double first = std::max(0.0, std::floor(from - t) + 1.0);
            // For an event at 0.25, moving from 0.9 to 2.3 gives first 1 and last 2, so two sends,
            // for 1.25 and 2.25. Moving from 0.3 to 0.6 gives first 1 and last 0, so none.
            const double last = std::floor(slot.time - t);
            repeats = std::clamp(last - first + 1.0, 0.0, kMaxEventRepeatsPerAdvance);
        } else if (from < t && t <= slot.time) {
            repeats = 1.0;
        }
        for (; repeats > 0.0; repeats -= 1.0) {
            const bool heard = gameObject().SendMessage(e.functionName, e.argument);
            // Unheard events are reported only while the object is active.
            if (!heard && gameObject().activeInHierarchy() &&
                keep->FirstReport('e', e.functionName))
                Log::Error(
                    "Animator on '{}': event '{}' of state '{}' (controller '{}') has no "
                    "receiver (reported once)",
                    gameObject().name(), e.functionName, s.name(), keep->name());
            // Tested after every send, since any receiver may change the state, swap the
            // controller or disable this Animator.
            if (serial_ != serial || (wasLive && !isActiveAndEnabled())) return false;
        }
    }
    return true;
}

// Tests every requirement in turn and changes nothing. A usable transition with neither exit time
// nor conditions holds at once.
bool Animator::Holds(const AnimatorTransition& t, const Slot& source, double from) const {
    if (!t.usable()) return false;
    // Without this, an any-state transition would restart its own target on each advance while its
    // conditions stay true. During a blend, source is the destination slot.
    if (t.from() == AnimatorTransition::kAnyState && !t.canTransitionToSelf() &&
        t.to() == source.state)
        return false;
    if (t.hasExitTime()) {
        const AnimatorState& s = controller_->state(source.state);
        const double exit = t.exitTime();
        bool reached = false;
        if (s.loop() && exit < 1.0) {
            // Reached in every loop: from the exit point to the loop's end, or jumped over.
            const double fraction = source.time - std::floor(source.time);
            // With exit 0.9, moving from 0.8 to 1.1 leaves a fraction of 0.1, but floor(0.2) is
            // above floor(-0.1), so the jumped exit point still counts.
            reached = fraction >= exit || std::floor(source.time - exit) > std::floor(from - exit);
        } else {
            // Here the exit time counts whole plays: 2.5 on a looping state is reached halfway
            // through the third play and stays reached.
            reached = source.time >= exit;
        }
        if (!reached) return false;
    }
    for (const AnimatorCondition& c : t.conditions()) {
        const Value& v = values_[static_cast<size_t>(c.parameter)];
        const bool isInt = controller_->parameters()[static_cast<size_t>(c.parameter)].type ==
                           AnimatorParameterType::Int;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::Greater:
                // Greater and Less are strict, so a value equal to the threshold satisfies
                // neither.
                ok = isInt ? v.i > c.threshold : v.f > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = isInt ? v.i < c.threshold : v.f < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = v.i == c.intThreshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v.i != c.intThreshold;
                break;
            case AnimatorConditionMode::True:
            case AnimatorConditionMode::Trigger:
                // The trigger is only read here; Fire clears it, so a transition failing on
                // another condition does not use it up.
                ok = v.b;
                break;
            case AnimatorConditionMode::False:
                ok = !v.b;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// At most one transition fires per advance, so a chain of states whose conditions are all true
// moves one step at a time.
void Animator::ChooseTransition(Slot source, double from) {
    for (int i : controller_->anyStateTransitions()) {
        const AnimatorTransition& t = controller_->transition(i);
        if (Holds(t, source, from)) return Fire(t);
    }
    for (int i : controller_->state(source.state).transitions()) {
        const AnimatorTransition& t = controller_->transition(i);
        if (Holds(t, source, from)) return Fire(t);
    }
}

// Clears only the triggers this transition tests; others stay set for later. serial_ is left
// alone, as the events of this advance have already been sent.
void Animator::Fire(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions())
        if (c.mode == AnimatorConditionMode::Trigger)
            values_[static_cast<size_t>(c.parameter)].b = false;
    StartBlend(t.to(), t.duration(), t.offset());
}

void Animator::ApplyPoses() {
    // Pose functions receive this Animator and may change what plays, so both poses work from
    // copies, and the controller that owns the running function is kept alive.
    const std::shared_ptr<const AnimatorController> keep = controller_;
    const Slot current = current_;
    const Slot next = next_;
    const bool blending = inTransition_;
    // At 0.05 s into a 0.2 s blend the destination gets weight 0.25.
    const float weight = blending ? std::clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f) : 1.0f;
    const AnimatorState& from = keep->state(current.state);
    if (from.pose()) from.pose()(*this, PoseTime(from, current.time), 1.0f);
    if (!blending) return;
    const AnimatorState& to = keep->state(next.state);
    if (to.pose()) to.pose()(*this, PoseTime(to, next.time), weight);
}

void Animator::OnEnable() {
    Track(this);
    if (resetOnEnable_) {
        resetOnEnable_ = false;
        // This also discards parameters set while the object was inactive.
        Rebind();
    }
}

void Animator::OnDisable() {
    Untrack(this);
    // An object that still reads active means only the component was switched off. The test relies
    // on the object already reading inactive when its deactivation calls OnDisable.
    if (!keepStateOnDisable && !gameObject().activeInHierarchy()) resetOnEnable_ = true;
}

// Keeps the rule that live[registryIndex_] is the Animator itself; a second call does nothing.
void Animator::Track(Animator* animator) {
    if (animator->registryIndex_ != kUntracked) return;
    Registry& r = TheRegistry();
    animator->registryIndex_ = r.live.size();
    r.live.push_back(animator);
}

// Runs from both OnDisable and the destructor, so the second call must find nothing to do.
void Animator::Untrack(Animator* animator) {
    const size_t i = animator->registryIndex_;
    if (i == kUntracked) return;
    animator->registryIndex_ = kUntracked;
    Registry& r = TheRegistry();
    if (r.walking > 0) {
        // Closing the gap now could move an Animator still waiting its turn to a place the walk
        // has passed, and it would miss this frame.
        r.live[i] = nullptr;
        r.holes = true;
        return;
    }
    // Fills the gap with the last entry, so removal takes constant time but changes the order: A,
    // B, C, D without B becomes A, D, C.
    if (i + 1 != r.live.size()) {
        r.live[i] = r.live.back();
        r.live[i]->registryIndex_ = i;
    }
    r.live.pop_back();
}

void Animator::AdvanceAll(const Scene& scene, float gameSeconds, float realSeconds) {
    Registry& r = TheRegistry();
    ++r.walking;
    // Animators enabled during the walk start next frame; the list may grow, so index it.
    const size_t count = r.live.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* a = r.live[i];
        // The list spans all scenes, so entries of other scenes are skipped along with holes.
        if (!a || &a->scene() != &scene) continue;
        a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? realSeconds : gameSeconds);
    }
    if (--r.walking > 0 || !r.holes) return;
    size_t kept = 0;
    for (Animator* a : r.live) {
        if (!a) continue;
        // Indices are rewritten as entries shift down, or a later Untrack would remove the wrong
        // one. The order is kept: A, hole, C becomes A, C.
        a->registryIndex_ = kept;
        r.live[kept++] = a;
    }
    r.live.resize(kept);
    r.holes = false;
}
