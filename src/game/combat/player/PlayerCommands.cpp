#include "game/combat/player/PlayerCommands.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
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

bool ParseFloat(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Runs `act` on the player, or prints why not.
template <typename F>
void WithPlayer(const char* command, F act) {
    if (FPSPlayer* p = Player()) return act(*p);
    Console::Get().Print(fmt::format("{}: no player in the scene", command));
}

std::string Bool(bool b) {
    return b ? "true" : "false";
}

void Amount(const Console::Args& a, const char* name, void (*apply)(FPSPlayer&, float)) {
    Console& c = Console::Get();
    float n = 0;
    if (a.size() != 1 || !ParseFloat(a[0], n))
        return c.Print(fmt::format("usage: {} N (a number of hit points)", name));
    WithPlayer(name, [&](FPSPlayer& p) {
        apply(p, n);
        c.Print(fmt::format("player.hitPoints = {}", p.hitPoints));
    });
}

void Teleport(const Console::Args& a) {
    Console& c = Console::Get();
    float x = 0, y = 0, z = 0;
    if (a.size() != 3 || !ParseFloat(a[0], x) || !ParseFloat(a[1], y) || !ParseFloat(a[2], z))
        return c.Print("usage: teleport X Y Z (metres; the feet go there)");
    WithPlayer("teleport", [&](FPSPlayer& p) {
        Transform& body = p.transform();
        const float half =
            p.FPSWalkerComponent ? p.FPSWalkerComponent->standingCapsuleheight * 0.5f : 1.0f;
        body.SetPosition({x, y + half, z});
        if (auto* rb = p.GetComponent<Rigidbody>()) rb->SetVelocity(glm::vec3(0.0f));
        if (FPSRigidBodyWalker* w = p.FPSWalkerComponent) {
            // A teleport is not a fall.
            w->falling = false;
            w->fallStartLevel = y + half;
        }
        if (p.MouseLookComponent)
            p.MouseLookComponent->playerMovedTime = static_cast<float>(Time::time);
        c.Print(fmt::format("player.position = {} {} {}", x, y, z));
    });
}
}  // namespace

void RegisterPlayerCommands() {
    Console& c = Console::Get();
    c.Register("damage", "damage N", "hurts the player by N hit points (no attacker)",
               [](const Console::Args& a) {
                   Amount(a, "damage", [](FPSPlayer& p, float n) { p.ApplyDamage(n); });
               });
    c.Register("heal", "heal N", "heals the player by N hit points (up to the maximum)",
               [](const Console::Args& a) {
                   Amount(a, "heal", [](FPSPlayer& p, float n) { p.HealPlayer(n, false); });
               });
    c.Register("god", "god", "toggles the player's invulnerability", [](const Console::Args&) {
        WithPlayer("god", [](FPSPlayer& p) {
            p.invulnerable = !p.invulnerable;
            Console::Get().Print(fmt::format("god = {}", Bool(p.invulnerable)));
        });
    });
    c.Register("teleport", "teleport X Y Z", "puts the player's feet at X Y Z", Teleport);

    auto num = [](float (*get)(const FPSPlayer&)) {
        return [get] {
            FPSPlayer* p = Player();
            return p ? fmt::format("{}", get(*p)) : std::string("(no player)");
        };
    };
    c.RegisterVar("player.hitPoints", num([](const FPSPlayer& p) { return p.hitPoints; }),
                  [](const std::string& text) {
                      float v = 0;
                      FPSPlayer* p = Player();
                      if (!p || !ParseFloat(text, v)) return false;
                      p->hitPoints = v;
                      return true;
                  });
    c.RegisterVar("player.maximumHitPoints",
                  num([](const FPSPlayer& p) { return p.maximumHitPoints; }));
    c.RegisterVar("player.position", [] {
        FPSPlayer* p = Player();
        if (!p) return std::string("(no player)");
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
