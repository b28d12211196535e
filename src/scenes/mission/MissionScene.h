#pragma once
// The mission scene "GamePlay", shared by every level: the environment, its navmesh, every
// level's object group (off), the player, level setup, the mission controller and its screen.
// Which level is played is the run state's selectedlevel when the scene is built.
class Scene;

void BuildMissionScene(Scene& scene);

// The mission's console commands (level, kill, level.count ...).
void RegisterMissionConsole();

// Registered at start-up through this header, so `level N` works from any scene, not only once
// a mission has been built.
inline const bool kMissionConsoleRegistered = (RegisterMissionConsole(), true);
