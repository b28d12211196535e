// Per-frame cost of the player rig headless: every player component and its physics (casts,
// body, triggers) on a small level, standing and walking in circles, against the same level
// without the player. Prints `player.<figure> = VALUE UNIT` lines for scripts/bench.
#include <chrono>
#include <cstdio>
#include <functional>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineOptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiModule.h"
#include "game/combat/player/FPSPlayer.h"
#include "game/combat/player/SmoothMouseLook.h"
#include "game/combat/player/WaterZone.h"
#include "game/state/GlobalConstant.h"
#include "scenes/player/PlayerTemplates.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;

// Walks in a circle, sprinting and jumping now and then, while the frames are timed.
class Driver : public EngineModule {
  public:
    const char* name() const override { return "bench driver"; }
    // Does nothing until walk is set, so frame_ counts walking frames from 1. Both held and
    // released states are written every frame: Jump is down for one frame in 150, which gives 12
    // jumps in 1800 frames, and Sprint for frame 1, then 240 and 241, 480 and 481, and so on.
    void PollEvents() override {
        if (!walk) return;
        ++frame_;
        Input::SetButton("Forward", true);
        Input::SetAxis("Mouse X", 0.4f);
        Input::SetButton("Sprint", frame_ % 240 < 2);
        Input::SetButton("Jump", frame_ % 150 == 0);
    }
    // Set by TimeFrames after the warm-up, so the same driver serves the standing and the walking
    // run.
    bool walk = false;

  private:
    long frame_ = 0;
};

// c is the centre and size the full extent: the ground at y -0.5 with height 1 has its top at y 0,
// where the player starts.
void Box(Scene& s, const char* name, glm::vec3 c, glm::vec3 size, bool trigger = false) {
    GameObject& go = s.CreateGameObject(name);
    go.transform().SetPosition(c);
    go.AddComponent<BoxCollider>(size).SetIsTrigger(trigger);
}

void Level(Scene& s) {
    Box(s, "Ground", {0, -0.5f, 0}, {200, 1, 200});
    for (int i = 0; i < 40; ++i) {
        // 40 steps of 0.157 rad make 6.28, just under a full turn, so the crates form a closed
        // ring of radius 14 around the player's start without overlapping.
        const float a = i * 0.157f;
        Box(s, "Crate", {std::cos(a) * 14, 0.5f, std::sin(a) * 14}, {1, 1, 1});
    }
    Box(s, "Water", {30, 1, 0}, {6, 2, 6}, true);
    s.Find("Water")->AddComponent<WaterZone>();
}

// Returns wall seconds per frame, averaged over the timed frames. Shared state is reset and the
// random seed fixed first, so that the runs differ only in the two flags.
double TimeFrames(bool withPlayer, bool walking) {
    Time::Reset();
    GlobalConstant::ResetToDefaults();
    Input::Reset();
    Random::InitState(3);
    Templates::Clear();
    RegisterPlayerTemplates();
    EngineOptions options;
    options.headless = true;
    Engine& e = Engine::Get();
    e.AddModule(CreateUiModule(options));
    e.AddModule(CreatePhysicsModule(options));
    // The engine takes ownership, so this reference is used only before Shutdown.
    Driver& driver = e.AddModule(std::make_unique<Driver>());
    SceneManager& sm = SceneManager::Get();
    sm.Register("Bench", 0, [withPlayer](Scene& s) {
        Level(s);
        if (withPlayer) Templates::Instantiate(s, "Player", {0, 0, 0}, Quat::identity);
    });
    e.Connect();
    sm.LoadScene("Bench");
    sm.SwitchIfPending();
    // Two simulated seconds, untimed and with the driver idle, keep start-up work out of the
    // average.
    for (int i = 0; i < 120; ++i) e.Frame(kDt);
    driver.walk = walking;
    // 30 simulated seconds at kDt.
    const int frames = 1800;
    const auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) e.Frame(kDt);
    const double perFrame = std::chrono::duration<double>(Clock::now() - t0).count() / frames;
    e.Shutdown();
    Templates::Clear();
    return perFrame;
}
}  // namespace

int main() {
    Log::SetDebugVisible(false);
    AudioDevice::OpenSilent();
    const double level = TimeFrames(false, false);
    const double standing = TimeFrames(true, false);
    const double walking = TimeFrames(true, true);
    AudioDevice::Close();
    std::printf("player.level_only_frame_us = %.1f us\n", level * 1e6);
    std::printf("player.frame_standing_us = %.1f us\n", standing * 1e6);
    std::printf("player.frame_walking_us = %.1f us\n", walking * 1e6);
    // Subtracting the level-only run leaves the player's share; noise between runs goes straight
    // into this difference.
    std::printf("player.cost_standing_us = %.1f us\n", (standing - level) * 1e6);
    std::printf("player.cost_walking_us = %.1f us\n", (walking - level) * 1e6);
    return 0;
}
