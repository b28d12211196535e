#pragma once
// An NPC's gun: single shots or bursts at the target its AI holds. Each shot is one ray through
// the world that ends at the aim point; it damages the player, an NPC or a prop by the layer of
// what it hits. Times are game seconds; inaccuracy is metres on each axis of the aim point.
#include <glm/glm.hpp>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/physics/RaycastHit.h"

class AI;
class AudioSource;
class PlayerStance;
class MeshRenderer;
class ShotEffects;

class NPCAttack : public Component {
  public:
    float inaccuracy = 0.5f;     // m: each axis of the aim point moves by up to this
    float fireRate = 0.097f;     // s between shots of a burst
    int burstShots = 0;          // fixed part of a burst's shot count
    int randomShots = 0;         // exclusive bound of the random extra shots per burst
    float force = 20.0f;         // push on a body that is hit
    float damage = 10.0f;        // each shot deals [damage, 2 × damage]
    bool isMeleeAttack = false;  // a blow, not a shot
    MeshRenderer* muzzleFlash = nullptr;
    Transform* muzzleFlashTransform = nullptr;  // where the tracer starts
    AudioClipPtr firesnd;
    float fireFxRandPitch = 0.86f;  // lowest random pitch of the shot sound (highest 1)

    bool doneShooting = true;  // no burst is open
    int shotsFired = 0;        // in the open burst
    bool randBurstState = false;
    int randShotsAmt = 0;
    bool shooting = false;  // the last shot is less than fireRate old
    float shootStartTime = 0.0f;
    bool mFlashState = false;  // a flash is owed for a shot just fired
    float damageAmt = 0.0f;
    glm::vec3 targetPos{0.0f};
    glm::vec3 rayOrigin{0.0f};
    glm::vec3 targetDir{0.0f};
    std::vector<RaycastHit> hits;
    bool hitObject = false;

    Transform* myTransform = nullptr;
    AI* AIComponent = nullptr;
    ShotEffects* WeaponEffectsComponent = nullptr;
    GameObject* playerObj = nullptr;
    PlayerStance* FPSWalker = nullptr;
    AudioSource* aSource = nullptr;

    // One shot now, opening a burst; inside a burst, at most one shot per fireRate.
    void Fire();
    int shotsTotal() const { return shotsTotal_; }  // every shot since it was made

    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

  private:
    void FireOneShot();
    // A partner the player has not turned on never fires a round whose first solid is the
    // player (he stepped into the line, or the aim's error would take it through him): the
    // sight test only checks the line to the target's centre.
    bool HoldsFireOn(const RaycastHit& first) const;
    void CloseBurst();
    int shotsTotal_ = 0;
};
