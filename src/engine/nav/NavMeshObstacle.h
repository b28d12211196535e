#pragma once
// A solid that agents go around: a collapsing wall, a wrecked vehicle, someone walking who is
// not an agent. With `carve` it is cut out of the navmesh (the tiles under it are rebuilt over
// the next frames, and agents whose paths crossed them re-plan); without, it is a member of the
// crowd that the agents steer around and are pushed off, but paths ignore.
// Added, moved and removed while playing: enabling adds it, disabling or destroying removes it,
// a carving one follows its object once it has moved `carvingMoveThreshold`, and one that does
// not carve follows its object every frame, moving at the speed its object moved at (so the
// agents see where it is going); it never moves its object.
//
// The shape is in the object's space (scaled by it) around `center`: a box of `size`, or an
// upright capsule of `radius` and `height`. Carving keeps only the object's yaw; a tilted box
// carves its world-aligned bounds, a capsule its upright bounds. The cut is widened by the baked
// agent radius, so agents keep their bodies clear of it. The widened box may touch at most 8 tiles
// (a tile is tileSize × cellSize m square, 16 m by default); past that it carves only part of
// itself. In the crowd a box is a circle through its widened corners, a capsule a circle of its
// radius (the agents' own radii are added to it). Units: metres, seconds.
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class NavMesh;
class NavWorld;

enum class NavObstacleShape {
    Box,      // `size`
    Capsule,  // upright, `radius` and `height`
};

class NavMeshObstacle : public Component {
  public:
    NavObstacleShape shape = NavObstacleShape::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};  // box
    float radius = 0.5f;   // capsule
    float height = 2.0f;   // capsule
    bool carve = true;
    float carvingMoveThreshold = 0.1f;  // m

    // True once the mesh around it has been rebuilt (carving) or it stands in the crowd.
    bool active() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class NavMesh;

    struct Shape {
        glm::vec3 center{0.0f};
        glm::vec3 half{0.0f};
        float yaw = 0.0f;  // radians; ignored when !oriented
        bool oriented = true;
        float crowdRadius = 0.0f;  // as a member of the crowd
    };
    Shape Measure(const NavWorld& world) const;
    void Sync(NavWorld& world, float dt);  // dt: game seconds since the last sync
    void Release(NavWorld& world, bool queueRemoval);
    void Forget() {
        ref_ = 0;
        index_ = -1;
        world_ = nullptr;
    }

    NavMesh* mesh_ = nullptr;
    NavWorld* world_ = nullptr;
    uint32_t ref_ = 0;  // tile-cache obstacle while carving
    int index_ = -1;    // crowd slot while not carving
    Shape placed_;      // carving: the cut made; in the crowd: the shape last put there
    bool loggedFull_ = false;
};
