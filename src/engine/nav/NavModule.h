#pragma once
// The navigation module: moves every scene's crowd after Update (frame phase 5) on game time.
// A scene gets its NavMesh service when it first bakes (NavMesh::For(scene).Build(...)).
#include <memory>

#include "engine/core/EngineModule.h"
#include "engine/core/EngineOptions.h"

std::unique_ptr<EngineModule> CreateNavModule(const EngineOptions& options);
