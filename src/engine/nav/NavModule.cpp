/*
 * Advances a scene's navmesh by Time::deltaTime after that scene's update; when NavMesh::Of
 * returns null the scene is skipped, and the module keeps no state.
 */
#include "engine/nav/NavModule.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"

namespace {
class NavModule : public EngineModule {
  public:
    const char* name() const override { return "nav"; }
    void AfterUpdate(Scene& scene) override {
        if (NavMesh* nav = NavMesh::Of(scene)) nav->Update(Time::deltaTime);
    }
};
}  // namespace

std::unique_ptr<EngineModule> CreateNavModule(const EngineOptions&) {
    return std::make_unique<NavModule>();
}
