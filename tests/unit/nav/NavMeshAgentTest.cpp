/*
 * Walks agents over small baked floors and checks what a caller can see of them: position,
 * velocity, remaining distance and path state. A test loads a scene through the fixture, bakes a
 * mesh, spawns an agent, gives it a destination and steps frames of 0.02 s until it has arrived or
 * a frame limit runs out. The mesh normally comes first, because an agent looks for it on being
 * enabled; separate tests cover a late bake, a start off the mesh and a component that wakes
 * earlier. The engine and the time scale are shared by the whole process, so the fixture shuts
 * down and resets them after each test.
 */
#include <cmath>

#include "NavFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/nav/NavMeshAgent.h"

namespace {
// The helpers hand out references to components that belong to the scene, so these must not be
// used once the engine has been shut down.
class NavAgent : public NavFixture {
  protected:
    // A scene with the floor (or the given level) baked and one agent standing at `at`.
    NavMeshAgent& Start(const glm::vec3& at, const NavMeshBuildInput& level = Floor()) {
        Scene& scene = Load();
        // An EXPECT because gtest's ASSERT macros return without a value, which a function that
        // returns a reference cannot do.
        EXPECT_TRUE(NavMesh::For(scene).Build(level, NavMeshSettings{}));
        return Spawn(scene, at);
    }
    NavMeshAgent& Spawn(Scene& scene, const glm::vec3& at, const char* name = "walker") {
        GameObject& go = scene.CreateGameObject(name);
        // The position is set before the agent is added: in a running scene the component is
        // enabled at once and looks for the mesh where its object stands.
        go.transform().SetPosition(at);
        return go.AddComponent<NavMeshAgent>();
    }
    static glm::vec3 Pos(const NavMeshAgent& a) { return a.transform().position(); }
    // Leaves height out, so a small difference between the mesh surface and the goal does not
    // count as distance.
    static float Flat(const glm::vec3& a, const glm::vec3& b) {
        return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
    }
    // Three conditions together: no path request is open, the rest of the way is within the
    // stopping distance, and the agent is at rest. Speed alone would also hold before the first
    // step, and distance alone while it is still braking.
    bool Arrived(const NavMeshAgent& a) {
        return !a.pathPending() && a.remainingDistance() <= a.stoppingDistance + 0.05f &&
               glm::length(a.velocity()) < 0.05f;
    }
};

TEST_F(NavAgent, arrives_within_its_stopping_distance_and_stays) {
    for (float stop : {0.0f, 1.5f, 4.0f}) {
        SCOPED_TRACE(stop);
        NavMeshAgent& agent = Start({-10, 0, -5});
        agent.stoppingDistance = stop;
        const glm::vec3 goal(10, 0, 5);
        ASSERT_TRUE(agent.SetDestination(goal));
        EXPECT_TRUE(agent.hasPath());
        Frames(1);
        // The straight line is √(20² + 10²) ≈ 22.4 m, so more than 20 m must be left after a
        // single frame.
        EXPECT_GT(agent.remainingDistance(), 20.0f);
        ASSERT_TRUE(RunUntil([&] { return Arrived(agent); }, 1000));
        const float left = Flat(Pos(agent), goal);
        // For a stopping distance of 1.5 the agent has to end between 1.0 and 1.6 m from the goal.
        // With 0 the lower bound is negative and the upper one does the work.
        EXPECT_LE(left, stop + 0.1f);
        EXPECT_GE(left, stop - 0.5f) << "braked too late";
        EXPECT_TRUE(agent.hasPath());
        const glm::vec3 at = Pos(agent);
        Frames(50);
        EXPECT_LT(glm::distance(Pos(agent), at), 0.02f);
        // Each pass loads its own scene, so the engine is taken down before the next Start.
        // `agent` is dead from here on.
        Engine::Get().Shutdown();
    }
}

TEST_F(NavAgent, stop_brakes_and_holds_until_resume_and_frozen_time_freezes_it) {
    NavMeshAgent& agent = Start({-10, 0, 0});
    agent.speed = 4.0f;
    agent.acceleration = 20.0f;
    ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
    // One second. At 20 m/s² the agent reaches 4 m/s after 0.2 s, so it is cruising when it is
    // told to stop.
    Frames(50);
    ASSERT_GT(glm::length(agent.velocity()), 3.5f);

    agent.Stop();
    Frames(25);  // 0.5 s: 4 m/s at 20 m/s² stops in 0.2 s
    EXPECT_LT(glm::length(agent.velocity()), 0.01f);
    const glm::vec3 held = Pos(agent);
    Frames(50);
    EXPECT_LT(glm::distance(Pos(agent), held), 0.01f);
    // Stopping keeps the path, which is why Resume below needs no new destination.
    EXPECT_TRUE(agent.hasPath());
    EXPECT_TRUE(agent.isStopped);

    agent.Resume();
    Frames(25);
    EXPECT_GT(Pos(agent).x, held.x + 0.5f);

    Time::timeScale = 0.0f;
    const glm::vec3 frozen = Pos(agent);
    Frames(50);
    // Exact equality: with no time passing there must be no movement at all, not even rounding.
    EXPECT_EQ(Pos(agent), frozen);
    // The scale is global, and without this the agent could not finish its walk.
    Time::timeScale = 1.0f;
    ASSERT_TRUE(RunUntil([&] { return Arrived(agent); }, 500));
    EXPECT_LT(Flat(Pos(agent), {10, 0, 0}), 0.1f);
}

TEST_F(NavAgent, disabled_agent_stays_put_and_rejoins_where_its_object_is) {
    NavMeshAgent& agent = Start({-10, 0, 0});
    ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
    Frames(20);
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
    // A disabled agent refuses orders, so a caller has to give them again after enabling it, as is
    // done below.
    EXPECT_FALSE(agent.SetDestination({10, 0, 0}));
    const glm::vec3 left = Pos(agent);
    Frames(50);
    EXPECT_EQ(Pos(agent), left);

    // Moved while disabled: it comes back at the object, not where it left the crowd.
    agent.transform().SetPosition({0, 0, 10});
    agent.SetEnabled(true);
    EXPECT_TRUE(agent.isOnNavMesh());
    // No frame has run since enabling, so the agent must have taken up the object's new place at
    // once.
    EXPECT_LT(Flat(agent.nextPosition(), {0, 0, 10}), 0.01f);
    EXPECT_FALSE(agent.hasPath()) << "disabling dropped the path";
    ASSERT_TRUE(agent.SetDestination({0, 0, -10}));
    ASSERT_TRUE(RunUntil([&] { return Arrived(agent); }, 500));
    EXPECT_LT(Flat(Pos(agent), {0, 0, -10}), 0.1f);
}

TEST_F(NavAgent, agent_created_off_the_mesh_is_inert_logs_once_and_warp_brings_it_in) {
    Log::Capture log;
    // The floor ends at x = 20, so the nearest mesh is 40 m away.
    NavMeshAgent& agent = Start({60, 0, 0});
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({0, 0, 0}));
    EXPECT_FALSE(agent.hasPath());
    Frames(30);
    // Enabling again searches again, but the count below allows one log line for both attempts and
    // the 60 frames around them.
    agent.SetEnabled(false);
    agent.SetEnabled(true);
    Frames(30);
    EXPECT_EQ(Pos(agent), glm::vec3(60, 0, 0));
    EXPECT_EQ(log.Count("no navmesh within reach"), 1u);
    EXPECT_TRUE(log.Contains("walker"));

    EXPECT_FALSE(agent.Warp({0, 20, 0}));  // high above the floor: still off
    ASSERT_TRUE(agent.Warp({0, 0.2f, 0}));
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_LT(Flat(Pos(agent), {0, 0, 0}), 0.01f);
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    ASSERT_TRUE(RunUntil([&] { return Arrived(agent); }, 300));
}

TEST_F(NavAgent, agents_enabled_before_the_bake_join_the_mesh_it_makes) {
    Log::Capture log;
    Scene& scene = Load();
    NavMeshAgent& early = Spawn(scene, {-5, 0, 0});
    EXPECT_FALSE(early.isOnNavMesh());
    EXPECT_TRUE(log.Contains("the scene has no navmesh"));
    ASSERT_TRUE(NavMesh::For(scene).Build(Floor(), NavMeshSettings{}));
    // No frame has run and the agent was not enabled again: the bake itself brings in the agents
    // that were waiting.
    EXPECT_TRUE(early.isOnNavMesh());
    EXPECT_TRUE(early.SetDestination({5, 0, 0}));
}

// Wakes before the agent on its object (added first) and gives its order at once.
class Commander : public Component {
  public:
    void OnEnable() override {
        auto* agent = GetComponent<NavMeshAgent>();
        onMesh = agent->isOnNavMesh();
        ordered = agent->SetDestination({5, 0, 0});
    }
    // Both start as false, so the test also fails when OnEnable does not run.
    bool onMesh = false;
    bool ordered = false;
};

TEST_F(NavAgent, a_component_waking_before_the_agent_finds_it_on_the_mesh) {
    Commander* commander = nullptr;
    NavMeshAgent* agent = nullptr;
    // Built inside the load callback so that both components exist before either wakes. In a
    // running scene the commander would wake as soon as it was added and find no agent on its
    // object.
    Load([&](Scene& scene) {
        ASSERT_TRUE(NavMesh::For(scene).Build(Floor(), NavMeshSettings{}));
        GameObject& go = scene.CreateGameObject("soldier");
        go.transform().SetPosition({-5, 0, 0});
        commander = &go.AddComponent<Commander>();
        agent = &go.AddComponent<NavMeshAgent>();
    });
    EXPECT_TRUE(commander->onMesh);
    EXPECT_TRUE(commander->ordered);
    ASSERT_TRUE(RunUntil([&] { return Arrived(*agent); }, 300));
    EXPECT_LT(Flat(Pos(*agent), {5, 0, 0}), 0.1f);
    // The agent was put on the mesh early for the commander and then woke itself; it must still be
    // counted once.
    EXPECT_EQ(NavMesh::For(agent->scene()).agentCount(), 1u);
}

TEST_F(NavAgent, walks_around_a_wall_and_turns_to_face_where_it_goes) {
    NavMeshAgent& agent = Start({-5, 0, 0}, FloorWithWall());
    agent.angularSpeed = 90.0f;
    agent.acceleration = 50.0f;
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    float closest = 1e9f;
    int turnFrames = 0;
    float lastYaw = 0.0f;
    for (int i = 0; i < 1000 && !Arrived(agent); ++i) {
        Frames(1);
        const glm::vec3 p = Pos(agent);
        // Measured just while the agent is alongside the wall, which spans z from -6 to 6. Its
        // face is at |x| = 0.5, so an agent at x = -1.2 is 0.7 m away.
        if (std::fabs(p.z) < 6.0f) closest = std::min(closest, std::fabs(p.x) - 0.5f);
        const glm::vec3 f = agent.transform().forward();
        const float yaw = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
        // 90 °/s at 50 Hz: never more than 1.8° a frame.
        EXPECT_LE(std::fabs(Mathf::DeltaAngle(lastYaw, yaw)), 1.8f + 1e-3f);
        if (Mathf::DeltaAngle(lastYaw, yaw) != 0.0f) ++turnFrames;
        lastYaw = yaw;
    }
    EXPECT_LT(Flat(Pos(agent), {5, 0, 0}), 0.1f);
    EXPECT_GE(closest, NavMeshSettings{}.agentRadius - 0.1f) << "walked into the wall";
    // More than ten frames with a change of heading show a gradual turn and not a snap.
    EXPECT_GT(turnFrames, 10);
}

TEST_F(NavAgent, agent_with_updatePosition_off_leaves_its_object_where_it_is) {
    NavMeshAgent& agent = Start({-5, 0.1f, 0});
    agent.updatePosition = false;
    const glm::vec3 placed = Pos(agent);  // enabling put it onto the floor
    EXPECT_NEAR(placed.y, 0.0f, 1e-4f);
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    Frames(100);
    EXPECT_EQ(Pos(agent), placed);
    // The simulated position goes on without the object: it has passed x = 0, over 5 m from the
    // start, for the caller to use as it likes.
    EXPECT_GT(agent.nextPosition().x, 0.0f);
}

TEST_F(NavAgent, agents_walking_head_on_pass_without_overlapping) {
    Scene& scene = Load();
    ASSERT_TRUE(NavMesh::For(scene).Build(Floor(), NavMeshSettings{}));
    NavMeshAgent& a = Spawn(scene, {-6, 0, 0}, "a");
    // The two lines are 0.05 m apart, far less than the agents' width, so they would walk through
    // each other if neither gave way.
    NavMeshAgent& b = Spawn(scene, {6, 0, 0.05f}, "b");
    ASSERT_TRUE(a.SetDestination({6, 0, 0}));
    ASSERT_TRUE(b.SetDestination({-6, 0, 0}));
    float closest = 1e9f;
    for (int i = 0; i < 600 && !(Arrived(a) && Arrived(b)); ++i) {
        Frames(1);
        closest = std::min(closest, Flat(Pos(a), Pos(b)));
    }
    EXPECT_TRUE(Arrived(a) && Arrived(b));
    // Lets them overlap by a tenth: with radii of 0.5 m each, the centres must stay 0.9 m apart.
    EXPECT_GE(closest, (a.radius + b.radius) * 0.9f);
}
}  // namespace
