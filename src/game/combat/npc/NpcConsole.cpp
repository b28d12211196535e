/*
 * Lets the console count the registered soldiers and kill enemies. The kill command checks its
 * arguments and the scene, then KillEnemies deals each chosen enemy a deadly hit through
 * CharacterDamage. Everything looks up the registry at the time of use and keeps no pointer to it,
 * so the commands survive a change of scene.
 */
#include "game/combat/npc/NpcConsole.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "game/combat/npc/AI.h"
#include "game/combat/npc/CharacterDamage.h"
#include "game/combat/npc/NPCRegistry.h"
#include "game/state/GlobalConstant.h"

namespace {
// Takes the counting method as a member pointer, so both count variables share the lookup and read
// 0 without a registry.
std::string CountOf(int (NPCRegistry::*count)() const) {
    NPCRegistry* registry = NPCRegistry::Find();
    return std::to_string(registry ? (registry->*count)() : 0);
}

}  // namespace

int NpcConsole::KillEnemies(int count) {
    NPCRegistry* registry = NPCRegistry::Find();
    if (!registry || count <= 0) return 0;
    // The registry shrinks as they die: work from a copy.
    std::vector<AI*> living = registry->Npcs;
    int killed = 0;
    for (AI* npc : living) {
        if (killed >= count) break;
        if (!npc || npc->CompareTag("NPC")) continue;
        CharacterDamage* body = npc->CharacterDamageComponent
                                    ? npc->CharacterDamageComponent
                                    : npc->GetComponent<CharacterDamage>();
        // A body already at 0 is passed over, so it does not use up one of the count.
        if (!body || body->hitPoints <= 0.0f) continue;
        const glm::vec3 at = npc->transform().position();
        // Damage equal to the hit points left brings them to exactly 0, whether 100 or 12 remain.
        // There is no attacker, and the hit is not the player's.
        body->ApplyDamage(body->hitPoints, glm::vec3(0.0f), at, nullptr, false, false);
        if (body->hitPoints <= 0.0f) ++killed;
    }
    return killed;
}

void NpcConsole::Register() {
    Console& c = Console::Get();
    c.Register("kill", "kill N", "kills up to N living enemy soldiers through their damage",
               [](const Console::Args& a) {
                   Console& console = Console::Get();
                   const auto n = Console::Int(a, 0, 0, 100000);
                   if (!n || !Console::Count(a, 1)) return console.Usage("kill");
                   // KillEnemies returns 0 both without a registry and without enemies; checking
                   // here gives the first case its own message.
                   if (!NPCRegistry::Find()) {
                       console.Print("kill: no soldiers in this scene");
                       return;
                   }
                   const int killed = KillEnemies(*n);
                   console.Print(fmt::format("kill: killed {} of {} (totalKill {})", killed, *n,
                                             GlobalConstant::totalKill));
               });
    c.RegisterVar("npc.alive", [] {
        NPCRegistry* registry = NPCRegistry::Find();
        return std::to_string(registry ? registry->Npcs.size() : 0);
    });
    c.RegisterVar("npc.enemies", [] { return CountOf(&NPCRegistry::enemiesAlive); });
    c.RegisterVar("npc.partners", [] { return CountOf(&NPCRegistry::partnersAlive); });
}
