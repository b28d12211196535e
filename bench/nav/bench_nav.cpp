// Navigation figures on a 300 m × 300 m level with 500 boxes: bake time cold and from the cache,
// crowd frame time (process CPU clock) with 50 and 200 agents walking to random targets, path
// queries per second.
// Prints `nav.<figure> = VALUE UNIT` lines for scripts/bench.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../CpuClock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavModule.h"
#include "engine/platform/DataFolder.h"

namespace {
using Clock = std::chrono::steady_clock;
// Half the side of the square level, which runs from -150 to 150 on x and z.
constexpr float kHalf = 150.0f;  // m

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The fixed seed gives the same level on each run with the same standard library; the standard
// does not fix how uniform_real_distribution turns the generator's output into numbers, so another
// library may place the boxes differently. Adding or reordering draws changes every box after that
// point, and figures from before and after no longer compare.
NavMeshBuildInput Level() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-kHalf + 5.0f, kHalf - 5.0f);
    std::uniform_real_distribution<float> side(0.5f, 2.5f);
    std::uniform_real_distribution<float> tall(0.5f, 2.0f);
    std::uniform_real_distribution<float> yaw(0.0f, 180.0f);
    NavMeshBuildInput in;
    in.cacheName = "bench-300m";
    in.AddQuad(-kHalf, -kHalf, kHalf, kHalf, 0.0f);
    for (int i = 0; i < 500; ++i) {
        // Drawn ahead of the box because it is used twice, for the height of the box's position
        // and for its vertical size, which must agree.
        const float h = tall(rng);
        in.AddBox({{pos(rng), h, pos(rng)},
                   {side(rng), h, side(rng)},
                   Quat::Euler(0.0f, yaw(rng), 0.0f)});
    }
    return in;
}

// Picks a new random point on the mesh whenever its agent gets there.
class Wanderer : public Component {
  public:
    // Keeps references only, so the mesh and the generator must outlive the component. Crowd's
    // generator is a local, and Crowd shuts the engine down before it returns.
    Wanderer(NavMesh& nav, std::mt19937& rng) : nav_(nav), rng_(rng) {}
    // Needs a NavMeshAgent on the same object; Crowd adds the agent before this component.
    void Start() override {
        agent_ = GetComponent<NavMeshAgent>();
        Pick();
    }
    void Update() override {
        const glm::vec3 d = agent_->destination() - transform().position();
        // Height is left out, so a target a little above or below the agent still counts as
        // reached. An offset of (0.6, 0.4, 0.7) is 0.92 m across the ground, under the 1 m limit,
        // and a new target is picked.
        if (glm::length(glm::vec2(d.x, d.z)) < 1.0f) Pick();
    }
    // A try fails when there is no mesh within the 3 m search or the agent turns the target down.
    // After 20 failures it gives up without setting a new target, which bounds the cost in one
    // frame; Update tries again on the next frame if the agent is still within 1 m of its
    // destination.
    void Pick() {
        std::uniform_real_distribution<float> pos(-kHalf + 2.0f, kHalf - 2.0f);
        NavMeshHit hit;
        for (int tries = 0; tries < 20; ++tries)
            if (nav_.SamplePosition({pos(rng_), 0.0f, pos(rng_)}, 3.0f, hit) &&
                agent_->SetDestination(hit.position))
                return;
    }

  private:
    NavMesh& nav_;
    std::mt19937& rng_;
    NavMeshAgent* agent_ = nullptr;
};

// Adds the navigation module and opens an empty scene. Each caller ends with Engine Shutdown, so
// the next call sets up afresh; the returned reference is not to be used after that.
Scene& Load() {
    Engine::Get().AddModule(CreateNavModule(EngineOptions{.headless = true}));
    SceneManager& sm = SceneManager::Get();
    sm.Register("Bench", 0, [](Scene&) {});
    Engine::Get().Connect();
    sm.LoadScene("Bench");
    sm.SwitchIfPending();
    return *sm.active();
}

// Builds the same level three times: cold on one thread, cold with the default settings, then with
// the cache left in place.
void Bake(const NavMeshBuildInput& level) {
    Scene& scene = Load();
    NavMesh& nav = NavMesh::For(scene);
    NavMeshSettings oneThread;
    oneThread.bakeThreads = 1;
    std::filesystem::remove_all(DataFolder::Path() / "navmesh");
    auto t0 = Clock::now();
    nav.Build(level, oneThread);
    const double coldOne = Ms(t0, Clock::now());
    // Without this second removal the default build could load what the one-thread build had just
    // stored, and would not be a cold bake.
    std::filesystem::remove_all(DataFolder::Path() / "navmesh");
    t0 = Clock::now();
    nav.Build(level, NavMeshSettings{});
    const double cold = Ms(t0, Clock::now());
    t0 = Clock::now();
    nav.Build(level, NavMeshSettings{});
    const double cached = Ms(t0, Clock::now());
    // Asks the mesh where its last build came from, so a third build that had to bake is printed
    // as -1 and not passed off as a cache time.
    const bool fromCache = nav.lastSource() == NavBakeSource::Cache;
    std::printf("nav.bake_300m_500_boxes_cold_1_thread_ms = %.1f ms\n", coldOne);
    std::printf("nav.bake_300m_500_boxes_cold_ms = %.1f ms\n", cold);
    // Worked out here from the hardware, not read back from the mesh: between 1 and 8.
    // hardware_concurrency may return 0 when the count is unknown, which becomes 1; 16 becomes 8.
    std::printf("nav.bake_threads = %u threads\n",
                std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    std::printf("nav.bake_300m_500_boxes_from_cache_ms = %.1f ms\n", fromCache ? cached : -1.0);
    std::printf("nav.polygons_300m = %d polygons\n", nav.polygonCount());
    std::printf("nav.cache_file_kb = %.0f KiB\n",
                double(std::filesystem::file_size(nav.cacheFile())) / 1024.0);
    Engine::Get().Shutdown();
}

void Crowd(const NavMeshBuildInput& level, int count) {
    Scene& scene = Load();
    NavMesh& nav = NavMesh::For(scene);
    // Not timed, so it does not matter to the figures whether the mesh is baked here or read from
    // the cache of an earlier stage.
    nav.Build(level, NavMeshSettings{});
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-kHalf + 2.0f, kHalf - 2.0f);
    int placed = 0;
    // Counts only the agents placed: a point with no mesh within 3 m is dropped and drawn again,
    // so the crowd has exactly count agents.
    while (placed < count) {
        NavMeshHit hit;
        if (!nav.SamplePosition({pos(rng), 0.0f, pos(rng)}, 3.0f, hit)) continue;
        GameObject& go = scene.CreateGameObject("agent");
        go.transform().SetPosition(hit.position);
        go.AddComponent<NavMeshAgent>();
        // The whole crowd draws from one generator, so the targets depend on the order in which
        // agents ask for them.
        go.AddComponent<Wanderer>(nav, rng);
        ++placed;
    }
    Engine& e = Engine::Get();
    const float dt = 1.0f / 60.0f;
    // Two simulated seconds, untimed, for the agents to get their first targets and start walking.
    for (int i = 0; i < 120; ++i) e.Frame(dt);
    // Process CPU time of 6 stretches of 100 frames: the median and the range.
    std::vector<double> stretches;
    for (int k = 0; k < 6; ++k) {
        // The process clock adds up every thread, so work the engine hands to other threads is
        // counted, and the figure can exceed the wall time of a frame.
        const auto t0 = ProcessCpuClock::now();
        for (int i = 0; i < 100; ++i) e.Frame(dt);
        stretches.push_back(
            std::chrono::duration<double, std::milli>(ProcessCpuClock::now() - t0).count() / 100);
    }
    std::sort(stretches.begin(), stretches.end());
    std::vector<NavMeshAgent*> agents;
    scene.FindObjectsOfType(agents);
    double speed = 0.0;
    for (NavMeshAgent* a : agents) speed += glm::length(a->velocity());
    // With six sorted values, index 3 is the upper of the two middle ones: of 1, 2, 3, 4, 5, 6 it
    // gives 4.
    std::printf("nav.crowd_%d_ms_per_frame = %.3f ms\n", count, stretches[3]);
    std::printf("nav.crowd_%d_ms_per_frame_min = %.3f ms\n", count, stretches.front());
    std::printf("nav.crowd_%d_ms_per_frame_max = %.3f ms\n", count, stretches.back());
    // Speeds are sampled once, after the last frame. A mean near zero would mean the frame times
    // were taken on a crowd standing still.
    std::printf("nav.crowd_%d_mean_speed = %.2f m/s\n", count, speed / double(agents.size()));
    e.Shutdown();
}

void Paths(const NavMeshBuildInput& level) {
    Scene& scene = Load();
    NavMesh& nav = NavMesh::For(scene);
    nav.Build(level, NavMeshSettings{});
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> pos(-kHalf + 2.0f, kHalf - 2.0f);
    std::vector<glm::vec3> points;
    // The end points are found before the clock starts, so the sampling is not part of the query
    // time.
    while (points.size() < 512) {
        NavMeshHit hit;
        if (nav.SamplePosition({pos(rng), 0.0f, pos(rng)}, 3.0f, hit))
            points.push_back(hit.position);
    }
    std::vector<glm::vec3> corners;
    const int queries = 4000;
    size_t total = 0;
    const auto t0 = Clock::now();
    for (int i = 0; i < queries; ++i) {
        // Start and end indices differ by 6i + 3, which is odd, so they are never equal modulo
        // 512. Query 100 goes from point 100 to point 703 % 512 = 191. The pairs repeat every 512
        // queries, so each is asked seven or eight times.
        nav.CalculatePath(points[size_t(i) % 512], points[size_t(i * 7 + 3) % 512], corners);
        total += corners.size();
    }
    const double ms = Ms(t0, Clock::now());
    // 4,000 queries in 80 ms would be 50,000 a second.
    std::printf("nav.path_queries_per_second = %.0f /s\n", queries / (ms / 1000.0));
    std::printf("nav.path_mean_corners = %.1f corners\n", double(total) / queries);
    Engine::Get().Shutdown();
}
}  // namespace

// `bench_nav crowd` runs the 200-agent crowd alone (for profiling).
int main(int argc, char** argv) {
    Log::SetDebugVisible(false);
    const auto dir = std::filesystem::temp_directory_path() / "bl-bench-nav";
    std::filesystem::remove_all(dir);
    // Must come before the first build, since Bake deletes and refills the navmesh folder under
    // this path.
    DataFolder::SetOverride(dir);
    // Built once and shared, so every stage asks for the same mesh under the same cache name.
    const NavMeshBuildInput level = Level();
    const bool crowdOnly = argc > 1 && std::string(argv[1]) == "crowd";
    if (!crowdOnly) {
        Bake(level);
        Crowd(level, 50);
    }
    Crowd(level, 200);
    if (!crowdOnly) Paths(level);
    std::filesystem::remove_all(dir);
    return 0;
}
