#pragma once
// A box that agents go around: a collapsing wall, a wrecked vehicle. With `carve` it is cut out
// of the navmesh (the tiles under it are rebuilt over the next frames, and agents whose paths
// crossed them re-plan); without, it stays a solid the crowd steers around but paths ignore.
// Added, moved and removed while playing: enabling adds it, disabling or destroying removes it,
// and a carving box follows its object once it has moved `carvingMoveThreshold`.
//
// The box is `center` and `size` in the object's space (scaled by it). Carving keeps only the
// object's yaw; a tilted box carves its world-aligned bounds. The cut is widened by the baked
// agent radius, so agents keep their bodies clear of it. The widened box may touch at most 8 tiles
// (a tile is tileSize × cellSize m square, 16 m by default); past that it carves only part of
// itself. Units: metres.
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class NavMesh;
class NavWorld;

class NavMeshObstacle : public Component {
  public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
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
    };
    Shape Measure(const NavWorld& world) const;
    void Sync(NavWorld& world);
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
    Shape placed_;
    bool loggedFull_ = false;
};
