#pragma once
// Console commands and values for the player: damage N, heal N, god, teleport X Y Z, and
// player.hitPoints, player.maximumHitPoints, player.position, player.zoomed, player.grounded.
// They act on the first player found in the loaded scenes.
#include <glm/vec3.hpp>

void RegisterPlayerCommands();
// The box teleport may put the player's feet in (metres); the mission sets its world's bounds.
void SetTeleportBounds(const glm::vec3& min, const glm::vec3& max);
