/*
 * Fills the player's weapon slots, settles the starting weapon and turns each frame's input into
 * switches, grenade pulls and drops. Awake builds and numbers the slots; Start finds the player's
 * parts and draws the first weapon, and Update does nothing until Start has finished. The input
 * steps share one gate in Update and act through StartSelect or DropWeapon. They work with the
 * timed switch through shared flags: dropWeapon asks for a replacement gun, pullGrenadeState
 * blocks switches, and switching keeps the gate shut until TimersStep finds the window over. Slot
 * order matters throughout: hands, store guns, then grenades.
 */
#include "game/combat/weapons/PlayerWeapons.h"

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/combat/player/CameraControl.h"
#include "game/combat/player/FPSPlayer.h"
#include "game/combat/player/FPSRigidBodyWalker.h"
#include "game/combat/player/InputControl.h"
#include "game/combat/player/SmoothMouseLook.h"
#include "game/combat/weapons/AmmoText.h"
#include "game/combat/weapons/Ironsights.h"
#include "game/combat/weapons/WeaponBehavior.h"
#include "game/combat/weapons/WeaponCatalog.h"
#include "game/combat/weapons/WeaponCycle.h"
#include "game/combat/weapons/WeaponEffects.h"
#include "game/state/GameData.h"
#include "game/state/GlobalConstant.h"

namespace {
constexpr int kWeaponLayer = 8;           // what the weapon camera draws
constexpr float kLevelSettleTime = 2.0f;  // s after a load: no switching by input yet
}  // namespace

// Also null when the slot's object is missing or has no WeaponBehavior, so callers test the result
// instead of the index.
WeaponBehavior* PlayerWeapons::Slot(int index) const {
    if (index < 0 || index >= slotCount()) return nullptr;
    GameObject* go = weaponOrder[static_cast<size_t>(index)];
    return go ? go->GetComponent<WeaponBehavior>() : nullptr;
}

// Takes the hands and the grenades off the slot count: 8 slots with 1 grenade leave 6 guns. An
// empty list would give -1, hence the floor at zero.
int PlayerWeapons::gunSlotCount() const {
    const int guns = slotCount() - 1 - static_cast<int>(grenadeOrder.size());
    return std::max(guns, 0);
}

bool PlayerWeapons::Owned(int index) const {
    return WeaponCycle::Owns(WeaponCycle::ValidItems(purchaseWeaponList, gunSlotCount()), index);
}

// Appends to weaponOrder, which must already hold the empty hands as slot 0. Awake calls this only
// in that case.
void PlayerWeapons::FillFromData() {
    const WeaponCatalog& catalog = WeaponCatalog::Get();
    Scene& s = scene();
    auto add = [&](const WeaponEntry& entry) -> GameObject* {
        const std::string name = "Weapon/" + entry.id;
        GameObject* go = nullptr;
        if (entry.valid && Templates::Has(name))
            go = Templates::Instantiate(s, name, transform().position(), transform().rotation(),
                                        &transform());
        if (!go) {
            // An empty slot keeps the later guns on their store numbers.
            go = &s.CreateGameObject(entry.id, &transform());
            // The placeholder carries a WeaponBehavior so that Slot() still finds a component
            // here. GiveAllWeaponsAndAmmo marks it as carried like the rest, so cycleSelect =
            // false is what keeps it from being drawn: the cycling steps skip it and SelectWeapon
            // refuses it for an ordinary switch.
            WeaponBehavior& hole = go->AddComponent<WeaponBehavior>();
            hole.unarmed = true;
            hole.cycleSelect = false;
            hole.addsToTotalWeaps = false;
            hole.canZoom = false;
        }
        go->transform().SetLocalPosition(glm::vec3(0.0f));
        go->transform().SetLocalRotation(Quat::identity);
        weaponOrder.push_back(go);
        return go;
    };
    // Guns must go in before grenades, because gunSlotCount takes the grenades to be the tail of
    // the list. With 6 guns and 1 grenade, the guns fill slots 1 to 6 and the grenade slot 7.
    for (const WeaponEntry& gun : catalog.guns()) add(gun);
    for (const WeaponEntry& grenade : catalog.grenades()) grenadeOrder.push_back(add(grenade));
    if (WeaponBehavior* hands = Slot(0)) WeaponCatalog::Apply(catalog.hands(), *hands);

    if (Camera* main = gameObject().GetComponentInParent<Camera>())
        if (Templates::Has("Weapon/Camera")) {
            Templates::Instantiate(s, "Weapon/Camera", main->transform().position(),
                                   main->transform().rotation(), &main->transform());
            // Clears only bit 8 of the mask, so the main camera stops drawing the weapon layer and
            // keeps the others. It is done only when the weapon camera's template exists; without
            // that camera the main one must go on drawing the weapons.
            main->cullingMask &= ~(1u << kWeaponLayer);
        }
    if (!C4 && Templates::Has("Weapon/C4")) {
        C4 = Templates::Instantiate(s, "Weapon/C4", transform().position(), transform().rotation(),
                                    &transform());
        if (C4) {
            C4anim = C4->GetComponentInChildren<Animator>(true);
            C4->SetActive(false);
        }
    }
    if (Templates::Has("Weapon/AmmoHud"))
        Templates::Instantiate(s, "Weapon/AmmoHud", glm::vec3(0.0f), Quat::identity);
}

// Runs twice, silently from Awake and with report set from Start, so a bad saved slot is logged
// once. Only firstWeapon takes the clamped value; temp keeps the saved one, since NextWeaponStep
// continues from it.
void PlayerWeapons::ReadSavedGuns(bool report) {
    // Saved progress is read only where the scene has it (mission scenes always do).
    if (GameData* data = GameData::Instance) {
        purchaseWeaponList = data->GetPurchaseItemList();
        temp = data->GetCurrentGunIndex();
    } else if (purchaseWeaponList.empty()) {
        // Without saved progress an empty list becomes item 0 alone. On the second call the list
        // is no longer empty, so a list set by the scene or by the first call stays as it is.
        purchaseWeaponList = {0};
        temp = 1;
    }
    const int start = WeaponCycle::ClampStartSlot(temp, gunSlotCount());
    if (report && start != temp && GameData::Instance)
        Log::Error("PlayerWeapons: saved gun slot {} does not exist; starting with slot {}", temp,
                   start);
    firstWeapon = start;
}

void PlayerWeapons::Awake() {
    // Counted before the list is filled, because it decides whether the root came with weapons of
    // its own. One component or none means the weapon data should supply the guns.
    const bool onlyHands = gameObject().GetComponentsInChildren<WeaponBehavior>(true).size() <= 1;
    if (weaponOrder.empty())
        for (WeaponBehavior* w : gameObject().GetComponentsInChildren<WeaponBehavior>(true))
            weaponOrder.push_back(&w->gameObject());
    if (autoLoadout && onlyHands && !weaponOrder.empty()) FillFromData();
    // Gathered after FillFromData so that the guns it created are included.
    weaponBehaviors = gameObject().GetComponentsInChildren<WeaponBehavior>(true);
    // weaponNumber must equal the slot index: Start and NextGrenadeStep read a grenade's slot from
    // it, and ViewToggleStep tells the hands by its being 0.
    for (int i = 0; i < slotCount(); ++i)
        if (WeaponBehavior* w = Slot(i)) w->weaponNumber = i;
    if (!GetComponent<WeaponEffects>()) gameObject().AddComponent<WeaponEffects>();
    ReadSavedGuns(false);
    currentWeapon = firstWeapon;
    WeaponBehavior* chosen = Slot(firstWeapon);
    // A starting gun that is absent or not carried falls back to the hands, so the current slot
    // and component agree before Start makes the first real switch.
    if (firstWeapon != 0 && (!chosen || !chosen->haveWeapon)) {
        currentWeapon = 0;
        chosen = Slot(0);
    }
    CurrentWeaponBehaviorComponent = chosen;
}

// Fills only the references that are still null, so those set by the scene are kept. Update calls
// it each frame, which picks up parts that appear after Start. The order matters: the camera
// control leads to the player object, and the player object to its components.
void PlayerWeapons::FindReferences() {
    if (!CameraControlComponent)
        CameraControlComponent = gameObject().GetComponentInParent<CameraControl>(true);
    if (!mainCamTransform && CameraControlComponent)
        mainCamTransform = &CameraControlComponent->transform();
    if (!playerObj && CameraControlComponent) playerObj = CameraControlComponent->playerObj;
    if (playerObj) {
        if (!InputComponent) InputComponent = playerObj->GetComponent<InputControl>();
        if (!FPSWalkerComponent) FPSWalkerComponent = playerObj->GetComponent<FPSRigidBodyWalker>();
        if (!FPSPlayerComponent) FPSPlayerComponent = playerObj->GetComponent<FPSPlayer>();
        if (!IronsightsComponent) IronsightsComponent = playerObj->GetComponent<Ironsights>();
    }
    if (FPSPlayerComponent && !MouseLookComponent)
        MouseLookComponent = FPSPlayerComponent->MouseLookComponent;
    // Fallback for a player without a mouse look of its own: the parent of the main camera is
    // tried.
    if (!MouseLookComponent && mainCamTransform && mainCamTransform->parent())
        MouseLookComponent =
            mainCamTransform->parent()->gameObject().GetComponent<SmoothMouseLook>();
    if (!CameraAnimatorComponent && mainCamTransform)
        CameraAnimatorComponent = mainCamTransform->gameObject().GetComponent<Animator>();
}

void PlayerWeapons::Start() {
    // numOfGarnadUsed holds the grenades left, not those spent. It starts at the full budget and
    // OffhandGrenadeStep counts it down.
    GlobalConstant::numOfGarnadUsed = GlobalConstant::numOfGarnad;
    ReadSavedGuns(true);
    FindReferences();
    if (ammoTexts.empty()) scene().FindObjectsOfType(ammoTexts, true);
    if (!changesnd) changesnd = AudioClip::Load("sounds/weapon_switch.wav");
    aSources = gameObject().GetComponents<AudioSource>();
    aSource = &gameObject().AddComponent<AudioSource>();
    aSource->playOnAwake = false;
    aSource->spatialBlend = 0.0f;
    // The list was gathered before this source was added, so the new source is appended by hand.
    aSources.push_back(aSource);
    weaponBehaviors = gameObject().GetComponentsInChildren<WeaponBehavior>(true);
    for (int i = 0; i < slotCount(); ++i)
        if (WeaponBehavior* w = Slot(i)) w->weaponNumber = i;
    currentGrenade = 0;
    GrenadeWeaponBehaviorComponent = nullptr;
    // Reads weaponNumber, so it has to follow the numbering loop above.
    if (!grenadeOrder.empty() && grenadeOrder[0])
        if ((GrenadeWeaponBehaviorComponent = grenadeOrder[0]->GetComponent<WeaponBehavior>()))
            grenadeWeapon = GrenadeWeaponBehaviorComponent->weaponNumber;
    const WeaponBehavior* first = Slot(firstWeapon);
    StartSelect(first && first->haveWeapon ? firstWeapon : 0);
    // The backup's flags must be set before the count below, which leaves out weapons whose
    // addsToTotalWeaps is false.
    if (WeaponBehavior* backup = Slot(backupWeapon)) {
        backup->droppable = false;
        backup->addsToTotalWeaps = false;
    }
    UpdateTotalWeapons();
    GiveAllWeaponsAndAmmo();
    started_ = true;
}

void PlayerWeapons::UpdateTotalWeapons() {
    totalWeapons = 0;
    // Starts at 1 so that the hands never count as a carried weapon.
    for (int i = 1; i < slotCount(); ++i)
        if (const WeaponBehavior* w = Slot(i); w && w->haveWeapon && w->addsToTotalWeaps)
            ++totalWeapons;
}

void PlayerWeapons::GiveAllWeaponsAndAmmo() {
    for (WeaponBehavior* w : weaponBehaviors) {
        if (!w) continue;
        w->haveWeapon = true;
        w->ammo = w->maxAmmo;
    }
}

// Crawling counts as well: a prone player who moves gives true without sprintActive. Without a
// walker the answer is false.
bool PlayerWeapons::Sprinting() const {
    const FPSRigidBodyWalker* w = FPSWalkerComponent;
    return w && ((w->sprintActive && w->moving) || (w->prone && w->moving));
}

// A missing player component counts as alive, so a rig without one never triggers the death drop.
// Health below 1, such as 0.5, is already dead.
bool PlayerWeapons::Alive() const {
    return !FPSPlayerComponent || FPSPlayerComponent->hitPoints >= 1.0f;
}

void PlayerWeapons::Update() {
    if (!started_) return;
    FindReferences();
    ViewToggleStep();
    // Sits outside the gate below, so the return from a thrown grenade is not held up by it.
    // pullGrenadeState has to be cleared before StartSelect, because SelectWeapon refuses every
    // switch while it is set.
    if (grenadeThrownState) {
        pullGrenadeState = grenadeThrownState = offhandThrowActive = false;
        StartSelect(prevWepToGrenIndex, false, true);
    }
    const InputControl* in = InputComponent;
    const FPSRigidBodyWalker* walker = FPSWalkerComponent;
    const WeaponBehavior* w = CurrentWeaponBehaviorComponent;
    // The steps behind this gate use InputComponent without a null test, so the !in term must
    // stay. A shot in progress blocks only a living player; a dead one passes, so that DeathStep
    // can drop the weapon in mid-burst.
    const bool skip = Time::timeSinceLevelLoad < kLevelSettleTime || Time::timeScale <= 0.0f ||
                      (walker && walker->sprintActive && !walker->grounded) || switching ||
                      (in && in->toggleCameraHold) || (w && w->shooting && Alive()) ||
                      (walker && walker->holdingObject) || !in;
    if (!skip) {
        NextGrenadeStep();
        OffhandGrenadeStep();
        DropStep();
        DeathStep();
        if (Time::timeScale > 0.0f) {
            PrevWeaponStep();
            NextWeaponStep();
        }
        NumberKeyStep();
    }
    TimersStep();
    AudioPauseStep();
}

void PlayerWeapons::ViewToggleStep() {
    if (!cameraToggleState) return;
    // Cleared even when no weapon is drawn, so an old toggle does not replay on a later weapon.
    cameraToggleState = false;
    WeaponBehavior* w = CurrentWeaponBehaviorComponent;
    if (!w) return;
    w->SetTrigger("IdleForward");
    if (w->weaponNumber != 0 && w->bulletsToReload <= 1) w->SetTrigger("Neutral");
    if (CameraAnimatorComponent) CameraAnimatorComponent->SetTrigger("CamIdle");
}

void PlayerWeapons::NextGrenadeStep() {
    if (!InputComponent->selectGrenPress || displayingGrenade || grenadeOrder.empty()) return;
    // Looks one entry ahead, with wrap-around, and moves there only if that grenade is carried and
    // has ammunition. With entries 0, 1, 2 and entry 1 empty, a press at 0 stays at 0 and does not
    // look on to 2.
    const int next = (currentGrenade + 1) % static_cast<int>(grenadeOrder.size());
    if (const WeaponBehavior* g =
            grenadeOrder[static_cast<size_t>(next)]
                ? grenadeOrder[static_cast<size_t>(next)]->GetComponent<WeaponBehavior>()
                : nullptr;
        g && g->haveWeapon && g->ammo >= 1)
        currentGrenade = next;
    GameObject* go = grenadeOrder[static_cast<size_t>(currentGrenade)];
    WeaponBehavior* g = go ? go->GetComponent<WeaponBehavior>() : nullptr;
    if (!g || !g->haveWeapon || g->ammo < 1) return;
    GrenadeWeaponBehaviorComponent = g;
    grenadeWeapon = g->weaponNumber;
    // Saved before the switch, because DisplayGrenadeSwitch returns to this slot one second later.
    prevWepToGrenIndex = currentWeapon;
    displayingGrenade = true;
    grenDisplayTime = static_cast<float>(Time::time);
    // The off-hand argument lets SelectWeapon draw a weapon whose cycleSelect is false and leaves
    // out the switch sound.
    StartSelect(grenadeWeapon, true, false);
    StartCoroutine("DisplayGrenadeSwitch", DisplayGrenadeSwitch());
}

// Pulls one grenade per hold of the button. pullGrenadeState stops a held button from pulling
// again, and releasing the button clears it.
void PlayerWeapons::OffhandGrenadeStep() {
    const bool down = InputComponent->grenadeHold;
    const bool pressed = down && !grenadeBtnWasDown_;
    grenadeBtnWasDown_ = down;
    const bool rotating = CameraControlComponent && CameraControlComponent->rotating;
    if (!down) {
        pullGrenadeState = false;
        return;
    }
    if (pullGrenadeState || rotating) return;
    if (GlobalConstant::numOfGarnadUsed < 1) {
        // Asked for with none left: the mission offers grenades for a video.
        if (pressed) GlobalConstant::isGarnadeFinished = true;
        return;
    }
    WeaponBehavior* g = GrenadeWeaponBehaviorComponent;
    if (!g || currentWeapon == grenadeWeapon || g->ammo < 1 || displayingGrenade) return;
    if (CurrentWeaponBehaviorComponent) CurrentWeaponBehaviorComponent->CancelWeaponPull();
    offhandThrowActive = true;
    prevWepToGrenIndex = currentWeapon;
    StartSelect(grenadeWeapon, true, false);
    // Set only after StartSelect, because SelectWeapon gives up when it finds this flag up. Set
    // earlier, it would block the grenade's own switch.
    pullGrenadeState = true;
    grenadeThrownState = false;
    // The budget is charged at the pull, not at the throw.
    --GlobalConstant::numOfGarnadUsed;
    Log::Debug("{}Garnad", GlobalConstant::numOfGarnadUsed);
}

void PlayerWeapons::DropStep() {
    const bool press = InputComponent->dropPress || InputComponent->xboxDpadDownPress;
    const WeaponBehavior* w = CurrentWeaponBehaviorComponent;
    if (press && currentWeapon != 0 && !pullGrenadeState && !Sprinting() && w && w->droppable &&
        !w->dropWillDupe)
        DropWeapon(currentWeapon);
}

void PlayerWeapons::DeathStep() {
    if (Alive() || deadDropped) return;
    if (WeaponBehavior* w = CurrentWeaponBehaviorComponent) {
        // Set even on the backup weapon, which Start made undroppable.
        w->droppable = true;
        if (w->muzzleFlash) w->muzzleFlash->SetActive(false);
    }
    // Must precede DropWeapon, which reads it to end on the empty hands. It also limits the death
    // drop to one.
    deadDropped = true;
    DropWeapon(currentWeapon);
}

void PlayerWeapons::PrevWeaponStep() {
    const InputControl* in = InputComponent;
    const bool rotating = CameraControlComponent && CameraControlComponent->rotating;
    if (!(in->selectPrevPress || (in->mouseWheel < 0.0f && !rotating) || in->xboxDpadLeftPress))
        return;
    const int n = slotCount();
    for (int k = 1; k < n; ++k) {
        // The second + n keeps the index positive, since % can be negative in C++. From slot 1 of
        // 5 with k = 2: -1 % 5 is -1, plus 5 gives 4, the last slot. k ends at n - 1, so the
        // current slot is never tried.
        const int s = ((currentWeapon - k) % n + n) % n;
        const WeaponBehavior* w = Slot(s);
        if (w && w->haveWeapon && w->cycleSelect && Owned(s)) {
            StartSelect(s);
            return;
        }
    }
}

void PlayerWeapons::NextWeaponStep() {
    const InputControl* in = InputComponent;
    const bool rotating = CameraControlComponent && CameraControlComponent->rotating;
    // A drop that leaves counted weapons runs this step without any key press. When none are left,
    // DropWeapon chooses the replacement itself.
    const bool pendingDrop = dropWeapon && totalWeapons > 0;
    if (!(in->selectNextPress || (in->mouseWheel > 0.0f && !rotating) || in->xboxDpadRightPress ||
          pendingDrop))
        return;
    // Read again at each step, so a gun bought since the last one can be reached.
    if (GameData* data = GameData::Instance) purchaseWeaponList = data->GetPurchaseItemList();
    const std::vector<int> valid = WeaponCycle::ValidItems(purchaseWeaponList, gunSlotCount());
    const int item = WeaponCycle::NextItem(valid, temp);
    if (item < 0) {
        Log::Error("PlayerWeapons: the bought-gun list holds no gun of this game; no switch");
        return;
    }
    currentWeapon = item;
    const int n = slotCount();
    for (int k = 1; k < n; ++k) {
        // Store item i lives in slot i + 1, so the search begins at the item's own slot: item 2
        // tries slot 3 first, then the following ones, wrapping at n.
        const int s = (item + k) % n;
        const WeaponBehavior* w = Slot(s);
        // Only bought guns: after a drop the search would otherwise run on into the store.
        if (!w || !w->haveWeapon || !w->cycleSelect || s == item || !Owned(s)) continue;
        // After a drop the backup is passed over here and used only if no other bought gun is
        // found.
        if (dropWeapon && s == backupWeapon) continue;
        StartSelect(s);
        return;
    }
    // A drop that left no other bought gun: the backup weapon, else the empty hands.
    if (dropWeapon) {
        const WeaponBehavior* backup = Slot(backupWeapon);
        StartSelect(backup && backup->haveWeapon && Owned(backupWeapon) ? backupWeapon : 0);
    }
}

void PlayerWeapons::NumberKeyStep() {
    const InputControl* in = InputComponent;
    if (in->holsterPress && currentWeapon != 0) {
        StartSelect(0);
        return;
    }
    const bool keys[] = {in->selectWeap1Press, in->selectWeap2Press, in->selectWeap3Press,
                         in->selectWeap4Press, in->selectWeap5Press, in->selectWeap6Press,
                         in->selectWeap7Press, in->selectWeap8Press, in->selectWeap9Press};
    // Key n draws slot n. If several are pressed in one frame, the lowest wins. Whether the weapon
    // is carried is not tested here, as SelectWeapon refuses one that is not.
    for (int n = 1; n <= 9; ++n)
        if (keys[n - 1] && n < slotCount() && n != currentWeapon && Owned(n)) {
            StartSelect(n);
            return;
        }
}

void PlayerWeapons::TimersStep() {
    const float now = static_cast<float>(Time::time);
    // Recomputed from switchTime each frame. The initial -16 puts the end of the window at -15.13,
    // so nothing counts as a switch at time zero.
    switching = now < switchTime + kSwitchWindow;
    if (displayingGrenade && now > grenDisplayTime + 2.0f) displayingGrenade = false;
    sprintSwitching = now < sprintSwitchTime + kSprintSwitchWindow;
}

void PlayerWeapons::AudioPauseStep() {
    if (!aSource) return;
    if (Time::timeScale <= 0.0f) {
        if (aSource->isPlaying()) {
            aSource->Pause();
            // Remembers that the pause was made here, so a source that was silent when the game
            // stopped is not resumed.
            audioPaused = true;
        }
    } else if (audioPaused) {
        aSource->UnPause();
        audioPaused = false;
    }
}

HeldWeapon* PlayerWeapons::heldWeapon() const {
    return CurrentWeaponBehaviorComponent;
}

DrawnWeapon* PlayerWeapons::drawnWeapon() const {
    return CurrentWeaponBehaviorComponent;
}

// Awake adds the WeaponEffects component when the root lacks one, so this finds it from then on.
ShotEffects* PlayerWeapons::shotEffects() const {
    return gameObject().GetComponent<WeaponEffects>();
}
