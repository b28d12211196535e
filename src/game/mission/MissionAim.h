#pragma once
// Turns the player's view toward the nearest enemy soldier in plain sight (the console's
// `aim enemy`, so that a script can fight with automatic fire) or toward a point (`aim X Y Z`,
// so that walking forward takes the player there). An enemy is a living soldier of
// a hostile side (2 or 3); in sight means a line from the player's eye reaches one of its body
// parts before anything else. The view is aimed at the chest.
#include <glm/glm.hpp>
#include <string>

class AI;
class FPSPlayer;
class Scene;

class MissionAim {
  public:
    static constexpr float kSightRange = 200.0f;  // metres

    // The nearest visible enemy of the player, or null.
    static AI* NearestVisibleEnemy(Scene& scene, const FPSPlayer& player);
    // Turns the view to look at a world point, at once; false without a player.
    static bool AimAt(Scene& scene, const glm::vec3& point);
    // Aims the player's view at the nearest visible enemy; returns the console's report line.
    static std::string AimAtNearestEnemy(Scene& scene);
};
