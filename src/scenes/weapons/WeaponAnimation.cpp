/*
 * Builds two animator controllers that move a held model by formula instead of recorded clips. A
 * curve turns a state's progress into an Offset, Pose wraps the curve into a function the animator
 * can run, and the controllers tie these to states and transitions. Both controllers are built on
 * first use and then shared as const, so anything that differs between weapons must live in the
 * Animator, not here.
 */
#include "scenes/weapons/WeaponAnimation.h"

#include <cmath>
#include <functional>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"

namespace {
using Mode = AnimatorConditionMode;

// Where the model sits at time t (0..1) of a state, relative to its rest place: metres and
// degrees.
struct Offset {
    glm::vec3 position{0.0f};
    glm::vec3 euler{0.0f};
};
using Curve = std::function<Offset(float t)>;

// Rises from 0 to 1 at the middle and returns to 0, for movements that end where they began.
float Bump(float t) {
    return std::sin(Mathf::PI * Mathf::Clamp01(t));
}
float EaseOut(float t) {
    const float u = 1.0f - Mathf::Clamp01(t);
    return 1.0f - u * u;
}

// Moves the model from its current local pose towards the curve's by `weight`, which lets states
// blend. At weight 1 it replaces the pose entirely, so the rest place is the local origin and any
// lasting offset belongs on a parent. The curve is captured by value because it must outlive the
// table it came from.
AnimatorPose Pose(Curve curve) {
    return [curve](Animator& a, float t, float weight) {
        const Offset o = curve(t);
        Transform& m = a.transform();
        m.SetLocalPosition(Vec3::Lerp(m.localPosition(), o.position, weight));
        m.SetLocalRotation(Quat::Slerp(m.localRotation(), Quat::Euler(o.euler), weight));
    };
}

const Offset kRest{};
const Offset kLowered{{0.0f, -0.25f, -0.05f}, {40.0f, 0.0f, 0.0f}};
const Offset kSprint{{0.04f, -0.06f, 0.0f}, {12.0f, -35.0f, 8.0f}};

// Blends the angles component by component. Halfway through Ready, EaseOut gives 0.75, so a
// quarter of kLowered remains: y = -0.0625 and 10 degrees of pitch.
Offset Mix(const Offset& a, const Offset& b, float t) {
    return {Vec3::Lerp(a.position, b.position, t), Vec3::Lerp(a.euler, b.euler, t)};
}
}  // namespace

namespace WeaponAnimation {
std::shared_ptr<const AnimatorController> Controller() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>("WeaponView");
        struct StateDef {
            const char* name;
            float length;  // s
            bool loop;
            Curve curve;
        };
        // One row per state. Rows built on Bump finish back at rest, while Switch, SprintBack and
        // Pull finish away from it; this controller has no timed transitions, so leaving those
        // poses takes another trigger.
        const StateDef states[] = {
            {"IdleForward", 1.0f, true, [](float) { return kRest; }},
            {"Neutral", 1.0f, true, [](float) { return kRest; }},
            {"Ready", 0.35f, false, [](float t) { return Mix(kLowered, kRest, EaseOut(t)); }},
            {"Fire", 0.12f, false,
             [](float t) {
                 // The kick peaks halfway, 0.06 s in, at 0.04 back and 5 degrees of pitch, and is
                 // gone by the end.
                 return Offset{{0.0f, 0.005f * Bump(t), -0.04f * Bump(t)}, {-5.0f * Bump(t), 0, 0}};
             }},
            {"Fire2", 0.12f, false,
             [](float t) {
                 return Offset{{-0.01f * Bump(t), 0.005f * Bump(t), -0.04f * Bump(t)},
                               {-5.0f * Bump(t), 0, -3.0f * Bump(t)}};
             }},
            {"Reload", 1.4f, false,
             [](float t) {
                 return Offset{{0.0f, -0.08f * Bump(t), 0.0f},
                               {15.0f * Bump(t), 0, 25.0f * Bump(t)}};
             }},
            {"Switch", 0.2f, false, [](float t) { return Mix(kRest, kLowered, EaseOut(t)); }},
            {"SwitchReverse", 0.3f, false,
             [](float t) { return Mix(kLowered, kRest, EaseOut(t)); }},
            {"SprintBack", 0.3f, false, [](float t) { return Mix(kRest, kSprint, EaseOut(t)); }},
            {"Pull", 0.4f, false,
             [](float t) {
                 return Offset{{0.0f, 0.04f * EaseOut(t), -0.1f * EaseOut(t)},
                               {-20.0f * EaseOut(t), 0, 0}};
             }},
        };
        // The row's name serves as trigger, state and transition target, so a new row needs no
        // further wiring.
        for (const StateDef& s : states) {
            c->AddParameter(s.name, AnimatorParameterType::Trigger);
            c->AddState(s.name, s.length, s.loop).SetPose(Pose(s.curve));
        }
        for (const StateDef& s : states)
            c->AddAnyStateTransition(s.name).When(s.name, Mode::Trigger).ToSelf(true).Blend(0.05f);
        return std::shared_ptr<const AnimatorController>(std::move(c));
    }();
    return controller;
}
}  // namespace WeaponAnimation

namespace WeaponAnimation {
std::shared_ptr<const AnimatorController> ChargeController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>("ChargeInHand");
        c->AddParameter("Ready", AnimatorParameterType::Trigger);
        c->AddParameter("Start", AnimatorParameterType::Bool);
        c->AddParameter("IsDrop", AnimatorParameterType::Bool);
        // Keying in: the charge tilts up toward the eyes and bobs with each key press.
        const Offset keying{{-0.02f, 0.03f, 0.02f}, {-25.0f, 8.0f, 0.0f}};
        c->AddState("Idle", 1.0f, true).SetPose(Pose([](float) { return kRest; }));
        c->AddState("Ready", 0.35f, false).SetPose(Pose([](float t) {
            return Mix(kLowered, kRest, EaseOut(t));
        }));
        c->AddState("Arm", 0.3f, true).SetPose(Pose([keying](float t) {
            Offset o = keying;
            // Dips by up to 6 mm, from 0.03 to 0.024. Bump is 0 at both ends, so the loop repeats
            // without a jump.
            o.position.y -= 0.006f * Bump(t);
            return o;
        }));
        c->AddState("Drop", 0.4f, false).SetPose(Pose([keying](float t) {
            // Starts from the keying pose, where Arm leaves the charge, so letting go follows on
            // smoothly.
            return Mix(keying, kLowered, EaseOut(t));
        }));
        c->SetDefaultState("Idle");
        // IsDrop is a bool that stays set, so unlike Ready this gets no ToSelf. It must be cleared
        // before the next Ready, or the charge would be lowered again at once.
        c->AddAnyStateTransition("Drop").When("IsDrop", Mode::True).Blend(0.05f);
        c->AddAnyStateTransition("Ready").When("Ready", Mode::Trigger).ToSelf(true).Blend(0.05f);
        // If Start is already set when the raise finishes, the charge goes straight to Arm;
        // otherwise the next rule takes it to Idle, which waits for Start. Clearing Start does not
        // leave Arm: only Drop or Ready does.
        c->AddTransition("Ready", "Arm").When("Start", Mode::True).ExitTime(1.0f).Blend(0.1f);
        c->AddTransition("Ready", "Idle").ExitTime(1.0f);
        c->AddTransition("Idle", "Arm").When("Start", Mode::True).Blend(0.1f);
        return std::shared_ptr<const AnimatorController>(std::move(c));
    }();
    return controller;
}
}  // namespace WeaponAnimation
