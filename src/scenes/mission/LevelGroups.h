#pragma once
// Every level's own object group, built switched off: its enemy soldiers, partners, demolition
// points with their walls, props and hazards, and the player's start. Level setup switches on the
// group of the level being played. Demolition points are numbered across all levels, so their
// ids index the controller's marker and wall lists directly.
#include <vector>

class GameObject;
class LevelCatalog;
class Scene;
class TargetPlace;
class Transform;

struct LevelGroups {
    std::vector<GameObject*> groups;       // one per level, inactive
    std::vector<Transform*> playerStarts;  // one per level
    std::vector<GameObject*> c4Markers;    // by demolition point id
    std::vector<GameObject*> walls;        // by demolition point id
    std::vector<TargetPlace*> targets;     // each point's volume, by demolition point id
    GameObject* partner1 = nullptr;        // partners of the level being played
    GameObject* partner2 = nullptr;

    // `playing`: the level whose partners are wired into the level setup.
    static LevelGroups Build(Scene& scene, const LevelCatalog& catalog, int playing);
};
