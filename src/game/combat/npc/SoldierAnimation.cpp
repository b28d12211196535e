/*
 * Poses soldiers by formula instead of recorded clips. A state's pose function turns the play
 * position t into joint angles, and Apply blends those onto the bones of the SoldierRig by the
 * weight w. The controller ties these functions to states and transitions, is built once, and is
 * shared as const by every caller.
 */
#include "game/combat/npc/SoldierAnimation.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Maths.h"
#include "game/combat/npc/SoldierRig.h"

namespace {
using Mode = AnimatorConditionMode;
constexpr float kTau = 2.0f * Mathf::PI;
constexpr float kBlend = 0.15f;  // s between states

// One pose: the rig's joint angles in degrees (pitch about X: negative swings a hanging limb
// forward; yaw about Y; roll about Z) and the pelvis' rise, m.
struct Pose {
    glm::vec3 chest{0.0f}, head{0.0f}, armL{0.0f}, armR{0.0f}, legL{0.0f}, legR{0.0f};
    float rise = 0.0f;
};

// At full weight the goal is set exactly. Below that the bone moves from its present rotation
// towards the goal, so the result depends on the pose already there.
void Turn(Transform* bone, const glm::vec3& degrees, float weight) {
    if (!bone) return;
    const glm::quat goal = Quat::Euler(degrees);
    bone->SetLocalRotation(weight >= 1.0f ? goal
                                          : Quat::Slerp(bone->localRotation(), goal, weight));
}

void Apply(Animator& animator, const Pose& p, float weight) {
    SoldierRig* rig = animator.GetComponent<SoldierRig>();
    if (!rig) return;
    Turn(rig->chest, p.chest, weight);
    Turn(rig->head, p.head, weight);
    Turn(rig->armL, p.armL, weight);
    Turn(rig->armR, p.armR, weight);
    Turn(rig->legL, p.legL, weight);
    Turn(rig->legR, p.legR, weight);
    if (rig->hips) {
        // Measured from the rest position, not the current one, so the rise does not add up from
        // frame to frame.
        const glm::vec3 goal = rig->hipsRest + glm::vec3(0.0f, p.rise, 0.0f);
        rig->hips->SetLocalPosition(Vec3::Lerp(rig->hips->localPosition(), goal, weight));
    }
}

// The gun held across the body at low ready.
Pose LowReady() {
    Pose p;
    p.armR = {-50.0f, 0.0f, 10.0f};
    p.armL = {-60.0f, 30.0f, -15.0f};
    return p;
}

void Idle(Animator& a, float t, float w) {
    Pose p = LowReady();
    const float breath = std::sin(t * kTau);
    p.chest = {1.5f * breath, 0.0f, 0.0f};
    p.head = {-1.0f * breath, 0.0f, 0.0f};
    p.rise = 0.005f * breath;
    Apply(a, p, w);
}

// Legs swing in opposition, and each arm moves with the leg of the other side. For Walk at t =
// 0.25, s is 1: legL 25, legR -25, armR -50 + 3.75 = -46.25 and armL -63.75. The absolute cosine
// makes the pelvis dip twice per cycle, once for each step.
void Stride(Animator& a, float t, float w, float legSwing, float lean, float bob) {
    Pose p = LowReady();
    const float s = std::sin(t * kTau);
    p.legL = {legSwing * s, 0.0f, 0.0f};
    p.legR = {-legSwing * s, 0.0f, 0.0f};
    p.chest = {lean, 0.0f, 0.0f};
    p.armR.x += 0.15f * legSwing * s;
    p.armL.x -= 0.15f * legSwing * s;
    p.rise = -bob * std::fabs(std::cos(t * kTau));
    Apply(a, p, w);
}

void Walk(Animator& a, float t, float w) {
    Stride(a, t, w, 25.0f, 3.0f, 0.03f);
}

void Run(Animator& a, float t, float w) {
    Stride(a, t, w, 45.0f, 12.0f, 0.06f);
}

// Aiming down the gun; the first 0.12 s of a play carry the recoil of a shot.
void Aim(Animator& a, float t, float w, float length) {
    Pose p;
    // t is a fraction of the state's length, so t * length is seconds. With length 0.6 the kick is
    // 8 degrees at t = 0, 4 at t = 0.1 and 0 from t = 0.2 on.
    const float kick = std::max(0.0f, 1.0f - t * length / 0.12f) * 8.0f;
    p.armR = {-88.0f - kick, 0.0f, 0.0f};
    p.armL = {-84.0f - kick, 35.0f, 0.0f};
    p.chest = {2.0f, 0.0f, 0.0f};
    p.legL = {-8.0f, 0.0f, 0.0f};
    p.legR = {6.0f, 0.0f, 0.0f};
    Apply(a, p, w);
}
}  // namespace

std::shared_ptr<const AnimatorController> SoldierAnimation::Controller() {
    static std::shared_ptr<const AnimatorController> shared = [] {
        auto c = std::make_shared<AnimatorController>("Soldier");
        c->AddParameter("AnimState", AnimatorParameterType::Int);
        c->AddParameter("Attack", AnimatorParameterType::Trigger);
        constexpr float kAimLength = 0.6f;
        c->AddState("Idle", 3.0f, true).SetPose(Idle);
        c->AddState("Walk", 1.1f, true).SetPose(Walk);
        c->AddState("Run", 0.65f, true).SetPose(Run);
        // Wrapped to supply the length, which must match the state's own for the recoil to last
        // 0.12 s.
        c->AddState("Attack", kAimLength, false).SetPose([](Animator& a, float t, float w) {
            Aim(a, t, w, kAimLength);
        });
        // ToSelf lets a new shot restart the state while it is already playing, which replays the
        // recoil. The blend is shorter than the 0.12 s recoil; at kBlend's 0.15 s the kick would
        // be over before the pose reached full weight.
        c->AddAnyStateTransition("Attack").When("Attack", Mode::Trigger).ToSelf(true).Blend(0.05f);
        c->AddAnyStateTransition("Idle").When("AnimState", Mode::Equals, 0).Blend(kBlend);
        c->AddAnyStateTransition("Walk").When("AnimState", Mode::Equals, 1).Blend(kBlend);
        c->AddAnyStateTransition("Run").When("AnimState", Mode::Equals, 2).Blend(kBlend);
        // Enters the same aim state without the trigger, with the slower blend.
        c->AddAnyStateTransition("Attack").When("AnimState", Mode::Equals, 3).Blend(kBlend);
        return std::shared_ptr<const AnimatorController>(std::move(c));
    }();
    return shared;
}
