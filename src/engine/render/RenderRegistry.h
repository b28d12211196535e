#pragma once
// Every live renderer, camera, light and particle system of the process, registered while the
// component is enabled on an active object. One registry for all scenes: the renderer draws the
// entries whose object lives in the active or the persistent scene, so a scene still being built
// behind a loading screen is never drawn.
#include <vector>

#include "engine/render/DecalLayer.h"

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class Scene;

class RenderRegistry {
  public:
    static RenderRegistry& Get();

    template <typename T>
    void Add(std::vector<T*>& list, T* item) {
        list.push_back(item);
    }
    template <typename T>
    void Remove(std::vector<T*>& list, T* item) {
        std::erase(list, item);  // keeps the order: "the first camera" must stay first
    }

    std::vector<MeshRenderer*> renderers;  // all but the decals
    DecalLayer decals;
    std::vector<Camera*> cameras;  // in order of registration
    std::vector<Light*> lights;
    std::vector<ParticleSystem*> particleSystems;
    int liveParticles = 0;  // across every system, for the quality budget

    // True for objects of the active or the persistent scene.
    static bool Drawn(const Scene& scene);

  private:
    RenderRegistry() = default;
};
