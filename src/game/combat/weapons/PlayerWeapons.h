#pragma once
// The player's weapon root: the ordered weapon list (slot 0 is the empty hands, store gun i is
// slot i + 1), which one is drawn, the timed switch between them, off-hand grenades with the
// mission's grenade budget, the demolition charge's empty hands, and dropping.
//
// When the root wakes with no weapons of its own beyond the empty hands, it fills its list from
// the weapon data: one "Weapon/<id>" template per store gun, then "Weapon/grenade", plus the
// optional "Weapon/Camera" (weapon camera under the main camera), "Weapon/C4" (the charge in
// hand) and "Weapon/AmmoHud" (the two ammunition readouts). Missing templates are skipped.
//
// Times are game seconds. The switch and off-hand grenade flags the player's rig reads are
// declared in WeaponSet.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "game/combat/common/PlayerArms.h"
#include "game/combat/player/WeaponSet.h"

class AmmoText;
class Animator;
class AudioSource;
class CameraControl;
class FPSPlayer;
class FPSRigidBodyWalker;
class GameObject;
class InputControl;
class Ironsights;
class SmoothMouseLook;
class WeaponBehavior;

class PlayerWeapons : public Component, public PlayerArms, public WeaponSet {
  public:
    static constexpr float kSwitchWindow = 0.87f;        // s during which no switch is accepted
    static constexpr float kSprintSwitchWindow = 0.44f;  // s of a sprint transition

    std::vector<GameObject*> weaponOrder;          // every weapon object, by slot
    std::vector<WeaponBehavior*> weaponBehaviors;  // every weapon component under the root
    std::vector<GameObject*> grenadeOrder;         // the grenade weapons; entry 0 the first
    bool autoLoadout = true;                       // fill an empty list from the weapon data
    int firstWeapon = 0;                           // slot drawn at start
    int backupWeapon = 1;                          // slot never dropped and not counted
    int maxWeapons = 10;                           // carried weapon capacity
    int totalWeapons = 0;                          // carried, counted weapons from slot 1 up
    int currentWeapon = 0;                         // slot now drawn
    WeaponBehavior* CurrentWeaponBehaviorComponent = nullptr;  // the drawn weapon
    HeldWeapon* heldWeapon() const override;
    ShotEffects* shotEffects() const override;
    DrawnWeapon* drawnWeapon() const override;
    int grenadeWeapon = 0;   // slot of the selected grenade
    int currentGrenade = 0;  // its grenadeOrder entry
    WeaponBehavior* GrenadeWeaponBehaviorComponent = nullptr;
    std::vector<int> purchaseWeaponList;  // the saved bought-gun list (store item numbers)
    int temp = 0;  // list position of the last next-weapon step (starts at the selected gun)

    float switchTime = -16.0f;  // time of the last switch
    float sprintSwitchTime = -16.0f;
    bool sprintSwitching = false;
    bool displayingGrenade = false;  // a grenade is shown after the next-grenade command
    float grenDisplayTime = -16.0f;
    int prevWepToGrenIndex = 0;        // slot to return to after a grenade
    bool dropWeapon = false;           // a drop asks the next-weapon rule for a new weapon
    bool deadDropped = false;          // the weapon was dropped on death
    bool cameraToggleState = false;    // the view was toggled; redraw the current weapon
    AudioClipPtr changesnd;            // weapon change sound
    std::vector<AmmoText*> ammoTexts;  // the HUD readouts the drawn weapon writes into
    std::vector<AudioSource*> aSources;
    AudioSource* aSource = nullptr;  // the root's extra flat source
    bool audioPaused = false;
    GameObject* C4 = nullptr;  // the charge in hand, shown while planting
    Animator* C4anim = nullptr;
    bool isC4Activiting = false;  // a charge is being planted
    Transform* sunLightObj = nullptr;
    float shellParentTime = 0.5f, shellDzParentTime = 0.1f, shellBtParentTime = 0.2f;

    // References, found at start (the scene may set them first)
    Transform* mainCamTransform = nullptr;
    GameObject* playerObj = nullptr;
    InputControl* InputComponent = nullptr;
    FPSRigidBodyWalker* FPSWalkerComponent = nullptr;
    FPSPlayer* FPSPlayerComponent = nullptr;
    Ironsights* IronsightsComponent = nullptr;
    SmoothMouseLook* MouseLookComponent = nullptr;
    CameraControl* CameraControlComponent = nullptr;
    Animator* CameraAnimatorComponent = nullptr;

    // Timed sequence: switches to slot `index`.
    Sequence SelectWeapon(int index, bool isOffhandThrow = false, bool endOffhandThrow = false);
    // Starts SelectWeapon under its name (a running switch is replaced).
    void StartSelect(int index, bool isOffhandThrow = false, bool endOffhandThrow = false);
    // Timed sequence: after 1 s, back to prevWepToGrenIndex.
    Sequence DisplayGrenadeSwitch();
    // Throws the weapon in slot `weapon` into the world.
    void DropWeapon(int weapon);
    void UpdateTotalWeapons();
    // Every weapon becomes carried with a full reserve.
    void GiveAllWeaponsAndAmmo();
    void C4On();
    void C4Off();
    void ShowC4();

    // The weapon component of a slot, or null for a slot that does not exist.
    WeaponBehavior* Slot(int index) const;
    int slotCount() const { return static_cast<int>(weaponOrder.size()); }
    // Whether the slot holds a bought gun (or the empty hands): what previous-weapon, the
    // number keys and the wheel may reach.
    bool Owned(int index) const;
    // Slots 1..n hold the store guns; the grenades come after them.
    int gunSlotCount() const;

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void FillFromData();
    void FindReferences();
    void ReadSavedGuns(bool report);
    bool RunInputs(bool& skipRest);
    void NextGrenadeStep();
    void OffhandGrenadeStep();
    void DropStep();
    void DeathStep();
    void PrevWeaponStep();
    void NextWeaponStep();
    void NumberKeyStep();
    void ViewToggleStep();
    void TimersStep();
    void AudioPauseStep();
    bool Sprinting() const;
    bool Alive() const;
    Sequence ShowC4Later();

    bool grenadeBtnWasDown_ = false;  // the off-hand grenade button, last frame
    bool started_ = false;
};
