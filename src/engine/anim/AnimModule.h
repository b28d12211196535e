#pragma once
// The animation role of the engine: in the frame's animation phase (after LateUpdate) it
// advances every enabled Animator of each loaded scene by the frame's time.
#include <memory>

#include "engine/core/EngineModule.h"
#include "engine/core/EngineOptions.h"

std::unique_ptr<EngineModule> CreateAnimModule(const EngineOptions& options);
