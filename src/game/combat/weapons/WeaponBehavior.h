#pragma once
// One weapon of the player's weapon list (slot 0 is the empty hands). This first version holds
// the settings and state the player's health, look and movement code read: zoom and block
// settings, the firing clock, the magazine counters and the aim line. Firing, ammunition and
// reloading build on these fields.
#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

class WeaponBehavior : public Component {
  public:
    // Identity
    int weaponNumber = 0;     // slot in PlayerWeapons.weaponOrder, set when the list starts
    bool haveWeapon = false;  // carried
    bool cycleSelect = true;  // reachable by the next/previous weapon commands
    bool droppable = true;    // can be thrown into the world
    bool unarmed = false;     // the empty-hands weapon: no ammunition, no firing

    // Firing clock (seconds of game time)
    float fireRate = 0.097f;        // seconds between shots
    float shootStartTime = -16.0f;  // time of the last shot
    bool shooting = false;          // fired within the last 0.2 s

    // Magazine
    int bulletsLeft = 0;       // rounds in the magazine
    int bulletsPerClip = 30;   // magazine size
    int bulletsToReload = 50;  // rounds per reload step; below bulletsPerClip: shell by shell
    int ammo = 0;              // reserve rounds
    int maxAmmo = 150;         // reserve capacity
    bool doReload = true;      // magazine weapon (grenades and bows take rounds from ammo)

    // Reload timing (seconds)
    float reloadTime = 1.75f;            // magazine reload, or one shell step
    float reloadLastTime = 1.2f;         // closing phase of a shell-by-shell reload
    float reloadLastStartTime = -16.0f;  // start of that closing phase
    bool lastReload = false;             // the closing phase is running

    // Melee
    float meleeSwingDelay = 0.0f;  // non-zero: swings instead of shooting
    bool meleeActive = false;      // an off-hand melee attack is running

    // Zoom and block, read by the player's damage and zoom code
    bool canZoom = true;           // the zoom button aims down the sights
    bool canJumpZoom = false;      // a jump is allowed while aiming
    float zoomSensitivity = 0.5f;  // look sensitivity factor while aiming
    float zoomFOV = 55.0f;         // field of view while aiming, degrees
    bool zoomIsBlock = false;      // aiming raises a block instead
    float blockDefenseAmt = 0.5f;  // fraction of a blocked hit removed (0..1)
    float blockCoverage = 0.45f;   // dot product the attacker's direction must exceed
    bool onlyBlockMelee = false;   // only melee hits can be blocked
    bool hitCancelsBlock = true;   // a hit ends the block (un-zooms)
    AudioClipPtr blockSound;       // played on a successful block

    // Crosshair rules
    bool showAimingCrosshair = true;   // crosshair shown at the hip
    bool showZoomedCrosshair = false;  // crosshair kept while aiming

    // Aim line, world space
    glm::vec3 weaponLookDirection{0.0f, 0.0f, 1.0f};  // unit, camera to 20 m ahead of the weapon
    glm::vec3 origin{0.0f};                           // shot origin (muzzle + 0.5 m forward)

    // Aborts a grenade or bow pull; neutralAnim returns the model to its neutral pose.
    void CancelWeaponPull(bool neutralAnim = false);
    // Starts a reload when one is allowed now; returns whether it did.
    bool CheckForReload();
};
