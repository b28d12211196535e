/*
 * Computes the player's movement from settings, a command and a clock, touching the body only
 * through MoveWorld and keeping its memory in WalkerState. Init prepares the state before anything
 * else. Frame handles stance buttons, landings after a jump and new jumps; Step handles input
 * smoothing, ground tests, sprint, stance height, lean and the velocity changes. Both share the
 * state, so each reads flags the other left behind, such as grounded and jumping. Sounds, damage
 * and similar effects are returned as MoveEvents for the caller to act on.
 */
#include "game/combat/player/PlayerMove.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Maths.h"

namespace {
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// Relies on the body's position being the middle of its capsule.
float BoundsBottom(MoveWorld& w) {
    return w.position().y - w.capsuleHeight() * 0.5f;
}

// The feet of the stance tests: on the body's line, just above the bottom of the capsule.
glm::vec3 BasePoint(const WalkerState& st, MoveWorld& w) {
    glm::vec3 p = w.position();
    // The lowest sphere ends 0.1 above the capsule's bottom, so the floor itself does not count as
    // an obstacle.
    p.y = BoundsBottom(w) + st.capsuleCheckRadius + 0.1f;
    return p;
}

// The sums cancel so that a sphere of the check radius here ends exactly at standing height. With
// height 2 and radius 0.4 the base sits 0.5 above the bottom and the top at 0.5 + 1.1 = 1.6, and
// 1.6 + 0.4 = 2.
glm::vec3 StandTop(const WalkerSettings& s, const WalkerState& st, MoveWorld& w) {
    return BasePoint(st, w) + kUp * (s.standingCapsuleheight - 0.1f - 2.0f * st.capsuleCheckRadius);
}

float SlopeAngle(const glm::vec3& normal) {
    return Vec3::Angle(normal, kUp);
}

// A speed factor heading for goal (below 1) or back to 1 by `step`; it stops at the first step
// that reaches or passes its goal.
void Ramp(float& amt, bool lower, float goal, float step) {
    if (lower) {
        if (amt > goal) amt -= step;
    } else if (amt < 1.0f) {
        amt += step;
    }
}

// Callers compare the result with zero to catch a direction that has no horizontal part.
glm::vec3 Horizontal(glm::vec3 v) {
    v.y = 0.0f;
    return Vec3::Normalized(v);
}
}  // namespace

namespace PlayerMove {

// Tests the whole standing body from the feet up, with a slightly thinner capsule so that walls
// merely touched do not block.
bool RoomToStand(const WalkerSettings& s, const WalkerState& st, MoveWorld& w) {
    return !w.CheckCapsule(BasePoint(st, w), StandTop(s, st, w), st.capsuleCheckRadius * 0.9f);
}

// Starts 0.75 above the body's middle, so it tests headroom only and ignores what stands beside
// the legs.
bool RoomToRise(const WalkerSettings& s, const WalkerState& st, MoveWorld& w) {
    return !w.CheckCapsule(w.position() + kUp * 0.75f, StandTop(s, st, w),
                           st.capsuleCheckRadius * 0.9f);
}

// Same base as the standing test but with the crouched height and the full check radius; used for
// getting from prone to crouched.
bool RoomToCrouch(const WalkerSettings& s, const WalkerState& st, MoveWorld& w) {
    const glm::vec3 base = BasePoint(st, w);
    const glm::vec3 top =
        base + kUp * (s.crouchingCapsuleHeight - 0.1f - 2.0f * st.capsuleCheckRadius);
    return !w.CheckCapsule(base, top, st.capsuleCheckRadius);
}

// Run once per settings object, before Frame and Step: the scaled jumpSpeed is written back into
// the settings, so a second run would scale it again.
void Init(WalkerSettings& s, WalkerState& st, MoveWorld& w) {
    w.SetCapsuleHeight(s.standingCapsuleheight);
    st.capsuleCheckRadius = w.capsuleRadius() * 0.9f;
    st.capsuleCastHeight = w.capsuleHeight() * 0.45f;
    st.rayCastHeight = w.capsuleHeight() * 1.3f;
    st.playerHeightMod = s.standingCapsuleheight - 2.24f;
    st.staminaForSprintAmt = s.staminaForSprint;
    st.lowpos = w.position().y;
    st.moveSpeedMult = 1.0f;
    st.InputXLerpSpeed = st.InputYLerpSpeed = s.InputLerpSpeed;
    // sprintDelay is how long a press must last for its release to end the sprint. At 0 any
    // release ends it, at 999 practically none does, and at 0.4 a short tap leaves the sprint on
    // while a longer hold ends with the button.
    switch (s.sprintMode) {
        case WalkerSettings::sprintType::hold:
            st.sprintDelay = 0.0f;
            break;
        case WalkerSettings::sprintType::toggle:
            st.sprintDelay = 999.0f;
            break;
        case WalkerSettings::sprintType::both:
            st.sprintDelay = 0.4f;
            break;
    }
    // A taller or shorter body than the reference 2.24 m jumps in proportion.
    s.jumpSpeed = s.jumpSpeed / (1.0f - st.playerHeightMod / w.capsuleHeight());
    // A standing height of 2.8 gives 1 - 0.56 / 2.8 = 0.8 above, so the jump value grows by 1.25,
    // which is 2.8 / 2.24.
    st.jumpSpeedAmt = s.jumpSpeed;
}

namespace {
// Crouch: a press toggles it; swimming, climbing and sprinting stand the player up.
void CrouchStep(const WalkerSettings& s, WalkerState& st, const MoveCommand& cmd, MoveWorld& w,
                float now) {
    if (s.allowCrouch) {
        // Releasing the button arms the next toggle. This branch also gets a sprinting, climbing
        // or swimming player up, but only if there is headroom; otherwise the crouch stays and is
        // tried again next time.
        if (!cmd.crouchHold || st.swimming || st.climbing) {
            st.crouchState = false;
            if ((st.sprintActive || st.climbing || st.swimming) && st.crouched &&
                RoomToRise(s, st, w)) {
                st.camDampSpeed = 0.2f;
                st.crouched = false;
            }
        } else if (!st.crouchState) {
            if (now - st.lastCrouchTime > s.crouchDelay) {
                // crouchRisen blocks a new crouch while the camera is still coming up from prone.
                if (!st.crouched && st.crouchRisen) {
                    if (!st.prone) {
                        st.camDampSpeed = 0.1f;
                        st.crouched = true;
                    } else if (RoomToCrouch(s, st, w)) {
                        st.crouched = true;
                        st.crouchRisen = false;
                        st.camDampSpeed = 0.15f;
                        st.prone = false;
                    }
                    // Both timers are stamped, so a crouch press also delays the next prone press.
                    // This happens even when a low ceiling kept the player prone.
                    st.lastCrouchTime = st.lastProneTime = now;
                    st.sprintActive = false;
                } else if (RoomToRise(s, st, w)) {
                    st.camDampSpeed = 0.2f;
                    st.crouched = false;
                    st.lastCrouchTime = now;
                }
            }
            // A press inside the delay is spent, so holding on does not toggle later.
            st.crouchState = true;
        }
    }
}

// Prone: the same toggle on its own button, and only on the ground.
void ProneStep(const WalkerSettings& s, WalkerState& st, const MoveCommand& cmd, MoveWorld& w,
               float now) {
    if (s.allowProne) {
        // Being off the ground arms the toggle as well, so a button still held on landing counts
        // as a new press.
        if (!cmd.proneHold || st.swimming || st.climbing || !st.grounded) {
            st.proneState = false;
            if ((st.sprintActive || st.climbing || st.swimming) && st.prone &&
                RoomToStand(s, st, w)) {
                st.camDampSpeed = 0.2f;
                st.prone = false;
            }
        } else if (!st.proneState) {
            if (now - st.lastProneTime > s.proneDelay) {
                if (!st.prone) {
                    st.crouched = false;
                    st.camDampSpeed = 0.1f;
                    st.prone = true;
                    st.sprintActive = false;
                } else if (RoomToStand(s, st, w)) {
                    st.camDampSpeed = 0.2f;
                    st.prone = false;
                }
                st.lastProneTime = st.lastCrouchTime = now;
                // RiseStep sets these again from the camera height. With the camera still high,
                // crouchRisen returns in the same frame; when getting up from prone it waits for
                // the camera to climb.
                st.crouchRisen = st.proneRisen = false;
            }
            st.proneState = true;
        }
    }
}

// A jump press stands a low body up; the camera reaching its standing or crouching height
// marks the body as risen.
void RiseStep(const WalkerSettings& s, WalkerState& st, const MoveCommand& cmd, MoveWorld& w,
              float now) {
    if (cmd.jumpHold && (st.crouched || st.prone) && RoomToStand(s, st, w)) {
        st.crouched = st.prone = false;
        st.camDampSpeed = 0.2f;
        // Stamping the landing time keeps the same button press from also starting a jump in
        // JumpStep, which waits antiBunnyHopFactor after it.
        st.lastProneTime = st.lastCrouchTime = st.landStartTime = now;
    }
    if (cmd.camHeightAboveBody > 0.95f * s.standingCamHeight) {
        st.camDampSpeed = 0.1f;
        if (!st.proneRisen && !st.prone) st.proneRisen = true;
    }
    // MovingStep runs after this, so moving is still the previous frame's value.
    st.proneMove = st.moving && st.prone;
    if (cmd.camHeightAboveBody > 0.5f * s.crouchingCamHeight && !st.crouchRisen) {
        st.camDampSpeed = 0.1f;
        st.crouchRisen = true;
    }
}

// Whether the stick moves the body, and the low friction while it does.
void MovingStep(const WalkerSettings& s, WalkerState& st) {
    // The inputs are those the last Step produced, not the raw command.
    st.moving = std::abs(st.inputY) > 0.15f || std::abs(st.inputX) > 0.15f;
    if (s.lowerMoveFriction) {
        if (st.moving && st.frictionState)
            st.frictionState = false;
        else if (!st.moving && !st.frictionState)
            st.frictionState = true;
    }
}

// In the air, or the landing of a jump (a tenth of a second after it); whether the frame
// ends here.
bool AirStep(WalkerState& st, MoveEvents& ev, float now) {
    if (!st.grounded) {
        // Only more than 0.2 s in the air allows another landing sound, so tiny hops stay silent.
        if (now - st.airTime > 0.2f) st.landState = false;
        return true;
    }
    if (st.jumping) {
        // Just after take-off the ground test can still report contact; the tenth of a second
        // keeps that from ending the jump.
        if (now - st.jumpTimer > 0.1f) {
            if (!st.inWater && !st.landState) {
                ev.landSound = true;
                st.landState = true;
            }
            ev.landed = true;
            // JumpStep sets this again only after the button has been let go.
            st.jumpBtn = false;
            st.jumpfxstate = true;
            st.jumping = false;
        }
        return true;
    }
    return false;
}

// A jump from the ground: the press counts once per landing, never while low, under water
// or climbing, nor too soon after the last landing.
void JumpStep(const WalkerSettings& s, WalkerState& st, const MoveCommand& cmd, MoveWorld& w,
              MoveEvents& ev, float now) {
    const bool pressCounts = cmd.jumpPress && !(cmd.zoomed && !cmd.canJumpZoom);
    if (s.allowJumping && pressCounts && st.jumpBtn && !st.crouched && !st.prone &&
        !st.belowWater && !st.climbing && st.canWaterJump &&
        now - st.landStartTime > s.antiBunnyHopFactor && (!st.rayTooSteep || st.inWater)) {
        st.jumpTimer = now;
        if (st.jumpfxstate) {
            ev.jumpSound = true;
            st.jumpfxstate = false;
        }
        ev.jumped = true;
        // Treats jumpSpeedAmt as a height: 1 with gravity -9.81 gives sqrt(19.62), about 4.43 m/s.
        // The body falls at twice gravity in the air, so the real rise is about half of that
        // height. The max keeps the root valid if gravity is zero or points up.
        w.AddVelocityChange(kUp *
                            std::sqrt(std::max(0.0f, -2.0f * st.jumpSpeedAmt * w.gravityY())));
        st.jumping = true;
    }
    // Arms the next jump once the button is up and the landing delay is over, so holding it does
    // not repeat jumps.
    if (!cmd.jumpHold && now - st.landStartTime > s.antiBunnyHopFactor) st.jumpBtn = true;
}
}  // namespace

// Stance comes first because JumpStep refuses a crouched or prone body. AirStep ends the frame in
// the air and during a jump, so JumpStep sees only a grounded body that is not jumping. The events
// start empty on each call and must be handled before the next one.
MoveEvents Frame(const WalkerSettings& s, WalkerState& st, const MoveCommand& cmd, MoveWorld& w,
                 const MoveClock& c) {
    MoveEvents ev;
    const float now = c.now;
    const glm::vec3 pos = w.position();
    st.capsuleCheckRadius = w.capsuleRadius() * 0.9f;
    // The bracket is half the capsule, so the eye lies eyeHeight above the capsule's top.
    st.eyePos = pos + kUp * ((pos.y - BoundsBottom(w)) + s.eyeHeight);
    CrouchStep(s, st, cmd, w, now);
    ProneStep(s, st, cmd, w, now);
    RiseStep(s, st, cmd, w, now);
    MovingStep(s, st);
    if (AirStep(st, ev, now)) return ev;
    JumpStep(s, st, cmd, w, ev, now);
    return ev;
}

namespace {
void ReadInput(const WalkerSettings& s, WalkerState& st, const MoveCommand& cmd, MoveWorld& w,
               const MoveClock& c) {
    const float dz = cmd.deadzone;
    // limitStrafeSpeed is still the previous step's value here; Step renews it later.
    st.checkDirection =
        w.rotation() * (glm::vec3(cmd.moveX, 0.0f, cmd.moveY) * st.limitStrafeSpeed);
    MoveHit sweep;
    const bool blocked = w.CapsuleCast(st.sweepBase, st.sweepHeight, st.capsuleCheckRadius * 0.45f,
                                       st.checkDirection, st.capsuleCastDist, &sweep);
    const bool noCrawlLookingUp = st.prone && cmd.lookPitch > 25.0f;
    auto outsideDeadzone = [&](float v) { return std::abs(v) > dz ? v : 0.0f; };
    // A climber always has the ladder's wall ahead, so the blocked test is ignored then.
    if (!blocked || st.climbing) {
        if (!st.canRun) {
            st.inputY = outsideDeadzone(cmd.moveY);
        } else if (s.forwardSprintOnly) {
            st.inputY = 1.0f;
        } else {
            // Sprinting in any direction moves the input steadily towards full deflection,
            // whatever the stick's strength, and drops it to 0 inside the dead zone.
            st.inputY = std::abs(cmd.moveY) > dz
                            ? Mathf::MoveTowards(st.inputY, Mathf::Sign(cmd.moveY),
                                                 st.InputYLerpSpeed * c.dt)
                            : 0.0f;
        }
        st.InputYLerpSpeed = st.swimming ? 3.0f : s.InputLerpSpeed;
    } else if ((!sweep.hasRigidbody && st.grounded) || c.now - st.airTime < 0.5f) {
        // Walking into a wall: forward input stops at once; backing away still works.
        st.inputY = cmd.moveY < -dz ? cmd.moveY : 0.0f;
        // At a 0.02 s step this gives a blend weight of 2.56, past 1, so no easing delays the
        // stop.
        st.InputYLerpSpeed = 128.0f;
    } else {
        // Blocked by something with a rigid body, or well into a fall: input passes through, so
        // loose objects can be pushed.
        st.inputY = outsideDeadzone(cmd.moveY);
    }
    st.InputXLerpSpeed = st.swimming ? 3.0f : s.InputLerpSpeed;
    if (!st.canRun)
        st.inputX = cmd.moveX;
    else
        st.inputX = std::abs(cmd.moveX) > 0.4f ? Mathf::Sign(cmd.moveX) : 0.0f;
    if (noCrawlLookingUp && !(st.canRun && s.forwardSprintOnly)) {
        // The smoothed values are cleared too, otherwise the body would glide on while they eased
        // out.
        st.inputY = st.inputYSmoothed = 0.0f;
        st.inputX = st.inputXSmoothed = 0.0f;
    }
    if (cmd.restarting) st.inputX = st.inputY = 0.0f;
    // Each step closes part of the remaining gap: at speed 3 while swimming, a 0.02 s step closes
    // 6 percent.
    st.inputXSmoothed = Mathf::Lerp(st.inputXSmoothed, st.inputX, c.dt * st.InputXLerpSpeed);
    st.inputYSmoothed = Mathf::Lerp(st.inputYSmoothed, st.inputY, c.dt * st.InputYLerpSpeed);
}

// Lifts the body over a ledge found with three rays. A low one must hit a nearly vertical face
// without a rigid body, one at maxStepHeight must pass freely above it, and one cast down beyond
// the edge finds the top.
void StepUp(const WalkerSettings& s, WalkerState& st, MoveWorld& w, float now) {
    const float radius = w.capsuleRadius();
    st.stepDist = radius * 1.6f;
    if (st.crouched) {
        // An age of 0.4 s lies outside the 0.3 s windows that smooth the camera and keep the body
        // grounded after a step.
        st.lastStepTime = now - 0.4f;
        return;
    }
    const glm::vec3 dir = Horizontal(st.checkDirection);
    if (dir == glm::vec3(0.0f)) return;
    const float bottom = BoundsBottom(w);
    glm::vec3 a = w.position(), b = w.position();
    a.y = bottom + 0.7f * radius;
    b.y = bottom + s.maxStepHeight;
    MoveHit face;
    if (!w.Raycast(a, dir, st.stepDist, &face) || face.hasRigidbody ||
        now - st.lastStepTime <= s.stepDelay)
        return;
    if (w.Raycast(b, dir, st.stepDist, nullptr) || SlopeAngle(face.normal) <= 85.0f) return;
    MoveHit top;
    if (!w.Raycast(b + dir * st.stepDist, -kUp, s.maxStepHeight, &top)) return;
    // With maxStepHeight 0.5 and a hit 0.2 below the ray, the ledge is 0.3 high. It is lifted by
    // half of that, and only if it exceeds 0.9 of the radius.
    const float h = s.maxStepHeight - top.distance;
    if (h > radius * 0.9f) {
        w.Lift(h * 0.5f);
        st.lastStepTime = now;
    }
}

// grounded comes from the previous step's ground test, as GroundAndSlope runs later in Step.
void AirAndGround(const WalkerSettings& s, WalkerState& st, MoveWorld& w, MoveEvents& ev,
                  float now) {
    const float height = w.position().y;
    if (!st.grounded) {
        if (st.airTimeState) {
            // Stamped once on leaving the ground; air control and the wall test count their grace
            // time from here.
            st.airTime = now;
            st.airTimeState = false;
        }
        st.fallingDistance = st.fallStartLevel - height;
        if (!st.falling) {
            st.falling = true;
            // Drops are measured from the first airborne height, not from the top of a jump:
            // leaving at 6 and landing at 1 is a drop of 5.
            st.fallStartLevel = height;
        }
        return;
    }
    StepUp(s, st, w, now);
    st.camSmoothSpeed = now - st.lastStepTime < 0.3f ? 0.12f : st.cameraSmoothSpeedAmt;
    st.airTimeState = true;
    if (st.falling) {
        st.fallingDistance = 0.0f;
        st.landStartTime = now;
        const float drop = st.fallStartLevel - height;
        if (drop > 2.0f) {
            // landState is shared with AirStep, so a long jump that both of them notice sounds
            // once.
            if (!st.inWater && !st.landState) {
                ev.landSound = true;
                st.landState = true;
            }
            ev.landed = true;
        }
        // Carries the whole drop, not just the part above the threshold.
        if (drop > s.fallDamageThreshold && !st.inWater) ev.fallDamage = drop;
    }
    st.falling = false;
}

void Sprint(const WalkerSettings& s, WalkerState& st, const MoveCommand& cmd, MoveWorld& w,
            MoveEvents& ev, const MoveClock& c) {
    const float now = c.now;
    const bool hasInput = st.inputY != 0.0f || (!s.forwardSprintOnly && st.inputX != 0.0f);
    if (hasInput) {
        // Each new press flips the sprint, so a second press can also turn it off. The two state
        // flags make press and release count once each.
        if (cmd.sprintHold && !st.sprintStartState) {
            st.sprintStart = now;
            st.sprintStartState = true;
            st.sprintEndState = false;
            st.sprintActive = !st.sprintActive;
        }
        if (!cmd.sprintHold && !st.sprintEndState) {
            st.sprintEnd = now;
            st.sprintEndState = true;
            st.sprintStartState = false;
            // With delay 0.4, a press from 10.0 to 10.2 leaves the sprint on, one to 10.6 ends it.
            // In slow motion the limit shrinks with the clock, so it stays the same in real time.
            if (st.sprintEnd - st.sprintStart > st.sprintDelay * c.timeScale)
                st.sprintActive = false;
        }
    } else if (!cmd.sprintHold) {
        st.sprintActive = false;
    }

    bool end = false;
    if (st.sprintActive && (cmd.fireHold || (cmd.zoomHold && cmd.canZoom))) end = true;
    if (cmd.zoomed && cmd.fireHold) end = true;
    if (s.forwardSprintOnly &&
        (st.inputY <= 0.0f || cmd.moveY <= 0.0f || (st.inputX != 0.0f && st.inputY == 0.0f)))
        end = true;
    if (st.jumping && s.jumpCancelsSprint) end = true;
    if (st.swimming || st.climbing) end = true;
    if (cmd.meleeActive) end = true;
    if (s.limitedSprint && st.staminaForSprintAmt <= 0.0f) end = true;
    if (end) {
        st.sprintActive = false;
        st.cancelSprint = true;
    }
    if (st.sprintActive && cmd.reloadPress && !s.sprintReload && w.CheckForReload()) {
        st.cancelSprint = true;
        st.sprintActive = false;
        w.CheckForReload();
    }
    if (s.limitedSprint && st.staminaForSprintAmt <= 0.0f) {
        // Plays the breath sound once per exhaustion; the flag is cleared when stamina returns.
        if (!st.breathFxState) {
            ev.catchBreath = s.catchBreathSound;
            st.breathFxState = true;
        }
        st.staminaDepleted = true;
    }
    // Ending a sprint has just cleared sprintActive, so the cancel outlasts this line only while
    // zoom is held.
    if (!st.sprintActive && !cmd.zoomHold) st.cancelSprint = false;

    const bool forward = s.forwardSprintOnly ? st.inputY > 0.0f : st.moving;
    if (st.sprintActive && !st.crouched && !st.prone && !st.cancelSprint && st.grounded &&
        forward) {
        st.canRun = true;
        ev.unzoom = true;
        st.sprintStopState = true;
        // Stamina is counted in seconds of running.
        if (s.limitedSprint) st.staminaForSprintAmt -= c.dt;
        return;
    }
    if (st.sprintStopState) {
        st.sprintStopTime = now;
        st.sprintStopState = false;
    }
    st.canRun = false;
    if (!s.limitedSprint) return;
    // Stamina normally returns one second per second, up to its maximum. If it ran empty and
    // sprintRegenWait is set, nothing returns until sprintRegenTime has passed since the run
    // stopped, and then all of it comes back at once.
    if (!s.sprintRegenWait || !st.staminaDepleted) {
        st.staminaForSprintAmt = std::min(st.staminaForSprintAmt + c.dt, s.staminaForSprint);
        if (st.staminaForSprintAmt > 0.0f) st.staminaDepleted = false;
        st.breathFxState = false;
    } else if (now - st.sprintStopTime > s.sprintRegenTime) {
        st.staminaForSprintAmt = s.staminaForSprint;
        st.staminaDepleted = st.breathFxState = false;
    }
}

// The step is dt, so a factor changes by 1 per second: from 1 down to 0.6 takes about 0.4 s. Push
// multiplies all of them together.
void Factors(const WalkerSettings& s, WalkerState& st, float dt) {
    Ramp(st.zoomSpeedAmt, st.zoomSpeed, s.zoomSpeedPercentage, dt);
    // midPos is the previous step's camera height. It also holds this factor down while prone if
    // the prone camera is below the standing one, so both factors then apply.
    Ramp(st.crouchSpeedAmt, st.crouched || st.midPos < s.standingCamHeight, s.crouchSpeedPercentage,
         dt);
    Ramp(st.proneSpeedAmt, st.prone && st.midPos < s.standingCamHeight, s.proneSpeedPercentage, dt);
    Ramp(st.speedAmtY, st.inputY < 0.0f, s.backwardSpeedPercentage, dt);
    // Only pure sideways movement is slowed; any forward or backward input restores the factor.
    Ramp(st.speedAmtX, st.inputX != 0.0f && st.inputY == 0.0f, s.strafeSpeedPercentage, dt);
}

void Stance(const WalkerSettings& s, WalkerState& st, const MoveCommand& cmd, MoveWorld& w,
            const MoveClock& c) {
    // Leaves the capsule alone for the first half second after a level loads.
    if (c.sinceLevelLoad <= 0.5f) return;
    const float k = st.playerHeightMod / 2.24f + 1.0f;
    const bool alive = cmd.hitPoints >= 1.0f;
    float h = w.capsuleHeight();
    if (!st.crouched && !st.prone && alive) {
        st.midPos = s.standingCamHeight;
        // At the reference height k is 1, so the body rises at 3.6 m/s in first person and 8 m/s
        // in third, and shrinks into a crouch at 4 m/s. The limits stop it exactly at the target
        // height.
        h = std::min(h + k * (cmd.thirdPerson ? 2.0f : 0.9f) * 4.0f * c.dt,
                     s.standingCapsuleheight);
    } else if (st.crouched && alive) {
        st.midPos = s.crouchingCamHeight;
        h = std::max(h - k * 4.0f * c.dt, s.crouchingCapsuleHeight);
    } else {
        st.midPos = s.proneCamHeight;
        // Prone and dead bodies take the low height at once, without a transition.
        h = s.crouchingCapsuleHeight / 1.15f;
    }
    if (h != w.capsuleHeight()) w.SetCapsuleHeight(h);
}

void Lean(const WalkerSettings& s, WalkerState& st, const MoveCommand& cmd, MoveWorld& w,
          const MoveClock& c) {
    if (!s.allowLeaning) {
        st.leanAmt = 0.0f;
    } else if (s.leanDistance > 0.0f) {
        // Both lean buttons together count as none.
        const bool one = cmd.leanLeftHold != cmd.leanRightHold;
        if (c.sinceLevelLoad < 0.5f || cmd.hitPoints <= 0.0f || st.canRun || st.prone ||
            !st.grounded || !one) {
            st.leanAmt = 0.0f;
        } else {
            const glm::vec3 pos = w.position();
            if (st.crouched) {
                st.leanCheckPos = pos;
                st.leanFactorAmt = s.crouchLeanAmt;
            } else {
                st.leanCheckPos = pos + kUp * st.capsuleCheckRadius;
                st.leanFactorAmt = s.standLeanAmt;
            }
            st.leanCheckPos2 = pos + kUp * (w.capsuleHeight() * 0.5f - st.capsuleCheckRadius);
            const float side = cmd.leanRightHold ? 1.0f : -1.0f;
            const glm::vec3 dir = w.rotation() * glm::vec3(side, 0.0f, 0.0f);
            const bool hit =
                w.CapsuleCast(st.leanCheckPos, st.leanCheckPos2, st.capsuleCheckRadius * 0.8f, dir,
                              s.leanDistance, nullptr);
            // Any obstacle within leanDistance cancels the lean entirely, it is not shortened.
            // Distance 0.5 and factor 1.2 to the left give -0.6.
            st.leanAmt = hit ? 0.0f : s.leanDistance * st.leanFactorAmt * side;
        }
    }
    // Runs in every case, so a lean that is cancelled eases back instead of snapping.
    st.leanPos = Mathf::SmoothDamp(st.leanPos, st.leanAmt, st.leanVel, 0.1f, c.dt);
}

void ClimbAndSwimSpeed(const WalkerSettings& s, WalkerState& st, const MoveCommand& cmd,
                       MoveWorld& w) {
    if (!(st.climbing || st.swimming) || st.jumping) return;
    // Without forward input the body is held at its height; Push and Gravity may still add
    // climbing or swimming motion afterwards.
    if (cmd.moveY <= 0.1f) {
        w.SetVerticalVelocity(0.0f);
        return;
    }
    const float pitch = cmd.lookPitch;
    if (st.climbing) {
        // The look pitch steers the climb: at climbSpeed 4, pitch 48 gives 1.2 up, level gives 0.2
        // and -48 gives 0.8 down.
        st.verticalSpeedAmt =
            std::clamp(s.climbSpeed * 0.25f * (pitch / 48.0f) + 0.2f, -s.climbSpeed, s.climbSpeed);
    } else if (!st.belowWater) {
        // At the surface only a look steeper than 55 degrees down starts a dive: swimSpeed 4 and
        // pitch -60 give 1 - 5 = -4.
        st.verticalSpeedAmt = pitch < -55.0f ? 1.0f - s.swimSpeed * std::abs(pitch / 48.0f) : 0.0f;
    } else {
        // Forward swimming drifts upward by 1 m/s when looking level; at swimSpeed 4 the drift is
        // balanced at pitch -12.
        st.verticalSpeedAmt = s.swimSpeed * (pitch / 48.0f) + 1.0f;
        if (pitch <= -15.0f && w.CapsuleCast(st.p1, st.p2, st.capsuleCheckRadius * 0.9f, -kUp,
                                             st.capsuleCastHeight, nullptr))
            st.verticalSpeedAmt = 0.0f;  // the bottom is reached
    }
    w.SetVerticalVelocity(st.verticalSpeedAmt);
}

void Drowning(const WalkerSettings& s, WalkerState& st, const MoveCommand& cmd, MoveEvents& ev,
              float now) {
    if (cmd.invulnerable) return;
    if (st.holdingBreath) {
        // With a breath of 15 s the drowning flag comes after 10 s and damage after 15 s, repeated
        // no sooner than every 1.75 s.
        if (now - st.diveStartTime > s.holdBreathDuration / 1.5f) st.drowning = true;
        if (now - st.diveStartTime > s.holdBreathDuration && now > st.drownStartTime) {
            ev.drownDamage = s.drownDamage;
            st.drownStartTime = now + 1.75f;
        }
    } else if (st.drowning) {
        // Only a dive that passed two thirds of the breath ends with a gasp.
        ev.gasp = true;
        st.drowning = false;
    }
}

void GroundAndSlope(const WalkerSettings& s, WalkerState& st, MoveWorld& w, float now) {
    const glm::vec3 pos = w.position();
    MoveHit ground;
    const bool hit =
        w.CapsuleCast(pos, pos + kUp * (w.capsuleRadius() * 0.8f), st.capsuleCheckRadius * 0.9f,
                      -kUp, st.capsuleCastHeight * 1.2f, &ground);
    // After a lift over a ledge the cast may find nothing for a moment, so the body stays grounded
    // for 0.3 s after the last step.
    if (hit || st.climbing || st.swimming)
        st.grounded = true;
    else if (now - st.lastStepTime > 0.3f)
        st.grounded = false;
    if (hit && !st.inWater && !st.swimming) st.landTag = st.climbing ? "Dirt" : ground.tag;

    MoveHit below;
    // The thin ray can miss at an edge where the capsule still stands; the ground tag then keeps
    // its last value.
    if (!w.Raycast(pos, -kUp, st.rayCastHeight, &below)) {
        st.rayTooSteep = false;
        return;
    }
    if (SlopeAngle(below.normal) > static_cast<float>(s.slopeLimit) && !st.inWater) {
        // Push runs later, so this is the previous step's movement; the input direction stands in
        // when there was none.
        glm::vec3 dir = Horizontal(st.moveDirection);
        if (dir == glm::vec3(0.0f)) dir = Horizontal(st.checkDirection);
        MoveHit ahead;
        if (dir != glm::vec3(0.0f) &&
            w.Raycast(pos + dir * st.capsuleCheckRadius, -kUp, st.rayCastHeight, &ahead))
            st.rayTooSteep = ahead.point.y >= below.point.y;  // walking into the slope
        else
            st.rayTooSteep = false;
    } else {
        st.rayTooSteep = false;
    }
    // groundTag is not updated on terrain, so read groundIsTerrain first.
    if (below.isTerrain) {
        st.groundIsTerrain = true;
    } else {
        st.groundTag = below.tag;
        st.groundIsTerrain = false;
    }
}

void Push(const WalkerSettings& s, WalkerState& st, const MoveCommand& cmd, MoveWorld& w,
          MoveEvents& ev, float now) {
    // Steering still works for 0.45 s after leaving the ground; later in the fall the body keeps
    // its course.
    const bool control = st.grounded || st.climbing || st.swimming || now - st.airTime < 0.45f;
    if (control && cmd.hitPoints > 1.0f && !cmd.restarting) {
        const glm::vec3 local{st.inputXSmoothed * st.limitStrafeSpeed, 0.0f,
                              st.inputYSmoothed * st.limitStrafeSpeed};
        // The factors multiply: speed 4 with a crouch factor of 0.5 and a strafe factor of 0.8
        // gives 1.6 at full input.
        st.moveDirection = w.rotation() * local * st.speed * st.speedAmtX * st.speedAmtY *
                           st.crouchSpeedAmt * st.proneSpeedAmt * st.zoomSpeedAmt;
        if (!(st.capsuleTooSteep && st.rayTooSteep && !st.climbing && !st.swimming)) {
            // The push is the gap between wanted and current velocity, so releasing the stick
            // brakes the body. Wanting 4 at a current 1 adds 3, within the cap on each axis. The
            // vertical part is zeroed so that steering does not cancel falling or jumping.
            glm::vec3 change = st.moveDirection - st.velocity;
            const float cap = static_cast<float>(s.maxVelocityChange);
            change.x = std::clamp(change.x, -cap, cap);
            change.z = std::clamp(change.z, -cap, cap);
            change.y = 0.0f;
            if (st.climbing) {
                if (cmd.moveY > 0.1f) {
                    // ClimbAndSwimSpeed has already set this vertical speed in the same step, and
                    // here it is added on top.
                    change.y = st.verticalSpeedAmt;
                } else if (cmd.jumpHold) {
                    change.y = s.climbSpeed * 0.75f;
                    st.inputY = 1.0f;
                } else if (cmd.crouchHold) {
                    change.y = -s.climbSpeed * 0.75f;
                    st.inputY = -1.0f;
                }
            }
            st.velocityChange = change;
            w.AddVelocityChange(change);
        }
    }
    if (cmd.hitPoints < 1.0f || cmd.restarting) ev.disableLook = true;
}

void Gravity(WalkerState& st, const MoveCommand& cmd, MoveWorld& w, float now, float dt) {
    if (st.climbing) {
        w.SetUseGravity(false);
        return;
    }
    if (st.swimming) {
        w.SetUseGravity(false);
        float& v = st.swimmingVerticalSpeed;
        // Vertical swimming speed changes by 4 m/s each second, so going from rest to 3 takes 0.75
        // s.
        const float step = 4.0f * dt;
        // For the first 0.2 s of swimming the buttons have no say over depth.
        if (now - st.swimStartTime > 0.2f) {
            if (cmd.jumpHold) {
                if (st.belowWater) {
                    v = Mathf::MoveTowards(v, 3.0f, step);
                    // Rising with the jump button held must not turn into a jump at the surface;
                    // JumpStep waits until the button is released there.
                    if (st.holdingBreath) st.canWaterJump = false;
                } else {
                    v = 0.0f;
                }
            } else if (cmd.crouchHold) {
                v = Mathf::MoveTowards(v, -3.0f, step);
            } else {
                v = st.belowWater ? Mathf::MoveTowards(v, -0.2f, step) : 0.0f;
            }
            if (!st.belowWater && !cmd.jumpHold) st.canWaterJump = true;
            // Does not build up from step to step, because ClimbAndSwimSpeed sets the vertical
            // velocity anew beforehand.
            w.AddVelocityChange(kUp * v);
        } else if (now - st.landStartTime < 0.3f &&
                   !w.CapsuleCast(st.p1, st.p2, st.capsuleCheckRadius * 0.9f, -kUp,
                                  st.capsuleCastHeight, nullptr)) {
            w.AddVelocityChange(kUp * v);
        }
        return;
    }
    // Needed on each normal step, since climbing and swimming switch gravity off.
    w.SetUseGravity(true);
    // Standing, or in the air in any stance, the body falls at twice the world's gravity.
    if (!(st.crouched || st.prone) || !st.grounded)
        w.AddForce(glm::vec3(0.0f, w.mass() * w.gravityY(), 0.0f));
}
}  // namespace

// The order matters. ReadInput needs the sweep points set above it, Sprint needs the new input,
// the speed needs canRun, and Push needs the speed, the factors, the vertical speed and the slope
// result. Gravity then adds to what Push did.
MoveEvents Step(const WalkerSettings& s, WalkerState& st, const MoveCommand& cmd, MoveWorld& w,
                const MoveClock& c) {
    MoveEvents ev;
    // With no time passing, nothing is moved and no event is raised.
    if (c.dt <= 0.0f) return ev;
    const float now = c.now;
    const glm::vec3 pos = w.position();
    st.p1 = pos;
    st.p2 = pos + kUp * (w.capsuleHeight() * (st.prone ? 0.4f : 0.45f));
    // At the reference height of 2.24 the standing look-ahead is 0.5 m; prone it is a quarter of
    // the check radius.
    st.capsuleCastDist =
        st.prone ? st.capsuleCheckRadius * 0.25f : st.playerHeightMod * 0.2f + 0.5f;
    if (!st.prone) {
        st.sweepBase = pos - kUp * (st.capsuleCheckRadius * 0.3f);
        st.sweepHeight = pos + kUp * (st.capsuleCheckRadius * (st.crouched ? 0.5f : 0.75f));
    } else {
        st.sweepBase = pos;
        st.sweepHeight = pos + kUp * (st.capsuleCheckRadius * 0.25f);
    }
    st.velocity = w.velocity();

    if (cmd.hitPoints > 1.0f) ReadInput(s, st, cmd, w, c);

    const bool lower = (st.holdingBreath && s.lowerGunForSwim) ||
                       (st.climbing && s.lowerGunForClimb) ||
                       (st.holdingObject && s.lowerGunForHold);
    if (lower) {
        st.hideWeapon = true;
        // The event is raised once per lowering, while hideWeapon stays set throughout.
        if (!st.hideState) {
            ev.weaponLowered = true;
            st.hideState = true;
        }
    } else {
        st.hideWeapon = st.hideState = false;
    }

    AirAndGround(s, st, w, ev, now);
    if (s.allowSprinting) Sprint(s, st, cmd, w, ev, c);

    const float target =
        st.canRun ? s.sprintSpeed : (st.swimming ? s.swimSpeed : s.walkSpeed * st.moveSpeedMult);
    // Differences up to 0.1 are left alone. Going from 4 to a sprint of 8 takes about a third of a
    // second at 12 m/s per second.
    if (std::abs(st.speed - target) > 0.1f)
        st.speed = Mathf::MoveTowards(st.speed, target, (st.canRun ? 12.0f : 16.0f) * c.dt);

    Factors(s, st, c.dt);
    Stance(s, st, cmd, w, c);
    Lean(s, st, cmd, w, c);
    ClimbAndSwimSpeed(s, st, cmd, w);
    Drowning(s, st, cmd, ev, now);
    GroundAndSlope(s, st, w, now);
    // Full input on both axes has length 1.41, so a factor of 0.7 brings a diagonal back to about
    // 0.99. It must be set before Push uses it.
    st.limitStrafeSpeed =
        std::abs(st.inputX) > 0.5f && std::abs(st.inputY) > 0.5f ? s.diagonalStrafeAmt : 1.0f;
    Push(s, st, cmd, w, ev, now);
    Gravity(st, cmd, w, now, c.dt);
    const glm::vec3 v = w.velocity();
    // Only upward speed is capped; falling is not limited here.
    if (v.y > s.verticalSpeedLimit) w.SetVerticalVelocity(s.verticalSpeedLimit);
    return ev;
}

}  // namespace PlayerMove
