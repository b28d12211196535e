#pragma once
// Plugs the network services into the frame: HTTP replies, then the ad providers' results and
// events, in the completion phase; everything forgotten at shut-down.
#include <memory>

#include "engine/core/EngineModule.h"

std::unique_ptr<EngineModule> CreateAdNetworkModule();
