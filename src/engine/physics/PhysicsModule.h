#pragma once
// The physics engine module: gives every scene a PhysicsWorld when it is created and steps it
// once per fixed step with that step's length (Time::fixedDeltaTime, which game code may change
// at run time), after FixedUpdate; the step delivers its trigger and collision events.
#include <memory>

#include "engine/core/EngineModule.h"
#include "engine/core/EngineOptions.h"

std::unique_ptr<EngineModule> CreatePhysicsModule(const EngineOptions& options);
