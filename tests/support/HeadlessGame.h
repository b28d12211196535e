#pragma once
// Starts and stops the whole game in the test process, headless, on its own data folder: the
// same modules, console commands and scenes the breachline executable sets up.
#include <filesystem>

#include "app/AppOptions.h"
#include "app/GameCommands.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PrefsStore.h"
#include "game/state/GlobalConstant.h"
#include "scenes/GameScenes.h"

namespace HeadlessGame {
// Returns false when the saved-progress file cannot be opened in `folder`.
inline bool Start(const std::filesystem::path& folder) {
    DataFolder::SetOverride(folder);
    const bool opened = PrefsStore::Get().Open(folder / "prefs.db");
    GlobalConstant::ResetToDefaults();
    Time::Reset();
    AppOptions options;
    options.headless = true;
    AddEngineModules(options);
    Engine::Get().Connect();
    RegisterGameCommands();
    RegisterGameScenes();
    Console::Get().Reset();
    Console::Get().SetEcho(false);
    return opened;
}

inline void Stop() {
    Engine::Get().Shutdown();
    PrefsStore::Get().Close();
    DataFolder::ClearOverride();
    GlobalConstant::ResetToDefaults();
    Time::Reset();
}
}  // namespace HeadlessGame
