/*
 * Provides the one shared registry, created on first use, and limits drawing to the active and
 * persistent scenes.
 */
#include "engine/render/RenderRegistry.h"

#include "engine/core/SceneManager.h"

RenderRegistry& RenderRegistry::Get() {
    static RenderRegistry registry;
    return registry;
}

bool RenderRegistry::Drawn(const Scene& scene) {
    SceneManager& sm = SceneManager::Get();
    return &scene == sm.active() || &scene == &sm.Persistent();
}
