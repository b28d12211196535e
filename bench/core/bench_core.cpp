// Core figures: frame overhead with many updating components, template churn, saved-progress
// throughput. Prints `core.<figure> = VALUE UNIT` lines for scripts/bench.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/platform/PrefsStore.h"

namespace {
using Clock = std::chrono::steady_clock;

// Update is a single addition, so the time measured is mostly the engine's cost of reaching the
// component.
struct Spinner : Component {
    float angle = 0.0f;
    void Update() override { angle += Time::deltaTime; }
};

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Every stage loads under the same name and index, so a stage must shut the engine down before the
// next one calls this. The switch is asked for here, ahead of the timed frames.
void Load(std::function<void(Scene&)> build) {
    SceneManager& sm = SceneManager::Get();
    sm.Register("Bench", 0, std::move(build));
    Engine::Get().Connect();
    sm.LoadScene("Bench");
    sm.SwitchIfPending();
}

void FrameOverhead() {
    Load([](Scene&) {});
    Engine& e = Engine::Get();
    // These frames are not timed; they keep first-frame work out of the mean.
    for (int i = 0; i < 60; ++i) e.Frame(1.0f / 60);
    const int frames = 600;
    auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) e.Frame(1.0f / 60);
    double empty = Seconds(t0, Clock::now()) / frames;
    e.Shutdown();

    Load([](Scene& s) {
        for (int i = 0; i < 10000; ++i) s.CreateGameObject("spinner").AddComponent<Spinner>();
    });
    for (int i = 0; i < 60; ++i) e.Frame(1.0f / 60);
    t0 = Clock::now();
    for (int i = 0; i < frames; ++i) e.Frame(1.0f / 60);
    double full = Seconds(t0, Clock::now()) / frames;
    e.Shutdown();
    std::printf("core.frame_empty_us = %.2f us\n", empty * 1e6);
    std::printf("core.frame_10k_updating_ms = %.3f ms\n", full * 1e3);
    // Subtracting the empty frame leaves out the fixed cost of a frame. With 0.50 ms full and 0.01
    // ms empty, 0.49 ms over 10,000 components is 49 ns each.
    std::printf("core.update_ns_per_component = %.1f ns\n", (full - empty) / 10000 * 1e9);
}

// Each timed frame destroys the previous frame's 1,000 crates, makes 1,000 new ones and runs the
// engine once. A crate is two game objects and one Spinner. The first frame has nothing to
// destroy, and the last crates are left to Shutdown, outside the timing.
void Churn() {
    Templates::Register("crate", [](Scene& s) -> GameObject& {
        GameObject& root = s.CreateGameObject("crate");
        root.AddComponent<Spinner>();
        s.CreateGameObject("lid", &root.transform());
        return root;
    });
    Load([](Scene&) {});
    Engine& e = Engine::Get();
    const int frames = 200;
    std::vector<GameObject*> live;
    auto t0 = Clock::now();
    for (int f = 0; f < frames; ++f) {
        for (GameObject* go : live) Destroy(*go);
        // Emptied at once, so no pointer to a destroyed crate is used again.
        live.clear();
        for (int i = 0; i < 1000; ++i)
            live.push_back(Templates::Instantiate("crate", {float(i), 0, 0}, Quat::identity));
        e.Frame(1.0f / 60);
    }
    double perFrame = Seconds(t0, Clock::now()) / frames;
    e.Shutdown();
    Templates::Clear();
    std::printf("core.instantiate_destroy_1000_ms_per_frame = %.3f ms\n", perFrame * 1e3);
}

void Prefs() {
    auto dir = std::filesystem::temp_directory_path() / "bl-bench-prefs";
    // Starts from an empty folder, so a database left by an earlier run does not affect the rates.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    PrefsStore store;
    store.Open(dir / "prefs.db");
    const int sets = 300;
    auto t0 = Clock::now();
    // The value differs on each pass, so no write repeats the one already stored.
    for (int i = 0; i < sets; ++i) store.SetInt("coins", i);
    double setRate = sets / Seconds(t0, Clock::now());
    const int gets = 20000;
    long long sum = 0;
    t0 = Clock::now();
    for (int i = 0; i < gets; ++i) sum += store.GetInt("coins", 0);
    double getRate = gets / Seconds(t0, Clock::now());
    store.Close();
    std::filesystem::remove_all(dir);
    std::printf("core.prefs_set_per_second = %.0f /s\n", setRate);
    // sum * 0 adds nothing to the rate; it only makes use of the values read.
    std::printf("core.prefs_get_per_second = %.0f /s\n", getRate + static_cast<double>(sum * 0));
}
}  // namespace

int main() {
    Log::SetDebugVisible(false);
    FrameOverhead();
    Churn();
    Prefs();
    return 0;
}
