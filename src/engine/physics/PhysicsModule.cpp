/*
 * Connects the engine's per-scene callbacks to that scene's PhysicsWorld: scene creation goes
 * through For, which makes the world, while stepping, settling bounds and unloading go through Of
 * and do nothing for a scene that has none.
 */
#include "engine/physics/PhysicsModule.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

class PhysicsModule : public EngineModule {
  public:
    const char* name() const override { return "physics"; }
    void OnSceneCreated(Scene& scene) override { PhysicsWorld::For(scene); }
    void OnSceneUnloading(Scene& scene) override {
        if (PhysicsWorld* world = PhysicsWorld::Of(scene)) world->BeginUnload();
    }
    void FixedStep(Scene& scene, float seconds) override {
        if (PhysicsWorld* world = PhysicsWorld::Of(scene)) world->Step(seconds);
    }
    void AfterUpdate(Scene& scene) override {
        if (PhysicsWorld* world = PhysicsWorld::Of(scene)) world->SettleBounds();
    }
};

}  // namespace

std::unique_ptr<EngineModule> CreatePhysicsModule(const EngineOptions&) {
    return std::make_unique<PhysicsModule>();
}
