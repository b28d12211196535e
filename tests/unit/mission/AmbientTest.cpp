// Scenery that moves on its own: the patroller's round and pauses, and the cloud layer that
// keeps six clouds.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "game/mission/CloudScript.h"
#include "game/mission/EnvironmentScript.h"
#include "game/mission/WalkHandle.h"
#include "game/state/GlobalConstant.h"
#include "scenes/mission/SkyClouds.h"

namespace {
// Runs one small scene at a time on the real engine. Time, the game flags and the templates are
// shared by the whole program, so they are reset both before and after each test.
class Ambient : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    void SetUp() override {
        Time::Reset();
        GlobalConstant::ResetToDefaults();
        // A fixed seed makes the random draws repeat from run to run.
        Random::InitState(11);
        Templates::Clear();
    }
    void TearDown() override {
        Engine::Get().Shutdown();
        Templates::Clear();
        GlobalConstant::ResetToDefaults();
        Time::Reset();
    }
    // Registers the scene and switches to it at once instead of waiting for a frame, so pointers
    // that the build function stores are set when this returns.
    Scene& Load(std::function<void(Scene&)> build) {
        SceneManager& sm = SceneManager::Get();
        sm.Register("Ambient", 0, std::move(build));
        Engine::Get().Connect();
        sm.LoadScene("Ambient");
        sm.SwitchIfPending();
        return *sm.active();
    }
    // Rounds to the nearest whole frame: 0.1 s is 6 frames, and a quotient that falls just under 6
    // does not lose one.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) Engine::Get().Frame(kFrame);
    }
};

TEST_F(Ambient, a_patroller_walks_its_points_in_order_pausing_at_each_and_clears_a_lost_mission) {
    // Set before the scene loads, so that only the patroller's own start can have cleared them by
    // the checks below.
    GlobalConstant::isGameOver = true;
    GlobalConstant::isSuccess = true;
    WalkHandle* walker = nullptr;
    Load([&](Scene& s) {
        GameObject& go = s.CreateGameObject("Cart");
        walker = &go.AddComponent<WalkHandle>();
        walker->patrolWalkSpeed = 4.0f;
        // Equal bounds take the chance out of the pause, so its length can be checked.
        walker->delayAtPatrolPointMin = walker->delayAtPatrolPointMax = 3.0f;
        for (glm::vec3 at : {glm::vec3(20, 0, 0), glm::vec3(20, 0, 20), glm::vec3(0, 0, 20)}) {
            GameObject& p = s.CreateGameObject("Point");
            p.transform().SetPosition(at);
            walker->patrolPoints.push_back(&p.transform());
        }
    });
    EXPECT_FALSE(GlobalConstant::isGameOver);  // made in a lost mission: the flags start afresh
    EXPECT_FALSE(GlobalConstant::isSuccess);
    std::vector<int> visited;
    std::vector<float> pauses;
    float pauseStart = -1.0f;
    // The legs are 20, 20, 20, 28.3 and 20 long. At a steady 4 per second, with four pauses of 3
    // s, the fifth arrival is due after about 39 s, just inside the 40 s limit.
    for (int frame = 0; frame < 60 * 40 && visited.size() < 5; ++frame) {
        const PatrolBehaviorState before = walker->patrolBehaviorState;
        Engine::Get().Frame(kFrame);
        const PatrolBehaviorState after = walker->patrolBehaviorState;
        // Comparing the state on both sides of one frame catches the change itself, so a wait of
        // many frames is noted once. The index still names the point just reached.
        if (before != after && after == PatrolBehaviorState::WaitingForNextMove) {
            visited.push_back(walker->patrolPointIndex);
            pauseStart = static_cast<float>(Time::time);
        }
        if (before != after && after == PatrolBehaviorState::MovingToNextPatrolPoint)
            pauses.push_back(static_cast<float>(Time::time) - pauseStart);
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0, 1}));
    // The loop ends at the fifth arrival, before that pause is over, so at most four pauses are
    // complete.
    ASSERT_GE(pauses.size(), 3u);
    for (float p : pauses) EXPECT_NEAR(p, 3.0f, 2 * kFrame);
    // Paused, it stands still.
    GlobalConstant::isPause = true;
    const glm::vec3 at = walker->transform().position();
    // The loop ends on an arrival, so the cart is waiting here. Its timer must hold as well, or
    // the game's pause would use up the 3 s.
    const float left = walker->timeToWaitBeforeNextMove;
    Seconds(2.0f);
    EXPECT_EQ(walker->transform().position(), at);
    EXPECT_EQ(walker->timeToWaitBeforeNextMove, left);
}

TEST_F(Ambient, the_cloud_layer_keeps_six_clouds_as_they_drift_off) {
    Load([](Scene& s) { SkyClouds::Build(s, nullptr, {0, 50, 0}, 10.0f, glm::quat(1, 0, 0, 0)); });
    Seconds(0.1f);
    EXPECT_EQ(EnvironmentScript::LiveClouds(), 6);
    // A variable that is not there reads as "" and fails the comparison.
    EXPECT_EQ(Console::Get().GetVar("clouds.count").value_or(""), "6");
    for (CloudScript* c : SceneManager::Get().FindObjectsOfType<CloudScript>()) {
        EXPECT_GE(c->velocityValue, -3.0f);
        EXPECT_LE(c->velocityValue, 0.0f);
        EXPECT_FLOAT_EQ(c->transform().localPosition().z, 0.0f);
    }
    // Make them all fast: each reaches x = -15 within 10 s and is replaced as it goes.
    for (CloudScript* c : SceneManager::Get().FindObjectsOfType<CloudScript>())
        c->velocityValue = -3.0f;
    // At -3 a cloud covers 31.5 in 10.5 s, so one that starts at x = 16.5 or less has reached -15
    // by then.
    Seconds(10.5f);
    // The first six have left, so the count holds only if each departure brought a new cloud.
    EXPECT_EQ(EnvironmentScript::LiveClouds(), 6);
    // Every first cloud has gone past -15 by now: those left are replacements, not stragglers.
    for (CloudScript* c : SceneManager::Get().FindObjectsOfType<CloudScript>())
        EXPECT_GT(c->transform().localPosition().x, -15.0f + 3.0f * 0.5f);
}
}  // namespace
