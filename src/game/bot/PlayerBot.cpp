#include "game/bot/PlayerBot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Input.h"
#include "game/combat/npc/AI.h"
#include "game/combat/player/FPSPlayer.h"
#include "game/combat/player/SmoothMouseLook.h"
#include "game/combat/weapons/PlayerWeapons.h"
#include "game/combat/weapons/WeaponBehavior.h"
#include "game/mission/GamePlay.h"
#include "game/mission/WaterLevelFail.h"
#include "game/state/GlobalConstant.h"

namespace {
constexpr float kAimErrorHold = 0.6f;      // s an aim error is kept before a new one is drawn
constexpr float kAimErrorMetres = 0.45f;   // m of aim error at accuracy 0
constexpr float kBlastClearance = 22.0f;   // m from a planted charge before waiting for it
constexpr float kBlastWait = 25.0f;        // s after planting it waits for the blast at most
constexpr float kPlantAfterQuiet = 3.0f;   // s with no soldier seen or heard before planting
constexpr float kPlantWaitAtMost = 15.0f;  // s at a point waiting for that quiet, then it plants
constexpr float kHoldQuiet = 5.0f;     // s with no soldier seen or heard before a hurt bot moves on
constexpr float kHoldAtMost = 60.0f;   // s it holds cover at most, then goes on regardless
constexpr float kCoverKeptFor = 1.0f;  // s a cover picked is kept before looking again
constexpr float kHeardFor = 4.0f;      // s a heard shot stays worth turning to
constexpr float kHeadAimCare = 0.4f;   // share of the aim error left when aiming at a head
constexpr float kChestHalfWidth = 0.22f;  // m: the aim is good within this of the chest's middle
constexpr float kHeadHalfWidth = 0.1f;    // m, the same for the head

float WrapDegrees(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0) a += 360.0f;
    return a - 180.0f;
}

bool Shown(const GameObject* go) {
    return go && go->activeInHierarchy();
}
}  // namespace

void PlayerBot::Start() {
    random_.Seed(seed);
    player_ = scene().FindObjectOfType<FPSPlayer>();
    look_ = player_ ? player_->MouseLookComponent : nullptr;
    weapons_ = scene().FindObjectOfType<PlayerWeapons>();
    mission_ = scene().FindObjectOfType<GamePlay>();
    lastHitPoints_ = player_ ? player_->hitPoints : 0;
    lastKits_ = mission_ ? mission_->HealthKit : 0;
    lastPlace_ = start_ = Feet();
    lastPlaceAt_ = Now();
    // The river and pools that end the mission, as a player sees their surfaces.
    std::vector<WaterLevelFail*> water;
    scene().FindObjectsOfType(water);
    for (const WaterLevelFail* w : water)
        if (const Collider* shape = w->GetComponent<Collider>())
            water_.emplace_back(shape->bounds().min(), shape->bounds().max());
    BuildExploreGrid();
}

float PlayerBot::Now() const {
    return static_cast<float>(Time::time);
}

glm::vec3 PlayerBot::Eye() const {
    if (player_ && player_->mainCamTransform) return player_->mainCamTransform->position();
    return Feet() + glm::vec3(0, 1.6f, 0);
}

glm::vec3 PlayerBot::Feet() const {
    return player_ ? player_->transform().position() - glm::vec3(0, 1.0f, 0) : glm::vec3(0.0f);
}

void PlayerBot::ReleaseAll() {
    intent_ = Intent{};
    ApplyInput();
}

void PlayerBot::ApplyInput() {
    const Intent& i = intent_;
    Input::SetAxis("Joystick Move X", i.move.x);
    Input::SetAxis("Joystick Move Y", i.move.y);
    // The look axes are pointer movement: this frame's turn, set afresh every frame.
    Input::SetAxis("Mouse X", i.look.x);
    Input::SetAxis("Mouse Y", i.look.y);
    // The trigger is pulled and let go on alternate frames, as a thumb taps: a semi-automatic
    // gun fires once per pull, an automatic one at its own rate either way.
    firePulled_ = i.fire && !firePulled_;
    Input::SetButton("Fire", firePulled_);
    auto tap = [](const char* name, bool now, bool before) {
        if (now && !before) Input::TapButton(name);
    };
    tap("Reload", i.reload, applied_.reload);
    tap("Jump", i.jump, applied_.jump);
    tap("Select Next Weapon", i.nextWeapon, applied_.nextWeapon);
    tap("HealthRecover", i.heal, applied_.heal);
    tap("Use", i.use, applied_.use);
    // The mission's screen buttons through their keys: named inputs, so a recording has them.
    tap("Plant Charge", i.plant, applied_.plant);
    tap("Pause", i.decline, applied_.decline);
    applied_ = i;
}

void PlayerBot::LateUpdate() {
    if (!player_ || !look_) return;
    const Intent before = intent_;
    intent_ = Intent{};
    intent_.reload = false;
    if (GlobalConstant::isGameOver || GlobalConstant::isSuccess) {
        // The mission is decided: hands off. Not yet when the goals are met: until the win's
        // panel shows, a death still loses the mission, so the bot goes on defending itself.
        if (!done_) activity_ = GlobalConstant::isGameOver ? "lost" : "won";
        done_ = true;
        return;
    }
    CountStats();
    if (Offers()) return;
    const float dt = Time::deltaTime;
    if (Time::timeScale <= 0.0f) return;
    Look();
    NoteMines();
    NoteRounds();
    Housekeeping();
    if (OutOfRounds() && FetchRounds(true)) return;
    if (Seen* target = NearestVisible()) {
        lastThreatAt_ = Now();
        lastThreatPlace_ = target->chest;
        Fight(*target, dt);
        return;
    }
    if (Demolition()) return;
    if (heard_ && Now() - heardAt_ < kHeardFor) {
        activity_ = "turning to a shot";
        lastThreatAt_ = Now();
        TurnToward(*heard_, dt);
        WalkTo(*heard_, 4.0f);
        return;
    }
    if (FetchRounds(false)) return;
    if (auto goal = Explore()) {
        activity_ = "exploring";
        WalkTo(*goal, 3.0f, true);
        glm::vec3 ahead = corner_ < corners_.size() ? corners_[corner_] : *goal;
        ahead.y = Eye().y;
        TurnToward(ahead, dt);
    } else {
        activity_ = "searching";
        intent_.look.x = tuning.turnRate * 0.3f * dt / std::max(0.01f, look_->sensitivityAmt);
    }
    (void)before;
}

bool PlayerBot::Offers() {
    if (!mission_) return false;
    // A video offer freezes the game; the bot declines it, as a player without a network would.
    if (Shown(mission_->recoverHealthPannel) || Shown(mission_->recoverGarnadePannel)) {
        activity_ = "declining an offer";
        intent_.decline = !applied_.decline;
        return true;
    }
    return false;
}

void PlayerBot::Housekeeping() {
    WeaponBehavior* w = weapons_ ? weapons_->CurrentWeaponBehaviorComponent : nullptr;
    // Heal when low and a kit is left (the HUD shows both).
    if (mission_ && mission_->HealthKit > 0 && player_->hitPoints < tuning.healthKitHealth)
        intent_.heal = !applied_.heal;
    if (!w) return;
    const bool anyVisible =
        std::any_of(seen_.begin(), seen_.end(), [](const Seen& s) { return s.visible; });
    if (w->bulletsLeft == 0 && w->ammo > 0) intent_.reload = !applied_.reload;
    if (!anyVisible && w->bulletsLeft < w->bulletsPerClip / 2 && w->ammo > 0)
        intent_.reload = !applied_.reload;
    if (w->bulletsLeft == 0 && w->ammo == 0) intent_.nextWeapon = !applied_.nextWeapon;
}

void PlayerBot::CountStats() {
    stats_.seconds = static_cast<float>(Time::timeSinceLevelLoad);
    if (player_->hitPoints < lastHitPoints_)
        stats_.damageTaken += lastHitPoints_ - player_->hitPoints;
    lastHitPoints_ = player_->hitPoints;
    if (player_->hitTime != lastHitTime_ && player_->hitTime > 0) ++stats_.hits;
    lastHitTime_ = player_->hitTime;
    if (mission_) {
        if (mission_->HealthKit < lastKits_) stats_.kitsUsed += lastKits_ - mission_->HealthKit;
        lastKits_ = mission_->HealthKit;
    }
    WeaponBehavior* w = weapons_ ? weapons_->CurrentWeaponBehaviorComponent : nullptr;
    if (!w) return;
    if (w == lastWeapon_ && lastBullets_ > w->bulletsLeft)
        stats_.shots += lastBullets_ - w->bulletsLeft;
    lastWeapon_ = w;
    lastBullets_ = w->bulletsLeft;
}

void PlayerBot::TurnToward(const glm::vec3& point, float dt) {
    const glm::vec3 to = point - Eye();
    if (glm::length(to) < 1e-3f) return;
    const Transform* parent = look_->transform().parent();
    glm::vec3 d =
        parent ? parent->InverseTransformDirection(glm::normalize(to)) : glm::normalize(to);
    d = glm::inverse(look_->originalRotation) * d;
    const float yaw = glm::degrees(std::atan2(d.x, d.z));
    const float pitch = glm::degrees(std::asin(std::clamp(d.y, -1.0f, 1.0f)));
    const float maxStep = tuning.turnRate * dt;
    const float dYaw = std::clamp(WrapDegrees(yaw - look_->rotationX), -maxStep, maxStep);
    const float dPitch = std::clamp(pitch - look_->rotationY, -maxStep, maxStep);
    const float perUnit = std::max(0.01f, look_->sensitivityAmt * Time::timeScale);
    intent_.look = glm::vec2(dYaw, dPitch) / perUnit;
}

bool PlayerBot::Aimed(const glm::vec3& point, float halfWidth) const {
    const glm::vec3 view = look_->transform().forward();
    const glm::vec3 to = point - Eye();
    const float distance = glm::length(to);
    if (distance < 1e-3f) return true;
    const float off =
        glm::degrees(std::acos(std::clamp(glm::dot(view, to / distance), -1.0f, 1.0f)));
    // Within the part's width at that distance, or a degree or so up close.
    return off < std::max(1.2f * halfWidth / kChestHalfWidth,
                          glm::degrees(std::atan(halfWidth / distance)));
}

void PlayerBot::Fight(Seen& target, float dt) {
    activity_ = "fighting";
    if (Now() - aimErrorAt_ > kAimErrorHold) {
        const float r = (1.0f - tuning.accuracy) * kAimErrorMetres;
        aimError_ =
            glm::vec3(random_.Range(-r, r), random_.Range(-r, r) * 0.6f, random_.Range(-r, r));
        aimErrorAt_ = Now();
    }
    const float distance = glm::length(target.chest - Eye());
    // Up close a head shot is worth the extra care: it fells a soldier in a round or two.
    const bool head = distance < tuning.headShotRange;
    const glm::vec3 aim =
        (head ? target.head + aimError_ * kHeadAimCare : target.chest + aimError_) +
        target.velocity * tuning.leadSeconds;
    TurnToward(aim, dt);
    const bool reacted = Now() - target.firstSeen >= tuning.reactionTime;
    WeaponBehavior* w = weapons_ ? weapons_->CurrentWeaponBehaviorComponent : nullptr;
    // Never through a partner: one it hits turns on it.
    const float partnerStep = PartnerInLine(aim);
    intent_.fire = reacted && Aimed(aim, head ? kHeadHalfWidth : kChestHalfWidth) && w &&
                   w->bulletsLeft > 0 && partnerStep == 0.0f;
    const glm::vec3 to = glm::normalize(aim - Eye());
    aim_ = fmt::format(
        "{} at {:.1f} m, fire {} ({}/{} rounds{}{}{}), {:.1f} degrees off, yaw {:.1f} pitch {:.1f}",
        target.ai->gameObject().name(), distance, intent_.fire, w ? w->bulletsLeft : -1,
        w ? w->ammo : -1, w && w->reloading() ? ", reloading" : "",
        w && !w->ready() ? ", drawing" : "", w && !w->canShoot ? ", lowered" : "",
        glm::degrees(
            std::acos(std::clamp(glm::dot(look_->transform().forward(), to), -1.0f, 1.0f))),
        look_->rotationX, look_->rotationY);
    if (BlastPending()) {
        // Never closer to a charge about to go off: the fight is had from the way out.
        glm::vec3 away = Feet() - plantedPoint_;
        away.y = 0;
        if (glm::length(away) < kBlastClearance && blastEscape_)
            WalkTo(*blastEscape_, 2.0f);
        else
            corners_.clear();
        return;
    }
    if (player_->hitPoints < tuning.retreatHealth && !(mission_ && mission_->HealthKit > 0)) {
        if (auto cover = CoverFrom(target.chest)) {
            activity_ = "falling back";
            WalkTo(*cover, 0.8f);
            return;
        }
    }
    if (distance > tuning.engageRange) {
        WalkTo(target.chest, tuning.engageRange * 0.8f);
    } else {
        corners_.clear();
        if (partnerStep != 0.0f) intent_.move = glm::vec2(partnerStep, 0.0f);  // clear the line
    }
}

bool PlayerBot::Demolition() {
    if (!mission_ || GlobalConstant::totalKill < GlobalConstant::targetKill ||
        GlobalConstant::totalc4exploded >= GlobalConstant::targetc4exploded)
        return false;
    const float dt = Time::deltaTime;
    if (GlobalConstant::totalc4exploded > chargesBefore_) {
        chargesBefore_ = GlobalConstant::totalc4exploded;
        plantedAt_ = -100;
    }
    const bool heard = HeardLately(kHeardFor);
    // Planted: walk away from the blast and wait for it, facing any shot heard (a soldier
    // coming round the corner); with none, watching the way back to the charge, where they come.
    if (BlastPending()) {
        activity_ = "clear of the blast";
        glm::vec3 away = Feet() - plantedPoint_;
        away.y = 0;
        const bool walking = glm::length(away) < kBlastClearance && blastEscape_;
        if (walking) WalkTo(*blastEscape_, 2.0f);
        if (heard) {
            TurnToward(*heard_, dt);
        } else if (!walking) {
            TurnToward(plantedPoint_ + glm::vec3(0, Eye().y - Feet().y, 0), dt);
        }
        return true;
    }
    if (HoldCover()) return true;
    if (Shown(mission_->c4ReadyBtn)) {
        // Planting takes both hands for a few seconds: not with a soldier about. It waits at
        // the point, turned to the last shot heard or looking round, for a quiet moment.
        if (atPointSince_ < 0) atPointSince_ = Now();
        const bool quiet =
            Now() - lastThreatAt_ >= kPlantAfterQuiet && !HeardLately(kPlantAfterQuiet);
        if (!quiet && Now() - atPointSince_ < kPlantWaitAtMost) {
            activity_ = "waiting to plant";
            if (heard)
                TurnToward(*heard_, dt);
            else
                intent_.look.x =
                    tuning.turnRate * 0.3f * dt / std::max(0.01f, look_->sensitivityAmt);
            return true;
        }
        activity_ = "planting";
        atPointSince_ = -100;
        intent_.plant = true;
        plantedAt_ = Now();
        plantedPoint_ = Feet();
        blastEscape_ = BlastEscape(plantedPoint_, kBlastClearance + 4.0f);
        return true;
    }
    // The nearest objective marker still shown.
    const GameObject* best = nullptr;
    float bestDistance = 1e9f;
    for (const GameObject* marker : mission_->C4PointList) {
        if (!Shown(marker)) continue;
        const float d = glm::length(marker->transform().position() - Feet());
        if (d < bestDistance) {
            bestDistance = d;
            best = marker;
        }
    }
    if (!best) return false;
    activity_ = "going to the demolition point";
    atPointSince_ = -100;
    const glm::vec3 goal = best->transform().position();
    WalkTo(goal, 0.5f);
    // Under fire it walks on facing the shots, so the soldier is in view the moment he shows.
    glm::vec3 ahead = corner_ < corners_.size() ? corners_[corner_] : goal;
    ahead.y = Eye().y;
    TurnToward(heard ? *heard_ : ahead, dt);
    return true;
}

bool PlayerBot::HoldCover() {
    const bool hurt = player_->hitPoints < tuning.healthKitHealth && mission_->HealthKit <= 0;
    const bool heard = HeardLately(kHoldQuiet);
    const bool threat = heard || Now() - lastThreatAt_ < kHoldQuiet;
    if (!hurt || !threat) {
        holdingSince_ = -100;
        return false;
    }
    if (holdingSince_ < 0) holdingSince_ = Now();
    if (Now() - holdingSince_ > kHoldAtMost) return false;
    activity_ = "holding cover";
    const glm::vec3 from = heard && heardAt_ > lastThreatAt_ ? *heard_ : lastThreatPlace_;
    if (Now() - holdCoverAt_ > kCoverKeptFor) {
        holdCover_ = CoverFrom(from);
        holdCoverAt_ = Now();
    }
    if (holdCover_) WalkTo(*holdCover_, 0.8f);
    // Facing where the soldier was, ready for him to come round.
    TurnToward(from, Time::deltaTime);
    return true;
}

bool PlayerBot::BlastPending() const {
    return plantedAt_ > 0 && Now() - plantedAt_ < kBlastWait;
}

bool PlayerBot::InBlast(const glm::vec3& point) const {
    glm::vec3 away = point - plantedPoint_;
    away.y = 0;
    return BlastPending() && glm::length(away) < kBlastClearance;
}

bool PlayerBot::HeardLately(float seconds) const {
    return heard_ && Now() - heardAt_ < seconds;
}
