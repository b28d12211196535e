/*
 * Registers console commands and variables whose handlers look the player up each time they run,
 * so none holds a pointer across a scene reload. Commands check their arguments first, print usage
 * when these do not fit, and only then act through one helper that reports a missing player.
 * Variables read the player's fields directly and answer with a placeholder text when there is no
 * player.
 */
#include "game/combat/player/PlayerCommands.h"

#include <fmt/format.h>

#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/player/FPSPlayer.h"
#include "game/combat/player/FPSRigidBodyWalker.h"
#include "game/combat/player/SmoothMouseLook.h"

namespace {
FPSPlayer* Player() {
    return SceneManager::Get().FindObjectOfType<FPSPlayer>();
}

// Where teleport may put the player: the loaded mission's bounds, or these until one is set.
glm::vec3 boundsMin{-10000.0f}, boundsMax{10000.0f};
// Far more than any hit-point scale the game uses; larger amounts are typing slips.
constexpr float kMaxAmount = 1000000.0f;

// Runs `act` on the player, or prints why not.
template <typename F>
void WithPlayer(const char* command, F act) {
    if (FPSPlayer* p = Player()) return act(*p);
    Console::Get().Print(fmt::format("{}: no player in the scene", command));
}

std::string Bool(bool b) {
    return b ? "true" : "false";
}

// Amounts are never negative: a negative damage would heal past the maximum, a negative heal
// would hurt.
void Amount(const Console::Args& a, const char* name, void (*apply)(FPSPlayer&, float)) {
    // The count check also refuses extra words, so "damage 5 6" prints the usage text and changes
    // nothing.
    Console& c = Console::Get();
    const auto n = Console::Float(a, 0, 0.0f, kMaxAmount);
    if (!n || !Console::Count(a, 1)) return c.Usage(name);
    WithPlayer(name, [&](FPSPlayer& p) {
        apply(p, *n);
        // Read after the change, so the line shows the real outcome, for example when a heal stops
        // at the maximum.
        c.Print(fmt::format("player.hitPoints = {}", p.hitPoints));
    });
}

void Teleport(const Console::Args& a) {
    Console& c = Console::Get();
    // Each coordinate is parsed only if the one before it was accepted, so testing z alone covers
    // all three.
    const auto x = Console::Float(a, 0, boundsMin.x, boundsMax.x);
    const auto y = x ? Console::Float(a, 1, boundsMin.y, boundsMax.y) : std::nullopt;
    const auto z = y ? Console::Float(a, 2, boundsMin.z, boundsMax.z) : std::nullopt;
    if (!z || !Console::Count(a, 3)) return c.Usage("teleport");
    WithPlayer("teleport", [&, x = *x, y = *y, z = *z](FPSPlayer& p) {
        Transform& body = p.transform();
        // The body's position is its middle, while the command takes the feet: with a standing
        // height of 2, Y 5 puts the middle at 6. The standing height is used even if the player is
        // crouched.
        const float half =
            p.FPSWalkerComponent ? p.FPSWalkerComponent->standingCapsuleheight * 0.5f : 1.0f;
        body.SetPosition({x, y + half, z});
        // Speed from before the jump would otherwise carry on at the new place.
        if (auto* rb = p.GetComponent<Rigidbody>()) rb->SetVelocity(glm::vec3(0.0f));
        if (FPSRigidBodyWalker* w = p.FPSWalkerComponent) {
            // A teleport is not a fall.
            w->falling = false;
            // With falling cleared, PlayerMove measures any later drop from the new height and not
            // from the old one.
            w->fallStartLevel = y + half;
        }
        if (p.MouseLookComponent)
            p.MouseLookComponent->playerMovedTime = static_cast<float>(Time::time);
        c.Print(fmt::format("player.position = {} {} {}", x, y, z));
    });
}
}  // namespace

// The bounds are shared by all later teleports and stay until the next call.
void SetTeleportBounds(const glm::vec3& min, const glm::vec3& max) {
    boundsMin = min;
    boundsMax = max;
}

void RegisterPlayerCommands() {
    Console& c = Console::Get();
    c.Register("damage", "damage N (hit points, 0 or more)",
               "hurts the player by N hit points (no attacker)", [](const Console::Args& a) {
                   // The lambda must stay free of captures, because Amount takes a plain function
                   // pointer.
                   Amount(a, "damage", [](FPSPlayer& p, float n) { p.ApplyDamage(n); });
               });
    c.Register("heal", "heal N (hit points, 0 or more)",
               "heals the player by N hit points (up to the maximum)", [](const Console::Args& a) {
                   Amount(a, "heal", [](FPSPlayer& p, float n) { p.HealPlayer(n, false); });
               });
    c.Register("god", "god", "toggles the player's invulnerability", [](const Console::Args&) {
        WithPlayer("god", [](FPSPlayer& p) {
            p.invulnerable = !p.invulnerable;
            Console::Get().Print(fmt::format("god = {}", Bool(p.invulnerable)));
        });
    });
    c.Register("teleport", "teleport X Y Z (metres, inside the world's bounds)",
               "puts the player's feet at X Y Z", Teleport);

    // Wraps a getter into a reader that finds the player at each read.
    auto num = [](float (*get)(const FPSPlayer&)) {
        return [get] {
            FPSPlayer* p = Player();
            return p ? fmt::format("{}", get(*p)) : std::string("(no player)");
        };
    };
    c.RegisterVar("player.hitPoints", num([](const FPSPlayer& p) { return p.hitPoints; }),
                  [](const std::string& text) {
                      const auto v = Console::ParseFloat(text);
                      FPSPlayer* p = Player();
                      // Returning false leaves the value untouched. A valid number is written
                      // straight to the field, without the damage or heal path and without a limit
                      // at the maximum.
                      if (!p || !v) return false;
                      p->hitPoints = *v;
                      return true;
                  });
    c.RegisterVar("player.maximumHitPoints",
                  num([](const FPSPlayer& p) { return p.maximumHitPoints; }));
    c.RegisterVar("player.position", [] {
        FPSPlayer* p = Player();
        if (!p) return std::string("(no player)");
        // This holds the full current height and is halved below, so a crouched player's feet are
        // right too: middle at 6 and height 2 print 5. The fallback of 2 matches teleport's half
        // of 1.
        const float half = p->FPSWalkerComponent ? p->FPSWalkerComponent->capsuleHeight() : 2.0f;
        const glm::vec3 at = p->transform().position();
        return fmt::format("{:.2f} {:.2f} {:.2f}", at.x, at.y - half * 0.5f, at.z);
    });
    c.RegisterVar("player.zoomed", [] {
        FPSPlayer* p = Player();
        return p ? Bool(p->zoomed) : std::string("(no player)");
    });
    c.RegisterVar("player.grounded", [] {
        FPSPlayer* p = Player();
        return p && p->FPSWalkerComponent ? Bool(p->FPSWalkerComponent->grounded)
                                          : std::string("(no player)");
    });
}
