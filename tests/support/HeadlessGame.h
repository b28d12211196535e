#pragma once
// Starts and stops the whole game in the test process, headless, on its own data folder: the
// same modules, console commands and scenes the breachline executable sets up. Replies from the
// network are delivered as under --fixed-dt (each frame waits for the requests in flight), and
// unless a test names an ad server there is none, so the device counts as offline and no ad
// ever covers a screen.
#include <filesystem>
#include <fstream>
#include <string>

#include "app/AppOptions.h"
#include "app/GameCommands.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Http.h"
#include "engine/platform/PrefsStore.h"
#include "game/state/GlobalConstant.h"
#include "scenes/GameScenes.h"

namespace HeadlessGame {
// Returns false when the saved-progress file cannot be opened in `folder`. network is the
// "network" section of the user's settings file (JSON).
inline bool Start(const std::filesystem::path& folder,
                  const std::string& network = R"({"adServer": "none"})") {
    DataFolder::SetOverride(folder);
    std::ofstream(folder / "settings.json") << "{\"network\": " << network << "}\n";
    const bool opened = PrefsStore::Get().Open(folder / "prefs.db");
    GlobalConstant::ResetToDefaults();
    Time::Reset();
    AppOptions options;
    options.headless = true;
    AddEngineModules(options);
    Http::Instance().SetWaitForReplies(true);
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
