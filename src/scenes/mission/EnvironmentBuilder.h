#pragma once
// Turns the environment data into scene objects: one object per element under a root named
// after the environment, each with its mesh and material (scaled to the element's size) and its
// collider (static, trigger or none), its tag and layer; the sun becomes the scene's light.
// The same data gives the navmesh its geometry, so the mesh matches what blocks the player.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/nav/NavMeshBuildInput.h"

class GameObject;
class Scene;
struct EnvironmentData;

class EnvironmentBuilder {
  public:
    static constexpr const char* kTemplateName = "Enviroment";

    // Registers the template kTemplateName, built from the game's catalog when instantiated.
    static void RegisterTemplate();
    static GameObject& Build(Scene& scene, const EnvironmentData& environment);

    // Static, non-trigger geometry of the environment placed at (position, rotation), in world
    // space, for the navmesh bake.
    static NavMeshBuildInput NavInput(const EnvironmentData& environment, const glm::vec3& position,
                                      const glm::quat& rotation);
};
