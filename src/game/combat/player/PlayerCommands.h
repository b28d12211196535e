#pragma once
// Console commands and values for the player: damage N, heal N, god, teleport X Y Z, and
// player.hitPoints, player.maximumHitPoints, player.position, player.zoomed, player.grounded.
// They act on the first player found in the loaded scenes.
void RegisterPlayerCommands();
