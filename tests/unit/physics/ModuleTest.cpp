// The physics module inside the real frame: worlds per scene, the fixed step, the active scene.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

// Runs the physics module through the process-wide Engine, so each test adds it in SetUp and shuts
// the engine down in TearDown; without that, modules and changed Time values would carry over into
// the next test.
class ModuleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::Reset();
        Engine::Get().AddModule(CreatePhysicsModule(EngineOptions{}));
    }
    void TearDown() override {
        Engine::Get().Shutdown();
        Time::Reset();
    }
    // Tests read pointers filled in by `build` as soon as this returns, so the scene switch is
    // made here instead of being left to the next Frame.
    Scene& Load(std::function<void(Scene&)> build) {
        SceneManager& sm = SceneManager::Get();
        sm.Register("Test", 0, std::move(build));
        sm.Register("Other", 1, [](Scene&) {});
        Engine::Get().Connect();
        sm.LoadScene("Test");
        sm.SwitchIfPending();
        return *sm.active();
    }
};

// Pushes its body every fixed step, before the physics step that moves it.
struct Thruster : Component {
    void FixedUpdate() override {
        // Given as an acceleration, the push adds 10 times the step length to the speed: 0.2 m/s
        // for a 0.02 s step.
        GetComponent<Rigidbody>()->AddForce({10, 0, 0}, ForceMode::Acceleration);
    }
};

TEST_F(ModuleTest, each_fixed_step_runs_the_world_with_the_current_fixed_delta_time) {
    Rigidbody* rb = nullptr;
    Scene& scene = Load([&](Scene& s) {
        GameObject& go = s.CreateGameObject("ball");
        go.AddComponent<SphereCollider>(0.5f);
        rb = &go.AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        go.AddComponent<Thruster>();
    });
    PhysicsWorld* world = PhysicsWorld::Of(scene);
    ASSERT_NE(world, nullptr);
    Engine::Get().Frame(0.02f);
    EXPECT_EQ(world->stepCount(), 1);
    EXPECT_NEAR(rb->velocity().x, 0.2f, 1e-4f);
    // Bullet time: a shorter step, more of them per frame.
    Time::fixedDeltaTime = 0.005f;
    // The same 0.02 s frame now holds four steps of 0.005 s, so the count goes from 1 to 5. They
    // add 4 * 10 * 0.005 = 0.2 m/s to the 0.2 already there.
    Engine::Get().Frame(0.02f);
    EXPECT_EQ(world->stepCount(), 5);
    EXPECT_FLOAT_EQ(world->lastStepSeconds(), 0.005f);
    EXPECT_NEAR(rb->velocity().x, 0.4f, 1e-4f);
}

int gExits = 0;
struct ExitCounter : Component {
    void OnTriggerExit(Collider&) override { ++gExits; }
};

// The mover sits inside the zone when the scene goes, which would normally end in an exit event.
// The ray starts inside the mover too, and must pass it to reach the wall.
TEST_F(ModuleTest, plain_queries_use_the_active_scene_and_unloading_sends_no_exits) {
    gExits = 0;
    Load([](Scene& s) {
        GameObject& wall = s.CreateGameObject("wall");
        wall.transform().SetPosition({0, 0, 5});
        wall.AddComponent<BoxCollider>(glm::vec3(2, 2, 1));
        GameObject& zone = s.CreateGameObject("zone");
        zone.AddComponent<BoxCollider>(glm::vec3(2.0f)).SetIsTrigger(true);
        zone.AddComponent<ExitCounter>();
        GameObject& mover = s.CreateGameObject("mover");
        mover.AddComponent<SphereCollider>(0.3f);
        // Two static colliders raise no trigger events, so the mover needs a body; a kinematic one
        // stays where it is put.
        mover.AddComponent<Rigidbody>().SetIsKinematic(true);
    });
    Engine::Get().Frame(0.02f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, Physics::AllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject->name(), "wall");
    EXPECT_EQ(Physics::gravity(), glm::vec3(0, -9.81f, 0));
    // The request takes effect within the following Frame. Only then is the empty scene the active
    // one, which the plain Raycast has to search.
    SceneManager::Get().LoadScene("Other");
    Engine::Get().Frame(0.02f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_EQ(gExits, 0);
}

TEST_F(ModuleTest, kept_objects_keep_their_physics_after_the_scene_changes) {
    GameObject* ball = nullptr;
    Load([&](Scene& s) {
        GameObject& floor = s.CreateGameObject("floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>(glm::vec3(10, 1, 10));
        ball = &s.CreateGameObject("ball");
        ball->transform().SetPosition({0, 5, 0});
        ball->AddComponent<SphereCollider>(0.5f);
        ball->AddComponent<Rigidbody>().SetUseGravity(false);
    });
    Engine::Get().Frame(0.02f);
    ball->DontDestroyOnLoad();
    SceneManager::Get().LoadScene("Other");
    Engine::Get().Frame(0.02f);
    Engine::Get().Frame(0.02f);
    // In the kept scene's own world now: no floor there, so the ball falls once pulled down.
    ball->GetComponent<Rigidbody>()->SetUseGravity(true);
    // Fifty frames of 0.02 s make one second, a fall of about 5 m from y = 5. The old floor, its
    // top at y = 0, would have held the ball's centre at 0.5.
    for (int i = 0; i < 50; ++i) Engine::Get().Frame(0.02f);
    EXPECT_LT(ball->transform().position().y, 0.0f);
    PhysicsWorld* kept = PhysicsWorld::Of(SceneManager::Get().Persistent());
    ASSERT_NE(kept, nullptr);
    RaycastHit hit;
    // Starts 5 m above the ball, wherever it has fallen to, and shows that its collider moved to
    // the kept world together with the body.
    EXPECT_TRUE(kept->Raycast(ball->transform().position() + glm::vec3(0, 5, 0), {0, -1, 0}, &hit,
                              10.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore));
}

}  // namespace
