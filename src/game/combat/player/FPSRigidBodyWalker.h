#pragma once
// Moves the player's body: a rigid body with a capsule, rotation frozen and turned to the
// camera's yaw. Each physics step the wanted horizontal velocity is computed and the difference
// applied as an instant velocity change; once per frame the stance buttons and jumping are
// handled. The rules live in PlayerMove (settings, state, command, world); this component feeds
// them from the scene and acts on what they report (sounds, damage, animations, parenting).
#include <glm/glm.hpp>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "game/combat/common/PlayerStance.h"
#include "game/combat/player/PlayerMove.h"

class Animator;
class CameraControl;
class CapsuleCollider;
class DrawnWeapon;
class Footsteps;
class FPSPlayer;
class GameObject;
class InputControl;
class Rigidbody;
class SmoothMouseLook;
class SphereCollider;

class FPSRigidBodyWalker : public Component,
                           public WalkerSettings,
                           public WalkerState,
                           public PlayerStance {
  public:
    GameObject* mainObj = nullptr;    // the player's root object
    GameObject* CameraObj = nullptr;  // the camera pivot (look component, footsteps)
    GameObject* leanObj = nullptr;    // the lean collider's object
    GameObject* fpBodyObj = nullptr;  // the optional third-person body model

    Rigidbody* RigidbodyComponent = nullptr;
    CapsuleCollider* capsule = nullptr;
    CapsuleCollider* leanCol = nullptr;
    SphereCollider* sphereCol = nullptr;
    SmoothMouseLook* SmoothMouseLookComponent = nullptr;
    FPSPlayer* FPSPlayerComponent = nullptr;
    InputControl* InputComponent = nullptr;
    Footsteps* FootstepsComponent = nullptr;
    CameraControl* CameraControlComponent = nullptr;
    Animator* CameraAnimatorComponent = nullptr;
    DrawnWeapon* WeaponBehaviorComponent = nullptr;  // the drawn weapon, each physics step
    Transform* myTransform = nullptr;
    Transform* mainCamTransform = nullptr;
    AudioClipPtr landfx;  // landing sound for the ground under the body

    FPSRigidBodyWalker();
    ~FPSRigidBodyWalker() override;

    // Deals fallDamageMultiplier × fallDistance through the player's damage path.
    void CalculateFallingDamage(float fallDistance);
    float capsuleHeight() const;  // metres, the capsule as it is now

    Collider* bodyCapsule() const override;
    Transform* leanTransform() const override;
    Collider* leanCollider() const override;
    float leanAmount() const override { return leanAmt; }
    float lastDropTime() const override { return dropTime; }
    bool isCrouched() const override { return crouched; }
    bool isProne() const override { return prone; }
    bool isSprinting() const override { return sprintActive; }
    // The command of this frame or step, from the input and the rest of the player.
    MoveCommand BuildCommand() const;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

  private:
    class BodyWorld;
    MoveWorld& world();
    MoveClock Clock(float dt) const;
    void Handle(const MoveEvents& ev);
    void ApplyFriction();
    void ApplyLean();
    void PlayAtCamera(const AudioClipPtr& clip, float volume);
    bool IsPlatform(const GameObject* other) const;
    float BoundsBottom() const;

    std::unique_ptr<BodyWorld> world_;
    int appliedFriction_ = -1;  // frictionState last given to the capsule (-1: none yet)
};
