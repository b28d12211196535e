/*
 * Keeps the player's health and turns input into zooming, bullet time, use actions and crosshair
 * changes. Awake binds the damage and healing messages, Start finds the references and fills the
 * HUD, and Update refreshes the drawn weapon before running its steps in a fixed order. The steps
 * share `zoomed`, `blockState`, `hitPoints` and that weapon: the zoom set by ZoomStep is read by
 * the block test, the camera kick and the crosshair. Hits go through ApplyDamage, while hunger and
 * thirst take health off directly through HealPlayer and check for death themselves. LateUpdate
 * then places the crosshair on the screen.
 */
#include "game/combat/player/FPSPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PrefsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/player/CameraControl.h"
#include "game/combat/player/DrawnWeapon.h"
#include "game/combat/player/DrinkPickup.h"
#include "game/combat/player/FPSRigidBodyWalker.h"
#include "game/combat/player/FoodPickup.h"
#include "game/combat/player/HealthPickup.h"
#include "game/combat/player/HealthText.h"
#include "game/combat/player/IndicatorDamage.h"
#include "game/combat/player/InputControl.h"
#include "game/combat/player/LevelLoadFade.h"
#include "game/combat/player/MeterText.h"
#include "game/combat/player/PainFade.h"
#include "game/combat/player/PickupItem.h"
#include "game/combat/player/SmoothMouseLook.h"
#include "game/combat/player/WeaponPivot.h"
#include "game/combat/player/WeaponSet.h"
#include "game/combat/player/WeaponSights.h"
#include "game/state/GlobalConstant.h"

// The use ray talks to the soldiers: orders to partners, the back-stab check.
#include "game/combat/npc/AI.h"
#include "game/combat/npc/LocationDamage.h"
#include "game/combat/npc/NPCRegistry.h"

namespace {
float Now() {
    return static_cast<float>(Time::time);
}

constexpr glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};

// Accepts null because the slots of the text arrays may be empty. It switches the whole game
// object, not just the component.
void SetShown(Component* c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}
}  // namespace

void FPSPlayer::Awake() {
    Receive("ApplyDamage", [this](const MessageArg& arg) {
        // any_cast on a pointer gives null on a mismatch and needs the exact type, so an int or
        // double amount fails both tests and ends in the log line.
        if (const float* d = std::any_cast<float>(&arg)) return ApplyDamage(*d);
        if (const auto* packed = std::any_cast<std::array<MessageArg, 3>>(&arg))
            return ApplyDamagePacked(*packed);
        Log::Debug("FPSPlayer: ApplyDamage message with an unknown argument; ignored");
    });
    // An argument that is not a float is dropped without a log entry. Passing false means a
    // negative amount arrives as a hit through ApplyDamage.
    Receive("HealPlayer", [this](const MessageArg& arg) {
        if (const float* h = std::any_cast<float>(&arg)) HealPlayer(*h, false);
    });
}

// Fills only the slots that are still null, so references set by the scene win. The order matters,
// since lookups start from earlier results: camera, then its CameraControl, then weaponObj, then
// the weapon set; the sights must be known before the pivot.
void FPSPlayer::FindReferences() {
    myTransform = &transform();
    if (!mainCamTransform)
        if (GameObject* cam = scene().FindWithTag("MainCamera"))
            mainCamTransform = &cam->transform();
    if (!IronsightsComponent) IronsightsComponent = GetComponent<WeaponSights>();
    if (!InputComponent) InputComponent = GetComponent<InputControl>();
    if (!FPSWalkerComponent) FPSWalkerComponent = GetComponent<FPSRigidBodyWalker>();
    if (mainCamTransform) {
        GameObject& cam = mainCamTransform->gameObject();
        if (!CameraControlComponent) CameraControlComponent = cam.GetComponent<CameraControl>();
        if (!MouseLookComponent && mainCamTransform->parent())
            MouseLookComponent =
                mainCamTransform->parent()->gameObject().GetComponent<SmoothMouseLook>();
    }
    if (!weaponObj && CameraControlComponent) weaponObj = CameraControlComponent->weaponObj;
    if (weaponObj && !PlayerWeaponsComponent)
        PlayerWeaponsComponent = weaponObj->GetComponent<WeaponSet>();
    if (!WeaponPivotComponent && IronsightsComponent)
        WeaponPivotComponent = IronsightsComponent->WeaponPivotComponent;
    if (painFadeObj && !PainFadeComponent)
        PainFadeComponent = painFadeObj->GetComponent<PainFade>();
    if (levelLoadFadeObj && !LevelLoadFadeComponent)
        LevelLoadFadeComponent = levelLoadFadeObj->GetComponent<LevelLoadFade>();
    if (!NPCRegistryComponent)
        if (GameObject* manager = scene().Find("NPC Manager"))
            NPCRegistryComponent = manager->GetComponent<NPCRegistry>();
    // Sources are told apart by their order on the object. With a single source hitmarkfx stays
    // null and the hit marker appears without its sound.
    std::vector<AudioSource*> sources = gameObject().GetComponents<AudioSource>();
    if (!otherfx && sources.size() > 0) otherfx = sources[0];
    if (!hitmarkfx && sources.size() > 1) hitmarkfx = sources[1];
    for (AudioSource* s : {otherfx, hitmarkfx})
        if (s) s->spatialBlend = 0.0f;
}

void FPSPlayer::Start() {
    FindReferences();
    Time::timeScale = 1.0f;
    // BulletTimeStep multiplies this stored step by the time scale. Scaling the current step
    // instead would compound from frame to frame.
    initialFixedTime = Time::fixedDeltaTime;
    // Pairs of layers whose bodies never touch (the player's body and its helpers, ragdoll
    // parts among themselves and against the level's decoration).
    static constexpr int kIgnored[][2] = {{11, 12}, {12, 12}, {8, 2}, {8, 13},
                                          {8, 12},  {8, 11},  {8, 10}};
    if (PhysicsWorld* world = PhysicsWorld::Of(scene()))
        for (const auto& pair : kIgnored) world->IgnoreLayerCollision(pair[0], pair[1], true);
    if (LevelLoadFadeComponent) LevelLoadFadeComponent->FadeAndLoadLevel(kBlack, 1.5f, true);

    if (CrosshairGuiTexture) {
        if (aimingReticle) CrosshairGuiTexture->sprite = aimingReticle;
        // The alpha kept here is what CrosshairStep gives a centred crosshair outside zoom.
        initialReticleColor = CrosshairGuiTexture->color;
    }
    if (hitmarkerGuiTexture) {
        if (hitmarkerReticle) hitmarkerGuiTexture->sprite = hitmarkerReticle;
        // Hidden until UpdateHitmarker enables it for a fresh hit.
        hitmarkerGuiTexture->SetEnabled(false);
    }
    pickupReticleColor.a = 0.95f;
    if (PainFadeComponent && PainFadeComponent->painImage)
        PainColor = PainFadeComponent->painImage->color;

    for (HealthText* t : healthTexts) {
        if (!t) continue;
        // The maximum is set before UpdateReadouts below writes the current value.
        t->maximumHealth = maximumHitPoints;
        SetShown(t, showHealth);
    }
    UpdateReadouts();
    for (MeterText* t : hungerTexts) {
        SetShown(t, usePlayerHunger);
        if (t) t->meterGui = std::round(hungerPoints);
    }
    for (MeterText* t : thirstTexts) {
        SetShown(t, usePlayerThirst);
        if (t) t->meterGui = std::round(thirstPoints);
    }
    // The wave counters belong to a game type nothing sets; they show only if it is 2.
    const bool waves = PrefsStore::Get().GetInt("Game Type", 0) == 2;
    if (waveText) waveText->SetActive(waves);
    if (warmupText) warmupText->SetActive(waves);
}

// Only the display is rounded; hitPoints keeps its fraction, so small regeneration steps add up.
// 99.6 hit points show as 100.
void FPSPlayer::UpdateReadouts() {
    const float shown = static_cast<float>(Mathf::RoundToInt(hitPoints));
    for (HealthText* t : healthTexts)
        if (t) t->healthGui = shown;
}

// Needs a known attacker, so falls and hazards cannot be blocked. The weapon must block with its
// zoom, the zoom must be up, and the last swing or shot must be over, which is when shootStartTime
// plus fireRate has passed. A weapon limited to melee lets other hits through.
bool FPSPlayer::BlocksHit(Transform* attacker, bool isMeleeAttack) {
    const DrawnWeapon* w = WeaponBehaviorComponent;
    if (!attacker || !w) return false;
    if (!(w->zoomIsBlock && w->blockDefenseAmt > 0.0f && zoomed)) return false;
    if (w->onlyBlockMelee && !isMeleeAttack) return false;
    if (!(w->shootStartTime + w->fireRate < Now())) return false;
    // Normalizing makes the dot product a cosine that does not depend on distance: 1 is straight
    // ahead, 0 is to the side. A blockCoverage of 0.5 therefore blocks attackers within 60 degrees
    // of the facing direction.
    const glm::vec3 toAttacker = Vec3::Normalized(attacker->position() - transform().position());
    blockAngle = glm::dot(toAttacker, transform().forward());
    return blockAngle > w->blockCoverage;
}

void FPSPlayer::FlashPain(const glm::vec4& color) {
    if (painFadeObj) painFadeObj->SetActive(true);
    if (PainFadeComponent) PainFadeComponent->FadeIn(color, 0.75f);
}

// Turns the camera a small fraction of the way towards a randomly offset rotation. The blend
// decides how much of the offset is felt, and nothing happens in third person.
void FPSPlayer::KickCamera(float damage, bool blocked) {
    if (!mainCamTransform) return;
    if (CameraControlComponent && CameraControlComponent->thirdPersonActive) return;
    // Each axis kicks by 50..100 degrees either way, or not at all.
    auto kick = [] {
        int v = Random::Range(-100, 101);
        // Small values are pushed out to 50 so that a kick that happens is noticeable; exactly 0
        // stays 0.
        if (v >= 1 && v <= 49) v = 50;
        if (v <= -1 && v >= -49) v = -50;
        return static_cast<float>(v);
    };
    const float pitch = kick(), yaw = kick();
    const glm::vec3 e = Quat::ToEuler(mainCamTransform->localRotation());
    const glm::quat target = Quat::Euler(e.x - pitch, e.y - yaw, e.z);
    float blend;
    if (blocked) {
        // A blocked hit gives a small fixed jolt, whatever the damage.
        blend = 0.025f;
    } else {
        // With the default painScreenKickAmt of 0.016 the divisor is 0.16, so 10 damage gives
        // 62.5. Aiming down sights cuts that to a third, but a zoom that serves as a block does
        // not. The clamp then limits the turn to 15% of the way to the target.
        blend = damage / (painScreenKickAmt * 10.0f);
        const DrawnWeapon* w = WeaponBehaviorComponent;
        if (zoomed && !(w && w->zoomIsBlock)) blend /= 3.0f;
        blend = std::clamp(blend, 0.0f, 0.15f);
    }
    lastKickBlend = blend;
    mainCamTransform->SetLocalRotation(
        Quat::Slerp(mainCamTransform->localRotation(), target, blend));
}

// The order of the steps matters: the block is judged first because it reduces the damage, the
// health is lowered before the sound is chosen because the choice reads what is left, and death is
// tested last, once the effects of the hit have played.
void FPSPlayer::ApplyDamage(float damage, Transform* attacker, bool isMeleeAttack) {
    // A NaN would stay in the hit points for the rest of the run, and a negative amount would
    // heal past the maximum: whoever sent it is at fault, and the hit is dropped.
    if (!std::isfinite(damage) || damage < 0.0f) {
        Log::Error(
            "FPSPlayer: damage of {} hit points refused: expected a finite amount of 0 or "
            "more",
            damage);
        return;
    }
    // Later hits on a dead player stop here, so they do not run Die again or play any effects.
    if (dead()) {
        if (!showHpUnderZero) hitPoints = 0.0f;
        return;
    }
    if (IndicatorDamage* arrow = IndicatorDamage::instance()) arrow->indicatorArrow(attacker);

    // Must be tested before the end of this method, where a hit may clear `zoomed`, which the test
    // depends on.
    const bool blocked = BlocksHit(attacker, isMeleeAttack);
    if (blocked) {
        const DrawnWeapon* w = WeaponBehaviorComponent;
        if (otherfx && w->blockSound) otherfx->PlayOneShot(w->blockSound, 1.0f);
        if (blockParticles && mainCamTransform) {
            blockParticles->transform().SetPosition(
                mainCamTransform->position() + mainCamTransform->forward() * blockParticlesPos);
            // Releases one second's worth of particles in a single burst: a rate of 20 emits 20.
            for (ParticleSystem* p : blockParticles->GetComponentsInChildren<ParticleSystem>())
                p->Emit(Mathf::RoundToInt(p->emissionRate));
        }
        // A blockDefenseAmt of 0.75 lets 40 damage through as 10. The reduced amount is used from
        // here on.
        damage *= 1.0f - w->blockDefenseAmt;
        // While this is set ZoomStep treats the zoom as released.
        blockState = true;
    }

    // Set for blocked hits and for an invulnerable player too, so these also restart the
    // regeneration delay.
    timeLastDamaged = Now();
    if (!invulnerable) hitPoints -= damage;
    if (hitPoints <= 30.0f) GlobalConstant::isNearToDie = true;
    UpdateReadouts();

    if (!blocked) {
        painFadeColor = PainColor;
        // Up to 0.1 of extra alpha makes repeated flashes differ slightly.
        painFadeColor.a = PainColor.a + 0.1f * Random::value();
        FlashPain(painFadeColor);
    }

    const float now = Now();
    const bool underWater = FPSWalkerComponent && FPSWalkerComponent->holdingBreath;
    AudioClipPtr pain;
    // A player holding their breath gets the drowning clip or none, even for a blocked hit. Above
    // water a blocked hit has no pain sound, as the block sound has already played.
    if (underWater) {
        if (now > gotHitTimer && painDrown) pain = painDrown;
    } else if (!blocked && now > gotHitTimer && painBig && painLittle) {
        // The strong clip answers a heavy hit or low remaining health. 35 damage at 150 hit points
        // qualifies by amount; 10 damage at 45 leaves 35 and qualifies by health; 10 damage at 60
        // leaves 50 and plays the light clip.
        pain = (damage > 30.0f || hitPoints < 40.0f) ? painBig : painLittle;
    }
    if (pain) {
        if (otherfx) otherfx->PlayOneShot(pain, 1.0f);
        // Spaces the cries 0.5 to 0.75 seconds apart under rapid hits. The timer moves only when a
        // clip was chosen.
        gotHitTimer = now + Random::Range(0.5f, 0.75f);
    }

    KickCamera(damage, blocked);

    if (const DrawnWeapon* w = WeaponBehaviorComponent; w && w->zoomIsBlock) {
        // If hits break the guard, the zoom drops and blockState from a blocked hit stays set, so
        // the button has to be let go before the guard can rise again. Otherwise blockState is
        // cleared at once and the guard holds.
        if (w->hitCancelsBlock)
            zoomed = false;
        else
            blockState = false;
    }
    if (dead()) Die();
}

// Without a float amount the message is dropped. A second element of another type counts as no
// attacker, which also rules out a block, and a third of another type counts as not melee.
void FPSPlayer::ApplyDamagePacked(const std::array<MessageArg, 3>& packed) {
    const float* damage = std::any_cast<float>(&packed[0]);
    if (!damage) {
        Log::Debug("FPSPlayer: packed damage without a float amount; ignored");
        return;
    }
    Transform* const* attacker = std::any_cast<Transform*>(&packed[1]);
    const bool* melee = std::any_cast<bool>(&packed[2]);
    ApplyDamage(*damage, attacker ? *attacker : nullptr, melee && *melee);
}

// Does nothing for a dead player, so healing cannot revive. 190 hit points plus 25 stop at a
// maximum of 200. A negative amount normally becomes a hit with its effects; with isHungryThirsty
// it is only subtracted, and the caller has to test for death, as MeterStep does.
void FPSPlayer::HealPlayer(float healAmt, bool isHungryThirsty) {
    if (!std::isfinite(healAmt)) {
        Log::Error("FPSPlayer: healing of {} hit points refused: not a finite amount", healAmt);
        return;
    }
    if (dead()) return;
    if (hitPoints + healAmt > maximumHitPoints) {
        hitPoints = maximumHitPoints;
    } else if (healAmt >= 0.0f || isHungryThirsty) {
        hitPoints += healAmt;
    } else {
        ApplyDamage(-healAmt, nullptr, false);
    }
    UpdateReadouts();
}

// The meter counts up towards starving, so a negative amount relieves hunger. Infinite and NaN
// amounts are refused because a NaN would pass through the clamp and stay in the meter.
void FPSPlayer::UpdateHunger(float amount) {
    if (!std::isfinite(amount)) {
        Log::Error("FPSPlayer: hunger change of {} refused: not a finite amount", amount);
        return;
    }
    // The clamp returns the limit itself when exceeded, which the exact equality test in MeterStep
    // relies on.
    hungerPoints = std::clamp(hungerPoints + amount, 0.0f, maxHungerPoints);
    for (MeterText* t : hungerTexts)
        if (t) t->meterGui = std::round(hungerPoints);
}

// Follows the same rules as UpdateHunger, including the clamp to the exact maximum.
void FPSPlayer::UpdateThirst(float amount) {
    if (!std::isfinite(amount)) {
        Log::Error("FPSPlayer: thirst change of {} refused: not a finite amount", amount);
        return;
    }
    thirstPoints = std::clamp(thirstPoints + amount, 0.0f, maxThirstPoints);
    for (MeterText* t : thirstTexts)
        if (t) t->meterGui = std::round(thirstPoints);
}

// Ends bullet time, plays the death or drowning clip, stops the walker and halts any running level
// fade. It does not reload the level; RestartMap does that.
void FPSPlayer::Die() {
    bulletTimeActive = false;
    FPSRigidBodyWalker* walker = FPSWalkerComponent;
    const AudioClipPtr& clip = walker && walker->drowning ? dieDrown : die;
    if (otherfx && clip) otherfx->PlayOneShot(clip, 1.0f);
    if (walker) {
        walker->inputX = walker->inputY = 0.0f;
        walker->cancelSprint = true;
    }
    if (LevelLoadFadeComponent) LevelLoadFadeComponent->StopAllCoroutines();
}

void FPSPlayer::UpdateHitTime() {
    hitTime = Now();
    // Clearing the flag rearms the marker, so a second hit within the 0.3 second display plays the
    // sound again.
    hitMarkerState = false;
}

// A call while bullet time is already running is ignored and does not lengthen it.
void FPSPlayer::ActivateBulletTime(float duration) {
    if (bulletTimeActive) return;
    bulletTimeActive = true;
    StartCoroutine("BulletTimeTimer", BulletTimeTimer(duration));
}

// Polls in steps of 0.1 game seconds, so the end can come slightly after `duration`. Clearing the
// flag only starts the return; BulletTimeStep eases the time scale back.
Sequence FPSPlayer::BulletTimeTimer(float duration) {
    const float start = Now();
    while (Now() - start < duration) co_await WaitForSeconds{0.1f};
    bulletTimeActive = false;
}

void FPSPlayer::RestartMap() {
    // Set first so that slow motion or a pause does not carry over into the restart.
    Time::timeScale = 1.0f;
    if (LevelLoadFadeComponent) {
        // Stops an earlier fade before starting the new one, so the two do not run side by side.
        LevelLoadFadeComponent->StopAllCoroutines();
        LevelLoadFadeComponent->FadeAndLoadLevel(kBlack, 1.2f, false);
    }
    // Keeps BulletTimeStep from rescaling the physics step while the level fades out.
    restarting = true;
    if (FPSRigidBodyWalker* walker = FPSWalkerComponent) {
        walker->inputX = walker->inputY = 0.0f;
        walker->cancelSprint = true;
    }
    if (WeaponBehaviorComponent) WeaponBehaviorComponent->shooting = false;
}

void FPSPlayer::BulletTimeStep() {
    if (!allowBulletTime) return;
    FPSRigidBodyWalker* walker = FPSWalkerComponent;
    if (InputComponent && InputComponent->bulletTimePress) {
        // The button toggles the mode and sets the walker's speed with it, never below normal.
        // ActivateBulletTime changes only the flag, so bullet time started that way leaves the
        // speed alone.
        bulletTimeActive = !bulletTimeActive;
        if (walker)
            walker->moveSpeedMult = bulletTimeActive ? std::max(sloMoMoveSpeed, 1.0f) : 1.0f;
    }
    // The pitch follows the time scale so the player's sounds slow down with the world. This sits
    // above the pause check, so the pitch is also 0 during a pause.
    for (AudioSource* s : {otherfx, hitmarkfx})
        if (s) s->pitch = Time::timeScale;
    // A time scale of 0 belongs to the pause menu and the result panels: left alone.
    if (Time::timeScale <= 0.0f) return;
    // Shrinks the physics step with the time scale to keep motion smooth: 0.02 at a scale of 0.35
    // becomes 0.007 seconds.
    if (!restarting) Time::fixedDeltaTime = initialFixedTime * Time::timeScale;
    const float step = 3.0f * Time::deltaTime;
    if (bulletTimeActive) {
        // The flag remembers that the enter sound has played, so each change of mode sounds once
        // although this runs every frame.
        if (!bullettimefxstate) {
            if (otherfx && enterBulletTimeFx) otherfx->PlayOneShot(enterBulletTimeFx, 1.0f);
            bullettimefxstate = true;
        }
        Time::timeScale = Mathf::MoveTowards(Time::timeScale, bulletTimeSpeed, step);
    } else {
        if (bullettimefxstate) {
            if (otherfx && exitBulletTimeFx) otherfx->PlayOneShot(exitBulletTimeFx, 1.0f);
            bullettimefxstate = false;
            if (walker) walker->moveSpeedMult = 1.0f;
        }
        if (Time::timeScale != 1.0f) {
            Time::timeScale = Mathf::MoveTowards(Time::timeScale, 1.0f, step);
            // Snaps the last stretch, so 0.96 becomes exactly 1 and the test above ends the
            // easing.
            if (std::abs(Time::timeScale - 1.0f) < 0.05f) Time::timeScale = 1.0f;
        }
    }
}

// Keeps no timer of its own: each hit moves timeLastDamaged and so restarts the delay. At 25
// points per second a frame of 0.02 seconds restores 0.5.
void FPSPlayer::RegenerationStep() {
    if (regenerateHealth && hitPoints < maxRegenHealth &&
        timeLastDamaged + healthRegenDelay < Now())
        HealPlayer(healthRegenRate * Time::deltaTime, false);
}

// Serves both meters: the references point at the hunger or the thirst fields, and `hunger`
// selects the matching update method. Every interval adds a point, and a full meter costs health
// every dmgInterval.
void FPSPlayer::MeterStep(bool enabled, float& points, float maxPoints, float interval,
                          float& lastTime, float dmgInterval, float dmgAmt, float& lastDmgTime,
                          std::array<MeterText*, 2>& texts, bool hunger) {
    // Compares first so that SetActive is called only when the setting has changed, which also
    // lets a level switch a meter on or off during play.
    for (MeterText* t : texts)
        if (t && t->gameObject().activeSelf() != enabled) SetShown(t, enabled);
    if (!enabled) return;
    const float now = Now();
    if (lastTime + interval < now) {
        if (hunger)
            UpdateHunger(1.0f);
        else
            UpdateThirst(1.0f);
        lastTime = now;
    }
    // `points` refers to the field just updated above, so a meter that fills in this frame can
    // already do damage.
    if (points == maxPoints && lastDmgTime + dmgInterval < now && hitPoints > 0.0f) {
        // The true flag bypasses ApplyDamage, so there is no indicator, sound or kick; the flash
        // and the death check therefore follow here.
        HealPlayer(dmgAmt, true);
        if (PainFadeComponent) FlashPain(PainColor);
        if (dead()) Die();
        // Counts as damage, so starving or parching also holds back regeneration.
        timeLastDamaged = now;
        lastDmgTime = now;
    }
}

// Acts on the edges of the button: pressing flips `zoomed`, and letting go clears it if the press
// outlasted zoomDelay. With a delay of 0.4, a tap of 0.2 seconds leaves the zoom on until the next
// press, while a hold of 1 second ends it on release.
void FPSPlayer::ZoomStep() {
    const DrawnWeapon* w = WeaponBehaviorComponent;
    const FPSRigidBodyWalker* walker = FPSWalkerComponent;
    const bool button = InputComponent && InputComponent->zoomHold;
    // A reload, a prone move or a hidden weapon counts as letting go, even with the button down.
    // When that ends and the button is still held, it counts as a new press.
    const bool held = button && w && w->canZoom && !blockState &&
                      !(IronsightsComponent && IronsightsComponent->reloading) &&
                      !(walker && (walker->proneMove || walker->hideWeapon));
    const float now = Now();
    if (held) {
        if (!zoomStartState) {
            zoomStart = now;
            zoomStartState = true;
            zoomEndState = false;
            zoomed = !zoomed;
        }
    } else {
        // Depends on the button itself, not on `held`; otherwise a broken guard could come back up
        // without a fresh press.
        if (!button) blockState = false;
        if (!zoomEndState) {
            zoomEnd = now;
            zoomEndState = true;
            zoomStartState = false;
            // The delay shrinks with the time scale because both stamps are in game time: 0.4 at a
            // scale of 0.35 is 0.14 game seconds.
            if (zoomEnd - zoomStart > zoomDelay * Time::timeScale) zoomed = false;
        }
    }
    if (walker && walker->proneMove) zoomed = false;
}

// Shows the marker for 0.3 seconds after hitTime. The flag makes the sound play once per hit, and
// melee weapons get neither marker nor sound.
void FPSPlayer::UpdateHitmarker() {
    const DrawnWeapon* w = WeaponBehaviorComponent;
    hitmarkerColor.a = 0.7f;
    if (hitTime + 0.3f > Now()) {
        if (!hitMarkerState && !(w && (w->meleeSwingDelay != 0.0f || w->meleeActive))) {
            if (hitmarkerGuiTexture) {
                hitmarkerGuiTexture->SetEnabled(true);
                hitmarkerGuiTexture->color = hitmarkerColor;
            }
            if (hitmarkfx && hitMarker) hitmarkfx->PlayOneShot(hitMarker, 1.0f);
            hitMarkerState = true;
        }
    } else {
        hitMarkerState = false;
        if (hitmarkerGuiTexture && hitmarkerGuiTexture->enabled())
            hitmarkerGuiTexture->SetEnabled(false);
    }
}

// Prefers pickupTex over pickupReticle. If the chosen picture is missing, the sprite already shown
// stays.
void FPSPlayer::UpdateReticle(bool pickup) {
    if (!CrosshairGuiTexture) return;
    const std::shared_ptr<Sprite>& picture =
        pickup ? (pickupTex ? pickupTex : pickupReticle) : aimingReticle;
    if (picture) CrosshairGuiTexture->sprite = picture;
}

// Works in two stages: in first person it decides whether the crosshair is visible, then it turns
// that into a colour. Third person leaves the visibility as it was.
void FPSPlayer::CrosshairStep() {
    const DrawnWeapon* w = WeaponBehaviorComponent;
    const bool thirdPerson = CameraControlComponent && CameraControlComponent->thirdPersonActive;
    const float now = Now();
    if (!thirdPerson) {
        // Empty hands and melee weapons without a block never hide the crosshair.
        const bool rulesApply = w && !w->unarmed && (w->meleeSwingDelay == 0.0f || w->zoomIsBlock);
        bool hide = false;
        if (rulesApply) {
            const bool reloading = IronsightsComponent && IronsightsComponent->reloading;
            const bool dz = MouseLookComponent && MouseLookComponent->dzAiming && !w->zoomIsBlock;
            hide = reloading || (zoomed && !w->showZoomedCrosshair && !dz);
        }
        if (hide) {
            crosshairVisibleState = false;
        } else if (!crosshairVisibleState && now - zoomStopTime > 0.2f) {
            bool back = true;
            // After a zoom the crosshair waits 0.2 seconds. A weapon that loads fewer rounds at a
            // time than its clip holds also waits until the clip is full or the last reload has
            // run its time.
            if (w && w->bulletsToReload < w->bulletsPerClip)
                back = w->bulletsLeft >= w->bulletsPerClip ||
                       w->reloadLastStartTime + w->reloadLastTime < now;
            if (back) crosshairVisibleState = true;
        }
    }
    if (!CrosshairGuiTexture) return;
    glm::vec4 tint = reticleColor;
    if (!crosshairEnabled || !crosshairVisibleState) {
        // Hides by alpha, so the image stays enabled.
        tint.a = 0.0f;
    } else {
        // A crosshair that wanders off the centre (dead-zone aiming, sway leading) or marks the
        // sights is drawn at full strength; a plain centred one keeps its own opacity.
        const bool moving = WeaponPivotComponent && (WeaponPivotComponent->deadzoneLooking ||
                                                     WeaponPivotComponent->swayLeadingMode);
        tint.a = (moving || zoomed) ? 1.0f : initialReticleColor.a;
    }
    CrosshairGuiTexture->color = tint;
}

namespace {
// Looks through the parents because the collider that was hit may sit on a child of the pickup.
bool IsPickup(const GameObject& go) {
    return go.GetComponentInParent<HealthPickup>() || go.GetComponentInParent<FoodPickup>() ||
           go.GetComponentInParent<DrinkPickup>() || go.GetComponentInParent<PickupItem>();
}
}  // namespace

// Casts one short ray and uses it for the reticle, picking up, the back-stab test and orders to
// partners. When the ray is not cast, for example during a reload, a weapon switch or a run, the
// reticle falls back to aiming and nothing can be picked up.
void FPSPlayer::UseRayStep() {
    InputControl* in = InputComponent;
    FPSRigidBodyWalker* walker = FPSWalkerComponent;
    const DrawnWeapon* w = WeaponBehaviorComponent;
    const float now = Now();
    PhysicsWorld* world = PhysicsWorld::Of(scene());
    const bool useDown = in && in->useHold;
    const bool usePress = in && in->usePress;

    const bool running = walker && walker->canRun && in && in->moveY > 0.0f;
    const bool cast =
        world && mainCamTransform && !(IronsightsComponent && IronsightsComponent->reloading) &&
        !(w && w->lastReload) && !(PlayerWeaponsComponent && PlayerWeaponsComponent->switching) &&
        !(walker && walker->holdingObject) && !running &&
        !(walker && now - walker->sprintStopTime < 0.4f);
    // Empty hands hang at the camera: their aim line is the view.
    const glm::vec3 dir =
        mainCamTransform ? (w && !w->unarmed ? w->weaponLookDirection : mainCamTransform->forward())
                         : Vec3::forward;
    RaycastHit hit;
    bool hitSomething = false;
    if (cast) {
        glm::vec3 origin = mainCamTransform->position();
        // The third-person camera stands back, so the start moves forward by that distance and the
        // reach is not used up on the gap.
        if (CameraControlComponent && CameraControlComponent->thirdPersonActive)
            origin += dir * CameraControlComponent->zoomDistance;
        const float reach = reachDistance + (walker ? walker->playerHeightMod : 0.0f);
        hitSomething =
            world->Raycast(origin, dir, &hit, reach, rayMask, QueryTriggerInteraction::Ignore);
    }

    if (usePress) {
        usePressTime = now;
        // Remembers what was under the crosshair at the press. The pointer is only compared on
        // release, never followed.
        objToPickup = hitSomething ? hit.collider : nullptr;
    }
    if (in && in->usePressUp) useReleaseTime = now;

    const bool usable = hitSomething && hit.gameObject && hit.gameObject->CompareTag("Usable");
    UpdateReticle(usable && IsPickup(*hit.gameObject));
    // Picks up on release, not on press: a press at 10.0 released at 10.2 over the same collider
    // works, one released at 10.5 does not.
    if (usable && !useDown && useReleaseTime - usePressTime < 0.4f && now - usePressTime < 0.4f &&
        hit.collider == objToPickup) {
        GameObject* user = &gameObject();
        hit.gameObject->SendMessageUpwards("PickUpItem", MessageArg(user));
        hit.gameObject->SendMessageUpwards("ActivateObject", MessageArg(user));
        if (walker) walker->cancelSprint = true;
        pickUpBtnState = false;
        // Moves the press far into the past, so the same tap cannot trigger again in the following
        // frames.
        usePressTime = -8.0f;
        objToPickup = nullptr;
    }

    canBackstab = false;
    AI* npc = nullptr;
    if (hitSomething && hit.gameObject) {
        // A body part names its soldier directly; the search through the parents covers other
        // colliders.
        if (auto* part = hit.gameObject->GetComponent<LocationDamage>()) npc = part->AIComponent;
        if (!npc) npc = hit.gameObject->GetComponentInParent<AI>();
        if (npc && hit.gameObject->GetComponent<LocationDamage>()) {
            // The player stands behind the soldier: a knife in the back.
            const Transform& t = npc->transform();
            const glm::vec3 toPlayer = transform().position() - t.position();
            // A negative dot product puts the player in the half-space behind the soldier:
            // standing 1 metre directly behind gives -1.
            canBackstab = glm::dot(t.forward(), toPlayer) < 0.0f;
        }
    }
    // pickUpBtnState is true only if the button was up at the end of the previous frame, so
    // holding it gives one order.
    if (usePress && pickUpBtnState) {
        if (npc && npc->factionNum == 1 && npc->followOnUse) {
            npc->CommandNPC();
            pickUpBtnState = false;
            if (walker) walker->cancelSprint = true;
        } else if (!usable && world && mainCamTransform) {
            // Pointing anywhere else sends the partners who follow the player there.
            RaycastHit far;
            if (world->Raycast(mainCamTransform->position(), mainCamTransform->forward(), &far,
                               500.0f, rayMask, QueryTriggerInteraction::Ignore)) {
                // Looks again because the registry may not have been found at start.
                if (!NPCRegistryComponent) NPCRegistryComponent = NPCRegistry::Find();
                if (NPCRegistryComponent) NPCRegistryComponent->MoveFolowingNpcs(far.point);
                moveCommandedTime = now;
            }
        }
    }
    pickUpBtnState = !useDown;
}

void FPSPlayer::Update() {
    // Comes first because the steps below read the drawn weapon, which may have changed since the
    // last frame.
    if (PlayerWeaponsComponent) WeaponBehaviorComponent = PlayerWeaponsComponent->drawnWeapon();
    const bool wasZoomed = zoomed;

    BulletTimeStep();
    if (IronsightsComponent) {
        // Sets the delay before ZoomStep uses it. With 0 any release ends the zoom; with 999 no
        // ordinary press is long enough, so only the next press ends it.
        switch (IronsightsComponent->zoomMode) {
            case WeaponSights::zoomType::hold:
                zoomDelay = 0.0f;
                break;
            case WeaponSights::zoomType::toggle:
                zoomDelay = 999.0f;
                break;
            case WeaponSights::zoomType::both:
                zoomDelay = 0.4f;
                break;
        }
    }
    RegenerationStep();
    MeterStep(usePlayerHunger, hungerPoints, maxHungerPoints, hungerInterval, lastHungerTime,
              starveInterval, starveDmgAmt, lastStarveTime, hungerTexts, true);
    MeterStep(usePlayerThirst, thirstPoints, maxThirstPoints, thirstInterval, lastThirstTime,
              thirstDmgInterval, thirstDmgAmt, lastThirstDmgTime, thirstTexts, false);
    ZoomStep();
    UpdateHitmarker();
    CrosshairStep();
    UseRayStep();
    // CrosshairStep measures its 0.2 second wait from this moment.
    if (wasZoomed && !zoomed) zoomStopTime = Now();
}

// Starts from the screen centre and moves away only if a drawn weapon aims by ray. The ray follows
// the weapon's direction for 100 metres; on a miss, a point 200 metres out stands in for the
// target.
void FPSPlayer::PlaceCrosshair() {
    const DrawnWeapon* w = WeaponBehaviorComponent;
    glm::vec2 point{0.5f, 0.5f};
    Camera* camera =
        mainCamTransform ? mainCamTransform->gameObject().GetComponent<Camera>() : nullptr;
    const bool aimRay = (MouseLookComponent && MouseLookComponent->dzAiming) || raycastCrosshair;
    if (camera && w && !w->unarmed && aimRay) {
        RaycastHit hit;
        glm::vec3 target;
        PhysicsWorld* world = PhysicsWorld::Of(scene());
        if (world && world->Raycast(mainCamTransform->position(), w->weaponLookDirection, &hit,
                                    100.0f, rayMask, QueryTriggerInteraction::Ignore))
            target = hit.point;
        else
            target = w->origin + (WeaponPivotComponent ? WeaponPivotComponent->transform().forward()
                                                       : mainCamTransform->forward()) *
                                     200.0f;
        const glm::vec3 v = camera->WorldToViewportPoint(target);
        // A point behind the camera has no meaningful place on the screen, so the centre is kept.
        if (v.z > 0.0f) point = {v.x, v.y};
    }
    crosshairViewport = point;
    // Viewport y runs up from the bottom; the UI's anchors run down from the top.
    const glm::vec2 anchor{point.x, 1.0f - point.y};
    for (Image* image : {CrosshairGuiTexture, hitmarkerGuiTexture}) {
        if (!image) continue;
        if (auto* rect = image->GetComponent<RectTransform>()) {
            // Equal anchors with no offset pin the image to a fraction of its parent, whatever the
            // resolution. A viewport point of (0.5, 0.75) becomes the anchor (0.5, 0.25).
            rect->anchorMin = rect->anchorMax = anchor;
            rect->anchoredPosition = glm::vec2(0.0f);
        }
    }
}

// Runs after Update so that the crosshair follows the weapon and zoom state of the current frame.
void FPSPlayer::LateUpdate() {
    PlaceCrosshair();
}

void FPSPlayer::WaveDisplays(GameObject*& wave, GameObject*& waveShadow, GameObject*& warmup,
                             GameObject*& warmupShadow) const {
    // This HUD draws the wave counters without shadows.
    wave = waveText;
    warmup = warmupText;
    // Callers must accept null here, and also for the counters if the scene sets none.
    waveShadow = warmupShadow = nullptr;
}
