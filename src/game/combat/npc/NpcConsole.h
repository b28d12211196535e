#pragma once
// The soldiers' console commands: `kill N` kills up to N living enemies through their damage
// entry (so every rule of a death runs: the kill count, the ragdoll or corpse, the spawner and
// wave counts), and the vars npc.alive, npc.enemies and npc.partners.
class NpcConsole {
  public:
    // Replaces any earlier `kill` (the mission's stand-in). Registering again is harmless.
    static void Register();
    // Kills up to `count` living enemies of the registry, in registration order; returns how
    // many died.
    static int KillEnemies(int count);
};
