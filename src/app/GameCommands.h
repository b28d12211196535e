#pragma once
// Console commands and named values that belong to the game as a whole: run state, saved
// progress, and stand-ins for commands whose modules are not in this build.
#include "app/AppOptions.h"

void RegisterGameCommands();
// Adds the engine modules this run uses (null ones when headless).
void AddEngineModules(const AppOptions& options);
