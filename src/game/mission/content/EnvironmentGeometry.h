#pragma once
// Placement questions about the environment, answered from its element shapes without physics:
// is a point inside solid geometry or water, and what surface lies under it. The level loader
// uses it to reject actors placed in walls, in the river or in mid-air, so that a level that
// loads can be played. Each shape is a convex volume: a box, a ramp (wedge) or a cylinder (as a
// 16-sided prism, within 2% of the round shape).
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/mission/content/EnvironmentData.h"

class EnvironmentGeometry {
  public:
    explicit EnvironmentGeometry(const EnvironmentData& environment);

    // The static solid element containing point (a 2 cm skin does not count), or null.
    const EnvironmentElement* SolidAt(const glm::vec3& point) const;
    // The water volume containing point, or null.
    const EnvironmentElement* WaterAt(const glm::vec3& point) const;
    // Height (metres) of the first static solid surface straight below from, at most maxDrop
    // below it; nothing when there is none.
    std::optional<float> SurfaceBelow(const glm::vec3& from, float maxDrop) const;

    // Why an actor whose feet are at point could not stand there, or nothing when it can: it
    // must be inside the bounds, its body clear of solids and water, and a surface must lie at
    // most 0.6 m below its feet (or up to 0.3 m above them: it is lifted onto it).
    std::optional<std::string> WhyCannotStand(const glm::vec3& feet) const;

  private:
    struct Plane {
        glm::vec3 normal;  // unit, pointing out of the volume
        float offset;      // inside where dot(normal, p) <= offset, metres
    };
    struct Volume {
        const EnvironmentElement* element;
        glm::vec3 boundsMin, boundsMax;  // world bounding box
        std::vector<Plane> planes;
    };

    static Volume MakeVolume(const EnvironmentElement& element);
    static bool Contains(const Volume& volume, const glm::vec3& point, float skin);
    // Entry distance along a unit direction within [0, length], or nothing.
    static std::optional<float> Enter(const Volume& volume, const glm::vec3& origin,
                                      const glm::vec3& direction, float length);

    // The solids whose bounding boxes overlap each square of a grid on x and z, in their order
    // in solids_, so a probe tests only its neighbourhood and still finds the first solid.
    void BuildGrid();
    // The grid square holding x and z, or nothing when no solid reaches that far.
    const std::vector<int>* SolidsNear(float x, float z) const;

    const EnvironmentData& environment_;
    std::vector<Volume> solids_;
    std::vector<Volume> water_;
    glm::vec3 gridMin_{0}, gridMax_{-1};  // union of the solids' bounding boxes (y unused)
    int gridX_ = 0, gridZ_ = 0;           // squares along x and z
    std::vector<std::vector<int>> grid_;  // indices into solids_, x fastest
};
