// Rounds lying about: the bot notes the dropped guns it sees and, with nothing in sight and
// room in its gun's reserve, walks to the nearest, looks down at it and taps use once the
// crosshair shows the pick-up picture, as a player would.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "game/bot/PlayerBot.h"
#include "game/combat/player/FPSPlayer.h"
#include "game/combat/weapons/AmmoPickup.h"
#include "game/combat/weapons/PlayerWeapons.h"
#include "game/combat/weapons/WeaponBehavior.h"

namespace {
constexpr float kRoundsSight = 30.0f;  // m: a gun on the ground is made out within this
constexpr float kFetchRange = 45.0f;   // m: farther ones are not worth the walk
constexpr float kLowRange = 90.0f;     // m, the same with the reserve nearly spent
constexpr float kUrgentRange = 25.0f;  // m, the same with no round left, under fire
constexpr float kStoopWithin = 0.5f;   // m (level distance) from it before looking down
constexpr float kGiveUpAfter = 15.0f;  // s walking to one gun before leaving it
constexpr float kStoopFor = 2.5f;      // s looking down at one without the pick-up crosshair
constexpr float kRetryAfter = 20.0f;   // s before one left lying is tried again
constexpr float kLullSeconds = 4.0f;   // s with no soldier seen or heard before fetching
}  // namespace

void PlayerBot::NoteRounds() {
    std::vector<AmmoPickup*> lying;
    scene().FindObjectsOfType(lying);
    const glm::vec3 eye = Eye();
    std::vector<const GameObject*> known;
    for (const AmmoPickup* item : lying) {
        const GameObject* go = &item->gameObject();
        const bool remembered = std::find(rounds_.begin(), rounds_.end(), go) != rounds_.end();
        const glm::vec3 at = item->transform().position();
        if (remembered || (glm::length(at - eye) < kRoundsSight && OnScreen(at) &&
                           InSight(eye, at + glm::vec3(0, 0.25f, 0), nullptr)))
            known.push_back(go);
    }
    rounds_ = std::move(known);
    if (fetching_ && std::find(rounds_.begin(), rounds_.end(), fetching_) == rounds_.end())
        fetching_ = nullptr;  // taken
}

bool PlayerBot::OutOfRounds() const {
    const WeaponBehavior* w = weapons_ ? weapons_->CurrentWeaponBehaviorComponent : nullptr;
    return !w || w->unarmed || (w->bulletsLeft == 0 && w->ammo == 0);
}

bool PlayerBot::FetchRounds(bool urgent) {
    // Worth the walk once a pick-up would add two whole magazines, and only in a lull: a gun
    // on the ground is not worth turning one's back on a fight, unless there is nothing left
    // to fight with.
    const WeaponBehavior* gun = AmmoPickup::GunToFill(*player_, 2);
    const bool low = gun && gun->ammo <= 2 * gun->bulletsPerClip;  // then any pause will do
    if (!gun || (!urgent && (AmmoPickup::RoundsFor(gun, 2) < 2 * gun->bulletsPerClip ||
                             (!low && Now() - lastThreatAt_ < kLullSeconds)))) {
        fetching_ = nullptr;
        return false;
    }
    const glm::vec3 feet = Feet();
    std::erase_if(unreached_, [&](const auto& u) { return Now() - u.second > kRetryAfter; });
    if (!fetching_) {
        float best = urgent ? kUrgentRange : low ? kLowRange : kFetchRange;
        for (const GameObject* go : rounds_) {
            if (std::any_of(unreached_.begin(), unreached_.end(),
                            [&](const auto& u) { return u.first == go; }))
                continue;
            // Not next to a charge about to go off, however short of rounds.
            if (InBlast(go->transform().position())) continue;
            const float d = glm::length(go->transform().position() - feet);
            if (d < best) {
                best = d;
                fetching_ = go;
            }
        }
        if (!fetching_) return false;
        fetchingSince_ = Now();
    }
    if (Now() - fetchingSince_ > kGiveUpAfter) {
        unreached_.push_back({fetching_, Now()});
        fetching_ = nullptr;
        return false;
    }
    // Where it lies is the middle of its shape, not its handle.
    const Collider* shape = fetching_->GetComponent<Collider>();
    const glm::vec3 at = shape ? shape->bounds().center : fetching_->transform().position();
    const float dt = Time::deltaTime;
    if (glm::length(glm::vec2(at.x - feet.x, at.z - feet.z)) > kStoopWithin) {
        activity_ = "fetching rounds";
        WalkTo(at, kStoopWithin * 0.7f);
        glm::vec3 ahead = corner_ < corners_.size() ? corners_[corner_] : at;
        ahead.y = Eye().y;
        TurnToward(ahead, dt);
        return true;
    }
    // Standing over it: look at it and take it when the crosshair says it can be taken. One
    // that will not come (under a body, wedged against a wall) is left for now.
    activity_ = "picking up rounds";
    corners_.clear();
    if (stoopingSince_ < fetchingSince_) stoopingSince_ = Now();
    if (Now() - stoopingSince_ > kStoopFor) {
        unreached_.push_back({fetching_, Now()});
        fetching_ = nullptr;
        return false;
    }
    TurnToward(at, dt);
    const Image* cross = player_->CrosshairGuiTexture;
    if (cross && player_->pickupReticle && cross->sprite == player_->pickupReticle)
        intent_.use = !applied_.use;
    return true;
}
