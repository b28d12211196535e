#include "app/GameCommands.h"

#include <fmt/format.h>

#include <cmath>

#include "app/BotControl.h"
#include "app/NetworkSetup.h"
#include "engine/anim/AnimModule.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineOptions.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/Http.h"
#include "engine/platform/HttpModule.h"
#include "engine/platform/PrefsStore.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiModule.h"
#include "game/ads/AdsCommands.h"
#include "game/bot/StateHash.h"
#include "game/promo/PromoCommands.h"
#include "game/state/GlobalConstantFields.h"
#include "game/state/PrefsArrayCodec.h"

namespace {
EngineOptions ToEngineOptions(const AppOptions& o);

// Each branch checks the verb together with its argument count, so a known verb with the wrong
// number of arguments falls through to the usage text at the end.
void PrefsCommand(const Console::Args& a) {
    Console& c = Console::Get();
    PrefsStore& prefs = PrefsStore::Get();
    auto usage = [&] {
        c.Print(
            "prefs: get KEY | set KEY int|float|string VALUE | has KEY | delete KEY | clear | "
            "intarray get KEY | intarray set KEY [V ...]");
    };
    if (a.empty()) return usage();
    const std::string& verb = a[0];
    if (verb == "get" && a.size() == 2) {
        auto text = prefs.GetText(a[1]);
        return c.Print(fmt::format("{} = {}", a[1], text ? *text : std::string("(absent)")));
    }
    if (verb == "set" && a.size() == 4) {
        const std::string& type = a[2];
        if (type == "int") {
            // Parsed before the store is touched, so a bad number leaves the old value in place.
            const auto v = Console::Int(a, 3);
            if (!v) return c.Usage("prefs");
            prefs.SetInt(a[1], *v);
        } else if (type == "float") {
            const auto v = Console::Float(a, 3);
            if (!v) return c.Usage("prefs");
            prefs.SetFloat(a[1], *v);
        } else if (type == "string") {
            prefs.SetString(a[1], a[3]);
        } else {
            return c.Print(
                fmt::format("prefs set: unknown type '{}' (int, float or string)", type));
        }
        // Echoes the text as typed, not the stored value: setting a float to 1.50 prints 1.50.
        return c.Print(fmt::format("{} = {}", a[1], a[3]));
    }
    if (verb == "has" && a.size() == 2)
        return c.Print(fmt::format("{} = {}", a[1], prefs.HasKey(a[1]) ? "true" : "false"));
    if (verb == "delete" && a.size() == 2) {
        prefs.DeleteKey(a[1]);
        return c.Print(fmt::format("deleted {}", a[1]));
    }
    if (verb == "clear" && a.size() == 1) {
        prefs.DeleteAll();
        return c.Print("deleted every key");
    }
    // Just a lower bound, because set takes a list of any length. With a key and no values it
    // stores an empty array and prints "KEY = []".
    if (verb == "intarray" && a.size() >= 3) {
        if (a[1] == "get" && a.size() == 3) {
            std::vector<int> values = PrefsArrayCodec::GetIntArray(a[2], 0, 0);
            return c.Print(fmt::format("{} = [{}]", a[2], fmt::join(values, ", ")));
        }
        if (a[1] == "set") {
            std::vector<int> values;
            // Values begin at index 3, after "intarray", "set" and the key. All of them are parsed
            // before the write, so one bad entry means nothing is stored.
            for (size_t i = 3; i < a.size(); ++i) {
                const auto v = Console::Int(a, i);
                if (!v) return c.Usage("prefs");
                values.push_back(*v);
            }
            PrefsArrayCodec::SetIntArray(a[2], values);
            return c.Print(fmt::format("{} = [{}]", a[2], fmt::join(values, ", ")));
        }
    }
    usage();
}

// Registers the name with a handler that only prints a notice, so a script that uses it gets an
// answer and the name shows up as a command.
void NotAvailable(const char* name) {
    Console::Get().Register(name, std::string(name) + " ...", "not available in this build",
                            [](const Console::Args&) { Console::Get().Print("not available"); });
}
}  // namespace

void RegisterGameCommands() {
    Console& c = Console::Get();
    PromoCommands::Register();
    c.Register("prefs", "prefs get|set|has|delete|clear|intarray ...",
               "reads and writes saved progress", PrefsCommand);
    AdsCommands::Register();
    for (const GlobalConstantField& field : GlobalConstantFields::All()) {
        // The lambdas keep this pointer after the loop ends, so the table behind All() must stay
        // in place for as long as the console can call them.
        const GlobalConstantField* f = &field;
        c.RegisterVar(
            "GlobalConstant." + std::string(field.name), [f] { return f->Get(); },
            [f](const std::string& text) { return f->Set(text); });
    }
    BotControl::RegisterCommands();
    // Worked out from the active scene on each read. It has no setter, unlike the GlobalConstant
    // variables above.
    c.RegisterVar("state.hash", [] {
        const Scene* scene = SceneManager::Get().active();
        return scene ? StateHash::Text(StateHash::Of(*scene)) : std::string("(no scene)");
    });
    for (const char* name : {"press", "input", "screenshot"})
        if (!c.Has(name)) NotAvailable(name);
}

namespace {
// Copies field by field, so a new option reaches the engine modules only once it is added here as
// well.
EngineOptions ToEngineOptions(const AppOptions& o) {
    EngineOptions e;
    e.headless = o.headless;
    e.offscreen = o.offscreen;
    e.touch = o.touch;
    e.width = o.width;
    e.height = o.height;
    return e;
}
}  // namespace

// Expects options that Start has already settled. Recordings and replays have a fixedDt by then,
// even if none was typed, so they also wait for HTTP replies and stay repeatable.
void AddEngineModules(const AppOptions& options) {
    // In frame order of their event hooks: input first, rendering last.
    const EngineOptions e = ToEngineOptions(options);
    Engine& engine = Engine::Get();
    engine.AddModule(CreateRenderModule(e));  // owns the window and its event pump
    engine.AddModule(CreateHttpModule());     // replies reach the game in the completion phase
    // Repeatable runs: every reply is delivered after the same number of frames.
    Http::Instance().SetWaitForReplies(options.fixedDt.has_value());
    // Goes after the HTTP module, as the network set-up requires. It adds modules of its own,
    // which take their place in the order here.
    AddNetworkModules();
    engine.AddModule(CreateUiModule(e));
    engine.AddModule(CreatePhysicsModule(e));
    engine.AddModule(CreateNavModule(e));
    engine.AddModule(CreateAnimModule(e));
    engine.AddModule(CreateAudioModule(e));
    engine.AddModule(BotControl::CreateModule());  // after input: its presses land this frame
}
