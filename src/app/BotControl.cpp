/*
 * Keeps a PlayerBot in the active mission scene while the switch is on and removes it once it is
 * off. SetEnabled only sets a flag; BotModule compares it with the scene at each event phase and
 * acts then. The console variables look the bot up again on every read, because it comes and goes
 * with scenes.
 */
#include "app/BotControl.h"

#include <fmt/format.h>

#include "engine/core/Console.h"
#include "engine/core/EngineModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/bot/BotTuning.h"
#include "game/bot/PlayerBot.h"
#include "game/mission/GamePlay.h"
#include "game/state/GlobalConstant.h"

namespace {
bool gEnabled = false;

PlayerBot* BotIn(Scene& scene) {
    return scene.FindObjectOfType<PlayerBot>(true);
}

class BotModule : public EngineModule {
  public:
    const char* name() const override { return "bot"; }
    // With the switch on, this finds or makes the bot and then applies its input in the same call.
    // A newly loaded mission has no bot yet, so one is made on the first poll that sees it.
    void PollEvents() override {
        Scene* scene = SceneManager::Get().active();
        if (!scene) return;
        if (!gEnabled) {
            // Only a bot this module made can be left to remove: no scan of the scene's
            // components every frame while nobody plays.
            if (!made_) return;
            // Cleared before the lookup, so the scan runs once per switch-off even if the bot
            // already went away with its scene.
            made_ = false;
            if (PlayerBot* bot = BotIn(*scene)) {
                // Inputs are released while the bot still exists; destroying it first would leave
                // nothing to let go of what it holds.
                bot->ReleaseAll();
                scene->Destroy(bot->gameObject());
            }
            return;
        }
        PlayerBot* bot = BotIn(*scene);
        if (!bot) {
            if (!scene->FindObjectOfType<GamePlay>()) return;  // only missions are played
            // Loaded for the first bot and kept until Shutdown, so later bots get the same tuning
            // without reading the file again.
            if (!tuning_)
                tuning_ = std::make_unique<BotTuning>(BotTuning::Load(BotTuning::ShippedFile()));
            bot = &scene->CreateGameObject("PlayerBot").AddComponent<PlayerBot>();
            bot->tuning = *tuning_;
            // Its own generator, from the run's seed: the game's draws are left alone.
            bot->seed = Random::seed() ^ 0x9E3779B97F4A7C15ull;
            made_ = true;
        }
        bot->ApplyInput();
    }
    void Shutdown() override { tuning_.reset(); }

  private:
    std::unique_ptr<BotTuning> tuning_;
    bool made_ = false;  // a bot was made since the bot was last switched off
};

// Accuracy is a percentage: 12 hits from 48 shots give 25, and no shots give 0 rather than a
// division by zero.
std::string Report() {
    Scene* scene = SceneManager::Get().active();
    PlayerBot* bot = scene ? BotIn(*scene) : nullptr;
    if (!bot) return "(no bot)";
    const BotStats& s = bot->stats();
    const float accuracy =
        s.shots > 0 ? 100.0f * static_cast<float>(s.hits) / static_cast<float>(s.shots) : 0.0f;
    // Game over is tested first, so it wins if the success flag is set too.
    const char* state = GlobalConstant::isGameOver                                ? "lost"
                        : (GlobalConstant::isSuccess || bot->activity() == "won") ? "won"
                                                                                  : "playing";
    // A won mission could read "won 92.5 14 48 25 30 1".
    return fmt::format("{} {:.1f} {} {} {:.0f} {:.0f} {}", state, s.seconds,
                       GlobalConstant::totalKill, s.shots, accuracy, s.damageTaken, s.kitsUsed);
}
}  // namespace

namespace BotControl {
std::unique_ptr<EngineModule> CreateModule() {
    return std::make_unique<BotModule>();
}

void SetEnabled(bool on) {
    gEnabled = on;
}

bool enabled() {
    return gEnabled;
}

void RegisterCommands() {
    Console& c = Console::Get();
    c.Register("bot", "bot on|off", "the player bot plays the mission through the player's inputs",
               [](const Console::Args& a) {
                   Console& c = Console::Get();
                   // A wrong argument count and an unreadable value both end up empty here, so one
                   // message serves both.
                   const auto on = a.size() == 1 ? Console::Bool(a, 0) : std::nullopt;
                   if (!on) return c.Print("bot: expected on or off; usage: bot on|off");
                   SetEnabled(*on);
                   c.Print(fmt::format("bot = {}", *on ? "on" : "off"));
               });
    c.RegisterVar("bot.state", [] {
        // The fallback tells two cases apart: switched on with no bot in the scene, or switched
        // off.
        Scene* scene = SceneManager::Get().active();
        PlayerBot* bot = scene ? BotIn(*scene) : nullptr;
        return bot ? bot->activity() : std::string(gEnabled ? "waiting for a mission" : "off");
    });
    c.RegisterVar("bot.aim", [] {
        Scene* scene = SceneManager::Get().active();
        PlayerBot* bot = scene ? BotIn(*scene) : nullptr;
        return bot ? bot->aim() : std::string("(no bot)");
    });
    // state, game seconds, kills, shots, accuracy %, damage taken, health kits used
    c.RegisterVar("bot.report", [] { return Report(); });
}
}  // namespace BotControl
