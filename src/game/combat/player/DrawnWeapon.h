#pragma once
// The drawn weapon as the player's rig reads it: the damage code's block rules, the zoom and
// jump gates, the crosshair's magazine and reload state, the aim line, and the two calls the
// walker makes. The weapon component derives from this, so the player never depends on the
// weapons; the fields are the weapon's own tuning and state (set from the weapon data).
//
// Times are game seconds; distances metres.
#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"

class DrawnWeapon {
  public:
    virtual ~DrawnWeapon() = default;

    bool unarmed = false;  // the empty-hands weapon: no ammunition, no firing

    // Magazine
    int bulletsLeft = 0;       // rounds in the magazine (clamped to 0..bulletsPerClip)
    int bulletsPerClip = 30;   // magazine size
    int bulletsToReload = 50;  // rounds per reload step; below bulletsPerClip: shell by shell

    // Firing
    float fireRate = 0.097f;        // seconds between shots
    bool shooting = false;          // fired within the last 0.2 s
    float shootStartTime = -16.0f;  // time of the last shot

    // Melee
    float meleeSwingDelay = 0.0f;  // non-zero: swings instead of shooting
    bool meleeActive = false;      // an off-hand melee attack is running

    // Zoom and block, read by the player's damage and zoom code
    bool canZoom = true;           // the zoom button aims down the sights
    bool canJumpZoom = false;      // a jump is allowed while aiming
    bool zoomIsBlock = false;      // aiming raises a block instead
    float blockDefenseAmt = 0.5f;  // fraction of a blocked hit removed (0..1)
    float blockCoverage = 0.45f;   // dot product the attacker's direction must exceed
    bool onlyBlockMelee = false;   // only melee hits can be blocked
    bool hitCancelsBlock = true;   // a hit ends the block (un-zooms)
    AudioClipPtr blockSound;       // played on a successful block

    bool showZoomedCrosshair = false;  // crosshair kept while aiming

    // Aim line, world space
    glm::vec3 weaponLookDirection{0.0f, 0.0f, 1.0f};  // unit, camera to 20 m ahead of the weapon
    glm::vec3 origin{0.0f};                           // shot origin (muzzle + shotOriginDist)

    // Closing phase of a shell-by-shell reload
    float reloadLastTime = 1.2f;         // its length
    float reloadLastStartTime = -16.0f;  // its start
    bool lastReload = false;             // it is running

    // Starts a reload if one is due (the walker asks when a sprint begins); whether it did.
    virtual bool CheckForReload() = 0;
    // Aborts a grenade or bow pull; neutralAnim returns the model to its neutral pose.
    virtual void CancelWeaponPull(bool neutralAnim = false) = 0;
};
