/*
 * Folds the player, the ammunition counts, the registered NPCs and the global fields into one
 * 64-bit number, and prints such a number as text. Of passes a single Hasher through these groups
 * in a fixed order, and each value stirs the running hash, so the same values fed in another order
 * give another result. A component the scene lacks adds nothing.
 */
#include "game/bot/StateHash.h"

#include <fmt/format.h>

#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/combat/npc/AI.h"
#include "game/combat/npc/CharacterDamage.h"
#include "game/combat/npc/NPCRegistry.h"
#include "game/combat/player/FPSPlayer.h"
#include "game/combat/player/SmoothMouseLook.h"
#include "game/combat/weapons/PlayerWeapons.h"
#include "game/combat/weapons/WeaponBehavior.h"
#include "game/state/GlobalConstantFields.h"

namespace {
// FNV-1a over the values' bytes, 64 bits.
class Hasher {
  public:
    // The xor comes before the multiply, and the product wraps modulo 2^64, as FNV-1a wants. Bytes
    // go in as they lie in memory.
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h_ ^= b[i];
            h_ *= 1099511628211ull;
        }
    }
    void Float(float v) {
        if (v == 0.0f) v = 0.0f;  // -0 and +0 are the same state
        Bytes(&v, sizeof v);
    }
    void Int(int64_t v) { Bytes(&v, sizeof v); }
    void Vec(const glm::vec3& v) {
        Float(v.x);
        Float(v.y);
        Float(v.z);
    }
    void Quat(const glm::quat& q) {
        Float(q.x);
        Float(q.y);
        Float(q.z);
        Float(q.w);
    }
    void Text(std::string_view s) {
        // The length goes in first, so that "ab" then "c" does not hash like "a" then "bc".
        Int(static_cast<int64_t>(s.size()));
        Bytes(s.data(), s.size());
    }
    uint64_t value() const { return h_; }

  private:
    uint64_t h_ = 14695981039346656037ull;
};

void HashPlayer(Hasher& h, const FPSPlayer& p) {
    h.Vec(p.transform().position());
    h.Quat(p.transform().rotation());
    h.Float(p.hitPoints);
    if (const SmoothMouseLook* look = p.MouseLookComponent) {
        h.Float(look->rotationX);
        h.Float(look->rotationY);
    }
}

void HashWeapons(Hasher& h, const PlayerWeapons& w) {
    h.Int(w.currentWeapon);
    for (const WeaponBehavior* b : w.weaponBehaviors) {
        if (!b) continue;
        h.Int(b->ammo);
        h.Int(b->bulletsLeft);
    }
}
}  // namespace

uint64_t StateHash::Of(const Scene& scene) {
    Hasher h;
    if (const FPSPlayer* player = scene.FindObjectOfType<FPSPlayer>(true)) {
        HashPlayer(h, *player);
    }
    if (const PlayerWeapons* weapons = scene.FindObjectOfType<PlayerWeapons>(true)) {
        HashWeapons(h, *weapons);
    }
    if (const NPCRegistry* registry = scene.FindObjectOfType<NPCRegistry>(true)) {
        h.Int(static_cast<int64_t>(registry->Npcs.size()));
        // List order counts: the same soldiers registered in another order give another hash.
        for (const AI* npc : registry->Npcs) {
            if (!npc) continue;
            h.Vec(npc->transform().position());
            h.Quat(npc->transform().rotation());
            if (const CharacterDamage* d = npc->CharacterDamageComponent) h.Float(d->hitPoints);
        }
    }
    for (const GlobalConstantField& field : GlobalConstantFields::All()) {
        h.Text(field.name);
        h.Text(field.Get());
    }
    return h.value();
}

std::string StateHash::Text(uint64_t hash) {
    // Padded with zeros to a fixed width: 255 gives 00000000000000ff.
    return fmt::format("{:016x}", hash);
}
