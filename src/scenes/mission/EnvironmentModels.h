#pragma once
// The shared meshes and materials of the mission environment: unit primitives (box, cylinder,
// ramp) that each element scales to its size, one material per palette colour, and the low-poly
// models of barrels, vehicles and props by name. Made once per run and shared by every copy of
// the environment, so thousands of elements draw in a handful of instanced batches.
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>

class GameObject;
class Material;
class Mesh;
struct EnvironmentData;

class EnvironmentModels {
  public:
    // Centred on the origin with size 1 on each axis.
    static std::shared_ptr<Mesh> UnitBox();
    static std::shared_ptr<Mesh> UnitCylinder();
    // A wedge filling the unit cube's lower half toward -Z: the slope rises along +Z from the
    // bottom back edge to the top front edge.
    static std::shared_ptr<Mesh> UnitRamp();
    static std::shared_ptr<Mesh> UnitSphere();
    // A flag's cloth, both faces: across x from -0.5 to 0.5, along y from the pole (0) to the
    // free end (1) in eight strips, so the waving shader, which bends by height along y, can
    // ripple it.
    static std::shared_ptr<Mesh> FlagCloth();

    // A model filling the unit cube (scaled to its element's size), in vertex colours; the
    // element's own material tints it. Unknown names give the unit box.
    static std::shared_ptr<Mesh> Model(std::string_view name);

    // One material per name: the first request for a name fixes its colour.
    static std::shared_ptr<Material> Flat(const std::string& name, const glm::vec4& colour);
    // The material of a palette colour; an unknown name gives a neutral grey (the loader has
    // already reported it).
    static std::shared_ptr<Material> ForColour(const EnvironmentData& environment,
                                               std::string_view name);
    // Water: see-through, unlit enough to read as a surface from above.
    static std::shared_ptr<Material> Water(const glm::vec4& colour);
    // A palette colour for leaves that sway in the wind ("_WaveAndDistance" set).
    static std::shared_ptr<Material> Foliage(const std::string& palette, const glm::vec4& colour);
    // Gives each swaying material under root one WavingAnimationScript, so its sway wanders.
    static void SwayFoliage(GameObject& root);
};
