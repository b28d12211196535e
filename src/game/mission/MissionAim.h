#pragma once
// Turns the player's view toward the nearest enemy soldier in plain sight: the console's
// `aim enemy`, so that a script can fight with automatic fire. An enemy is a living soldier of
// a hostile side (2 or 3); in sight means a line from the player's eye reaches one of its body
// parts before anything else. The view is aimed at the chest.
#include <string>

class AI;
class FPSPlayer;
class Scene;

class MissionAim {
  public:
    static constexpr float kSightRange = 200.0f;  // metres

    // The nearest visible enemy of the player, or null.
    static AI* NearestVisibleEnemy(Scene& scene, const FPSPlayer& player);
    // Aims the player's view; returns the console's report line.
    static std::string AimAtNearestEnemy(Scene& scene);
};
