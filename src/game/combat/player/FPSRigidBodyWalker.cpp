/*
 * Connects the movement rules in PlayerMove to the scene. Update and FixedUpdate each build a
 * command, pass this object as both settings and state, and give the returned events to Handle,
 * which turns them into sounds, animations and damage. PlayerMove reaches physics through
 * BodyWorld, which reads the body, capsule and clipMask held here. The collision callbacks write
 * into the same shared state: foot contact, steepness and platform parenting. OnEnable finds the
 * body's own colliders, and Start finds the player and camera parts before calling Init.
 */
#include "game/combat/player/FPSRigidBodyWalker.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/player/CameraControl.h"
#include "game/combat/player/DrawnWeapon.h"
#include "game/combat/player/FPSPlayer.h"
#include "game/combat/player/Footsteps.h"
#include "game/combat/player/InputControl.h"
#include "game/combat/player/MovingPlatform.h"
#include "game/combat/player/SmoothMouseLook.h"
#include "game/combat/player/WeaponPivot.h"
#include "game/combat/player/WeaponSet.h"

// The movement's view of the scene: casts against clipMask that skip triggers (the player's
// own colliders sit on layers the mask leaves out), and the body's velocity and pushes.
class FPSRigidBodyWalker::BodyWorld : public MoveWorld {
  public:
    explicit BodyWorld(FPSRigidBodyWalker& w) : w_(w) {}

    glm::vec3 position() const override { return w_.transform().position(); }
    glm::quat rotation() const override { return w_.transform().rotation(); }
    // With no capsule attached, casts still get a usable size: 0.4 m here, and the standing height
    // below.
    float capsuleRadius() const override { return w_.capsule ? w_.capsule->radius() : 0.4f; }
    float capsuleHeight() const override {
        return w_.capsule ? w_.capsule->height() : w_.standingCapsuleheight;
    }
    void SetCapsuleHeight(float height) override {
        if (w_.capsule) w_.capsule->SetHeight(height);
    }
    glm::vec3 velocity() const override {
        return w_.RigidbodyComponent ? w_.RigidbodyComponent->velocity() : glm::vec3(0.0f);
    }
    // Only y is replaced; x and z are read back first, so a jump or a stop in falling keeps the
    // horizontal motion.
    void SetVerticalVelocity(float v) override {
        if (!w_.RigidbodyComponent) return;
        glm::vec3 vel = w_.RigidbodyComponent->velocity();
        vel.y = v;
        w_.RigidbodyComponent->SetVelocity(vel);
    }
    void AddVelocityChange(const glm::vec3& change) override {
        if (w_.RigidbodyComponent)
            w_.RigidbodyComponent->AddForce(change, ForceMode::VelocityChange);
    }
    void AddForce(const glm::vec3& newtons) override {
        if (w_.RigidbodyComponent) w_.RigidbodyComponent->AddForce(newtons, ForceMode::Force);
    }
    // Writes only on a difference, so asking for the same setting every step leaves the body
    // untouched.
    void SetUseGravity(bool use) override {
        if (w_.RigidbodyComponent && w_.RigidbodyComponent->useGravity() != use)
            w_.RigidbodyComponent->SetUseGravity(use);
    }
    // Moves the transform outright without any cast, so a caller that needs room above has to test
    // for it first.
    void Lift(float metres) override {
        w_.transform().SetPosition(w_.transform().position() + Vec3::up * metres);
    }
    float mass() const override {
        return w_.RigidbodyComponent ? w_.RigidbodyComponent->mass() : 1.0f;
    }
    float gravityY() const override {
        PhysicsWorld* pw = PhysicsWorld::Of(w_.scene());
        return pw ? pw->gravity().y : -9.81f;
    }
    bool CapsuleCast(const glm::vec3& a, const glm::vec3& b, float radius,
                     const glm::vec3& direction, float distance, MoveHit* hit) override {
        PhysicsWorld* pw = PhysicsWorld::Of(w_.scene());
        RaycastHit h;
        // A scene without a physics world counts as a miss. On a miss the hit is not written, so
        // callers must check the result before reading it.
        if (!pw || !pw->CapsuleCast(a, b, radius, direction, &h, distance, w_.clipMask,
                                    QueryTriggerInteraction::Ignore))
            return false;
        Convert(h, hit);
        return true;
    }
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float distance,
                 MoveHit* hit) override {
        PhysicsWorld* pw = PhysicsWorld::Of(w_.scene());
        RaycastHit h;
        if (!pw || !pw->Raycast(origin, direction, &h, distance, w_.clipMask,
                                QueryTriggerInteraction::Ignore))
            return false;
        Convert(h, hit);
        return true;
    }
    bool CheckCapsule(const glm::vec3& a, const glm::vec3& b, float radius) override {
        PhysicsWorld* pw = PhysicsWorld::Of(w_.scene());
        // With no physics world the space is reported as free.
        return pw && pw->CheckCapsule(a, b, radius, w_.clipMask, QueryTriggerInteraction::Ignore);
    }
    bool CheckForReload() override {
        // Uses the weapon pointer FixedUpdate last stored; with no weapon drawn the answer is
        // false.
        return w_.WeaponBehaviorComponent && w_.WeaponBehaviorComponent->CheckForReload();
    }

  private:
    static void Convert(const RaycastHit& h, MoveHit* out) {
        // A null result pointer is allowed, for callers that only want to know whether something
        // was hit.
        if (!out) return;
        out->point = h.point;
        out->normal = h.normal;
        out->distance = h.distance;
        out->hasRigidbody = h.rigidbody != nullptr;
        out->isTerrain = false;
        out->tag = h.gameObject ? h.gameObject->tag() : std::string();
    }
    // The walker owns this object through world_, so the reference stays valid for as long as this
    // object exists.
    FPSRigidBodyWalker& w_;
};

// Both are defined here because the header only declares BodyWorld, and destroying the unique_ptr
// needs the complete type.
FPSRigidBodyWalker::FPSRigidBodyWalker() = default;
FPSRigidBodyWalker::~FPSRigidBodyWalker() = default;

MoveWorld& FPSRigidBodyWalker::world() {
    // Built on first use and then kept, so every frame and step works through the same object.
    if (!world_) world_ = std::make_unique<BodyWorld>(*this);
    return *world_;
}

MoveClock FPSRigidBodyWalker::Clock(float dt) const {
    return {static_cast<float>(Time::time), dt, static_cast<float>(Time::timeSinceLevelLoad),
            Time::timeScale};
}

float FPSRigidBodyWalker::capsuleHeight() const {
    return capsule ? capsule->height() : standingCapsuleheight;
}

// Takes the capsule as centred on the body's position: at y 1.0 with height 2.0 the bottom is at
// 0.0. The live height is used, so a change of stance moves the result.
float FPSRigidBodyWalker::BoundsBottom() const {
    return transform().position().y - capsuleHeight() * 0.5f;
}

void FPSRigidBodyWalker::OnEnable() {
    RigidbodyComponent = GetComponent<Rigidbody>();
    if (RigidbodyComponent) {
        // Contacts must not tip the capsule over; Update alone turns the body, by setting its
        // rotation.
        RigidbodyComponent->SetFreezeRotation(true);
        RigidbodyComponent->SetUseGravity(true);
    }
    capsule = GetComponent<CapsuleCollider>();
    // leanObj has to be assigned before this runs, or leanCol stays null and ApplyLean only moves
    // what it can.
    if (leanObj) leanCol = leanObj->GetComponent<CapsuleCollider>();
    sphereCol = GetComponent<SphereCollider>();
}

void FPSRigidBodyWalker::Start() {
    myTransform = &transform();
    if (CameraObj) {
        SmoothMouseLookComponent = CameraObj->GetComponent<SmoothMouseLook>();
        FootstepsComponent = CameraObj->GetComponent<Footsteps>();
    }
    FPSPlayerComponent = GetComponent<FPSPlayer>();
    InputComponent = GetComponent<InputControl>();
    // The tagged main camera is looked up separately from CameraObj: the pivot carries look and
    // footsteps, this one the camera control and animator.
    if (GameObject* cam = scene().FindWithTag("MainCamera")) {
        mainCamTransform = &cam->transform();
        CameraControlComponent = cam->GetComponent<CameraControl>();
        CameraAnimatorComponent = cam->GetComponent<Animator>();
    }
    if (CameraControlComponent) cameraSmoothSpeedAmt = CameraControlComponent->camSmoothSpeed;
    // Comes last so that Init starts from state that already holds the camera's own smoothing
    // speed.
    PlayerMove::Init(*this, *this, world());
}

// Where a component is missing, its fields keep the defaults of MoveCommand, so the walker also
// runs without input, player or weapon.
MoveCommand FPSRigidBodyWalker::BuildCommand() const {
    MoveCommand c;
    if (const InputControl* in = InputComponent) {
        c.moveX = in->moveX;
        c.moveY = in->moveY;
        c.deadzone = in->deadzone;
        c.jumpHold = in->jumpHold;
        c.jumpPress = in->jumpPress;
        c.crouchHold = in->crouchHold;
        c.proneHold = in->proneHold;
        c.sprintHold = in->sprintHold;
        c.fireHold = in->fireHold;
        c.zoomHold = in->zoomHold;
        c.reloadPress = in->reloadPress;
        c.leanLeftHold = in->leanLeftHold;
        c.leanRightHold = in->leanRightHold;
    }
    if (SmoothMouseLookComponent) c.lookPitch = SmoothMouseLookComponent->inputY;
    if (const FPSPlayer* p = FPSPlayerComponent) {
        c.hitPoints = p->hitPoints;
        c.zoomed = p->zoomed;
        c.restarting = p->restarting;
        c.invulnerable = p->invulnerable;
        // Read from the player rather than from the pointer cached in FixedUpdate, so a weapon
        // swap between two steps shows up in the very next command.
        if (const DrawnWeapon* w = p->WeaponBehaviorComponent) {
            c.hasWeapon = true;
            c.canZoom = w->canZoom;
            c.canJumpZoom = w->canJumpZoom;
            c.meleeActive = w->meleeActive;
        }
    }
    if (CameraControlComponent) c.thirdPerson = CameraControlComponent->thirdPersonActive;
    // Height difference between pivot and body: a pivot at y 2.6 over a body at 1.8 gives 0.8.
    // Without a pivot, midPos stands in.
    c.camHeightAboveBody =
        CameraObj ? CameraObj->transform().position().y - transform().position().y : midPos;
    return c;
}

void FPSRigidBodyWalker::Update() {
    // The body takes only the yaw, so looking up or down never tilts the capsule. It turns before
    // Frame runs, so the rules see the current facing, and differences up to 0.01 degrees are
    // skipped.
    if (CameraObj) {
        const float yaw = CameraObj->transform().eulerAngles().y;
        const glm::quat heading = Quat::Euler(0.0f, yaw, 0.0f);
        if (Quat::Angle(transform().rotation(), heading) > 0.01f) transform().SetRotation(heading);
    }
    Handle(PlayerMove::Frame(*this, *this, BuildCommand(), world(), Clock(Time::deltaTime)));
    // These follow Frame so that friction and lean changes reach the colliders within the same
    // frame.
    ApplyFriction();
    ApplyLean();
}

void FPSRigidBodyWalker::FixedUpdate() {
    // Refreshed before the step because CheckForReload and Handle both use this pointer during it.
    WeaponBehaviorComponent =
        FPSPlayerComponent ? FPSPlayerComponent->WeaponBehaviorComponent : nullptr;
    Handle(PlayerMove::Step(*this, *this, BuildCommand(), world(), Clock(Time::deltaTime)));
    // Off the ground the camera keeps the last smoothing speed it was given.
    if (CameraControlComponent && grounded) CameraControlComponent->camSmoothSpeed = camSmoothSpeed;
    if (FootstepsComponent) {
        if (groundIsTerrain) {
            FootstepsComponent->onTerrain = true;
        } else {
            FootstepsComponent->materialType = groundTag;
            FootstepsComponent->onTerrain = false;
        }
        // An unassigned clip leaves the previous landing sound in place.
        if (AudioClipPtr clip = FootstepsComponent->LandClipFor(landTag)) landfx = clip;
    }
}

void FPSRigidBodyWalker::PlayAtCamera(const AudioClipPtr& clip, float volume) {
    if (!clip) return;
    const glm::vec3 at = mainCamTransform ? mainCamTransform->position() : transform().position();
    AudioSource::PlayClipAtPoint(clip, at, volume);
}

// The flags are handled independently, since one result can carry several at once.
void FPSRigidBodyWalker::Handle(const MoveEvents& ev) {
    WeaponPivot* pivot = FPSPlayerComponent ? FPSPlayerComponent->WeaponPivotComponent : nullptr;
    if (ev.jumped) {
        // The sound has its own flag, so a silent jump still plays the weapon and camera motion.
        if (ev.jumpSound && FPSPlayerComponent) PlayAtCamera(FPSPlayerComponent->jumpfx, 1.0f);
        if (pivot) pivot->PlayJumpAnim();
        if (CameraControlComponent) CameraControlComponent->PlayJump();
        if (CameraAnimatorComponent) {
            // Playback speed is reset before the trigger, so the clip runs at normal pace whatever
            // speed was set earlier.
            CameraAnimatorComponent->speed = 1.0f;
            CameraAnimatorComponent->SetTrigger("CamJump");
        }
    }
    // The weapon's landing motion goes with the sound and is skipped when there is no clip; the
    // camera's depends on landed alone.
    if (ev.landSound && landfx) {
        PlayAtCamera(landfx, 1.0f);
        if (pivot) pivot->PlayLandAnim();
    }
    if (ev.landed) {
        if (CameraControlComponent) CameraControlComponent->PlayLand();
        if (CameraAnimatorComponent) {
            CameraAnimatorComponent->speed = 1.0f;
            CameraAnimatorComponent->SetTrigger("CamLand");
        }
    }
    if (ev.fallDamage > 0.0f) CalculateFallingDamage(ev.fallDamage);
    // Drowning damage is passed on as it is, while a fall is first scaled by fallDamageMultiplier.
    if (ev.drownDamage > 0.0f && FPSPlayerComponent)
        FPSPlayerComponent->ApplyDamage(ev.drownDamage, nullptr, false);
    if (ev.gasp && FPSPlayerComponent) PlayAtCamera(FPSPlayerComponent->gasp, 0.75f);
    if (ev.catchBreath && FPSPlayerComponent) PlayAtCamera(FPSPlayerComponent->catchBreath, 1.0f);
    if (ev.unzoom && FPSPlayerComponent) FPSPlayerComponent->zoomed = false;
    // Lowering the weapon also drops any grenade throw in progress, so no throw state is left
    // behind for later.
    if (ev.weaponLowered) {
        if (FPSPlayerComponent)
            if (WeaponSet* weapons = FPSPlayerComponent->PlayerWeaponsComponent) {
                weapons->pullGrenadeState = false;
                weapons->offhandThrowActive = false;
                weapons->grenadeThrownState = false;
            }
        if (WeaponBehaviorComponent) WeaponBehaviorComponent->CancelWeaponPull(true);
    }
    if (ev.disableLook && SmoothMouseLookComponent && SmoothMouseLookComponent->enabled())
        SmoothMouseLookComponent->SetEnabled(false);
}

void FPSRigidBodyWalker::CalculateFallingDamage(float fallDistance) {
    // A multiplier of 2 turns a fall of 6 into 12 damage. Zero switches fall damage off, and a
    // negative value cannot heal.
    if (fallDamageMultiplier > 0.0f && FPSPlayerComponent)
        FPSPlayerComponent->ApplyDamage(fallDamageMultiplier * fallDistance, nullptr, false);
}

void FPSRigidBodyWalker::ApplyFriction() {
    if (!capsule || !lowerMoveFriction) return;
    // Riding a platform, the parent carries the body; friction with the deck would carry it a
    // second time.
    const int state = frictionState && !playerParented ? 1 : 0;
    // The material is rewritten only when the state flips. appliedFriction_ starts at -1, which
    // matches neither state, so the first call gets through.
    if (state == appliedFriction_) return;
    appliedFriction_ = state;
    // Almost no friction while walking, so the body does not drag on the ground or stick to
    // walls; full friction at rest, so it does not slide down slopes.
    PhysicMaterial m = capsule->material();
    if (state == 1) {
        m.staticFriction = m.dynamicFriction = 1.0f;
        // Maximum lets this 1.0 win over a slippery floor. Minimum, below, lets 0.01 win over a
        // rough wall: against 0.6 the contact still uses 0.01.
        m.frictionCombine = PhysicMaterialCombine::Maximum;
    } else {
        m.staticFriction = m.dynamicFriction = 0.01f;
        m.frictionCombine = PhysicMaterialCombine::Minimum;
    }
    // m is a copy, so the edits take effect only once it is handed back.
    capsule->SetMaterial(m);
}

void FPSRigidBodyWalker::ApplyLean() {
    if (sphereCol) {
        glm::vec3 c = sphereCol->center();
        // An exact comparison is enough, because the stored value is a plain copy of leanAmt and
        // only a change matters.
        if (c.x != leanAmt) {
            c.x = leanAmt;
            sphereCol->SetCenter(c);
        }
    }
    if (!leanObj) return;
    glm::vec3 lp = leanObj->transform().localPosition();
    // Only the sideways offset is replaced; height and depth stay as placed in the scene.
    lp.x = leanPos;
    leanObj->transform().SetLocalPosition(lp);
    if (!leanCol) return;
    // The absolute value covers both sides: -0.3 enables the collider, while 0.05 counts as
    // upright and disables it.
    const bool on = allowLeaning && std::abs(leanAmt) > 0.1f;
    if (leanCol->enabled() != on) leanCol->SetEnabled(on);
    if (on) {
        const float h = crouched ? 0.75f : 1.5f;
        if (leanCol->height() != h) leanCol->SetHeight(h);
        if (leanCol->radius() != capsuleCheckRadius) leanCol->SetRadius(capsuleCheckRadius);
    }
}

bool FPSRigidBodyWalker::IsPlatform(const GameObject* other) const {
    return other &&
           (other->GetComponent<MovingPlatform>() || other->GetComponent<MovingElevator>());
}

void FPSRigidBodyWalker::OnCollisionEnter(const Collision& collision) {
    // parentState blocks a second parenting while the body already rides something.
    if (parentState || !IsPlatform(collision.gameObject)) return;
    // Only contacts near the feet count as standing. With the bottom at 0 and a check radius of
    // 0.4, a contact at 0.3 qualifies and one at 0.9 is a bump against the side.
    const float band = BoundsBottom() + capsuleCheckRadius;
    for (const ContactPoint& cp : collision.contacts) {
        if (cp.point.y >= band) continue;
        // A floor's normal is near 0 degrees from up and a wall's near 90, so brushing a
        // platform's side does not attach the player.
        if (Vec3::Angle(cp.normal, Vec3::up) > 70.0f) continue;
        Transform& platform = collision.gameObject->transform();
        transform().SetParent(&platform, true);
        // The pivot and body model are parented on their own, since moving the body alone would
        // leave them behind. Keeping the world pose can alter local scale, so the pivot's is set
        // back to one.
        if (CameraObj) {
            CameraObj->transform().SetParent(&platform, true);
            CameraObj->transform().SetLocalScale(glm::vec3(1.0f));
        }
        if (fpBodyObj) fpBodyObj->transform().SetParent(&platform, true);
        playerParented = parentState = true;
        return;
    }
}

void FPSRigidBodyWalker::OnCollisionStay(const Collision& collision) {
    const float bottom = BoundsBottom();
    const float band = bottom + capsuleCheckRadius;
    // The lowest point of this step's contact, so an old low point does not linger.
    lowpos = transform().position().y;
    // With slopeLimit 45, a foot contact at 60 degrees and 0.1 above the bottom marks the ground
    // as too steep, unless the body is in water.
    for (const ContactPoint& cp : collision.contacts) {
        if (cp.point.y >= band) continue;
        lowpos = std::min(lowpos, cp.point.y);
        // A steep contact at the feet is steep ground; one higher up the side is a wall.
        capsuleTooSteep = Vec3::Angle(cp.normal, Vec3::up) > static_cast<float>(slopeLimit) &&
                          !inWater && lowpos < bottom + 0.2f;
    }
}

void FPSRigidBodyWalker::OnCollisionExit(const Collision& collision) {
    if (playerParented && IsPlatform(collision.gameObject)) {
        // A null root puts the rig at the top level of the scene, used when there is no main
        // object or the player removes its prefab root.
        Transform* root = (mainObj && !(FPSPlayerComponent && FPSPlayerComponent->removePrefabRoot))
                              ? &mainObj->transform()
                              : nullptr;
        transform().SetParent(root, true);
        // The camera pivot and the body model go back under the rig's root too, so the rig
        // stays one tree.
        if (CameraObj) {
            CameraObj->transform().SetParent(root, true);
            CameraObj->transform().SetLocalScale(glm::vec3(1.0f));
        }
        if (fpBodyObj) fpBodyObj->transform().SetParent(root, true);
        playerParented = false;
    }
    parentState = false;
    // Cleared on leaving any collider, not just a platform; the next OnCollisionStay with a foot
    // contact works it out again.
    capsuleTooSteep = false;
    inWater = false;
    lowpos = transform().position().y;
}

// Null until OnEnable has run, as is leanCollider.
Collider* FPSRigidBodyWalker::bodyCapsule() const {
    return capsule;
}

Transform* FPSRigidBodyWalker::leanTransform() const {
    return leanObj ? &leanObj->transform() : nullptr;
}

Collider* FPSRigidBodyWalker::leanCollider() const {
    return leanCol;
}
