#pragma once
// Plugs Http into the frame: finished requests reach their callbacks in the completion phase,
// and the worker stops with the engine so no callback outlives it.
#include <memory>

#include "engine/core/EngineModule.h"

std::unique_ptr<EngineModule> CreateHttpModule();
