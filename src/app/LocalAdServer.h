#pragma once
// The ad server the game runs inside its own process on 127.0.0.1 (settings "adServer": "local").
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/EngineModule.h"

// Starts it on a free port serving the ad book at `book`; the module owns it for the engine's
// life, and `base` is its address. Null (logged) when it cannot start: no ad will fill.
std::unique_ptr<EngineModule> StartLocalAdServer(const std::filesystem::path& book,
                                                 std::string& base);
