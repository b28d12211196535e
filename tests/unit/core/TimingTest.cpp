/*
 * Steps the engine with chosen frame lengths and checks what the clocks, delayed calls, coroutines
 * and fixed steps do with them. A Timed component records game times as its calls and sequences
 * run, and the tests compare those records with the time they fed in. Time::timeScale stretches or
 * stops game time while frames go on, which separates waits in seconds from waits in frames. The
 * last two tests feed in values that are not finite and expect the clocks and the transform to
 * keep their earlier state.
 */
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"

namespace {
class Timed : public Component {
  public:
    std::vector<double> fired;     // game time of each delayed call
    std::vector<double> sequence;  // game time at each step of the sequence
    bool childDone = false;

    // Awaited from Steps, which resumes once this has finished, so childDone is set before Steps
    // records its fourth time.
    Sequence Child() {
        co_await WaitForSeconds{0.2f};
        childDone = true;
    }
    // Leaves four entries: at the start, after 0.3 s, one frame later, and after the child's 0.2
    // s. The number of entries therefore shows how far a sequence got.
    Sequence Steps() {
        sequence.push_back(Time::time);
        co_await WaitForSeconds{0.3f};
        sequence.push_back(Time::time);
        co_await NextFrame{};
        sequence.push_back(Time::time);
        co_await Child();
        sequence.push_back(Time::time);
    }
};

class TimingTest : public EngineFixture {
  protected:
    Timed* timed = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        // The scene owns the component; this pointer is borrowed and is valid until the object is
        // destroyed.
        Load([this](Scene& s) { timed = &s.CreateGameObject("t").AddComponent<Timed>(); });
        Frames(1);
    }
};

TEST_F(TimingTest, delayed_and_repeating_calls_follow_game_time) {
    struct Case {
        float scale;
        int frames;        // of 0.02 s real time each
        size_t onceFired;  // Invoke after 0.5 s
        size_t repeats;    // InvokeRepeating after 0.1 s every 0.2 s
    };
    // 50 frames of 0.02 s make 1 s: the repeats fall at 0.1, 0.3, 0.5, 0.7 and 0.9. At scale 0.35
    // the same frames make 0.35 s, enough for 0.1 and 0.3 but not for the single call at 0.5.
    for (Case c : {Case{1.0f, 50, 1, 5}, Case{0.35f, 50, 0, 2}, Case{0.0f, 200, 0, 0}}) {
        SCOPED_TRACE(c.scale);
        // Calls left from the previous case must go first: the repeating one holds a reference to
        // that case's local counter, which no longer exists.
        timed->CancelInvoke();
        timed->fired.clear();
        size_t repeats = 0;
        Time::timeScale = c.scale;
        timed->Invoke("once", 0.5f, [this] { timed->fired.push_back(Time::time); });
        timed->InvokeRepeating("again", 0.1f, 0.2f, [&] { ++repeats; });
        Frames(c.frames);
        EXPECT_EQ(timed->fired.size(), c.onceFired);
        EXPECT_EQ(repeats, c.repeats);
    }
    Time::timeScale = 1.0f;
    timed->CancelInvoke("again");
    // The last case ran at scale 0, so its single call is still waiting. Cancelling by name must
    // leave it alone.
    EXPECT_TRUE(timed->IsInvoking("once"));
    EXPECT_FALSE(timed->IsInvoking("again"));
}

TEST_F(TimingTest, sequence_waits_game_seconds_frames_and_child_sequences) {
    timed->StartCoroutine("steps", timed->Steps());
    ASSERT_EQ(timed->sequence.size(), 1u);  // ran to its first wait at once
    double t0 = timed->sequence[0];
    // 0.6 s covers the 0.52 s of waits, with room for each to end a frame late.
    Frames(30);
    ASSERT_EQ(timed->sequence.size(), 4u);
    // A wait ends on a frame, up to 0.02 s after it is due, hence the tolerance.
    EXPECT_NEAR(timed->sequence[1] - t0, 0.3, 0.021);
    EXPECT_NEAR(timed->sequence[2] - timed->sequence[1], 0.02, 1e-6);
    EXPECT_TRUE(timed->childDone);
    EXPECT_NEAR(timed->sequence[3] - timed->sequence[2], 0.2, 0.021);
}

TEST_F(TimingTest, sequence_stretches_at_035_and_freezes_at_zero) {
    Time::timeScale = 0.35f;
    timed->StartCoroutine("steps", timed->Steps());
    double real = 0.0;
    // The limit of 5 s keeps a sequence that never resumes from hanging the test.
    while (timed->sequence.size() < 2 && real < 5.0) {
        Frames(1);
        real += 0.02;
    }
    // Each frame adds 0.007 s of game time, so 0.3 s takes 43 frames, or 0.86 s of real time.
    EXPECT_NEAR(real, 0.3 / 0.35, 0.03);
    Time::timeScale = 0.0f;
    Frames(100);
    // Frames still pass with time stopped, so only the wait for the next frame completes.
    EXPECT_EQ(timed->sequence.size(), 3u);
    EXPECT_FALSE(timed->childDone);
}

TEST_F(TimingTest, sequences_stop_by_name_all_at_once_on_deactivation_and_with_component) {
    auto count = [&] { return timed->sequence.size(); };
    timed->StartCoroutine("a", timed->Steps());
    timed->StartCoroutine("b", timed->Steps());
    EXPECT_TRUE(timed->IsRunning("a"));
    timed->StopCoroutine("a");
    EXPECT_FALSE(timed->IsRunning("a"));
    EXPECT_TRUE(timed->IsRunning("b"));
    timed->StopAllCoroutines();
    Frames(30);
    EXPECT_EQ(count(), 2u);  // each only took its first step

    timed->StartCoroutine("c", timed->Steps());
    timed->gameObject().SetActive(false);
    timed->gameObject().SetActive(true);
    Frames(30);
    // The third entry is the first step of "c". Switching the object back on does not resume what
    // switching it off stopped.
    EXPECT_EQ(count(), 3u);

    timed->StartCoroutine("d", timed->Steps());
    timed->Invoke("late", 0.1f, [] { FAIL() << "a destroyed component's call ran"; });
    // The timed pointer must not be read after this, so the test ends without looking at the
    // records.
    Destroy(timed->gameObject());
    Frames(30);  // neither the sequence nor the call may touch the freed component
}

TEST_F(TimingTest, fixed_steps_follow_fixed_delta_and_cap_at_eight_per_frame) {
    struct Probe : Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    Probe& probe = SceneManager::Get().active()->CreateGameObject("p").AddComponent<Probe>();
    Frames(1);
    // Drops the steps of the settling frame, so the count below covers exactly one second.
    probe.steps = 0;
    Frames(50, 0.02f);  // one second
    EXPECT_EQ(probe.steps, 50);
    probe.steps = 0;
    Time::fixedDeltaTime = 0.01f;
    Frames(50, 0.02f);
    EXPECT_EQ(probe.steps, 100);
    probe.steps = 0;
    Frames(1, 0.3f);  // 30 steps due, at most 8 run
    EXPECT_EQ(probe.steps, 8);
}

TEST_F(TimingTest, a_frame_time_that_is_not_finite_runs_as_zero_and_the_clocks_go_on) {
    Frames(1);
    const double before = Time::time;
    const double unscaledBefore = Time::unscaledTime;
    for (float dt :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        // A new capture for each value, so that infinity must be reported in its own right and not
        // pass on the line logged for NaN.
        Log::Capture capture;
        Frames(1, dt);
        EXPECT_TRUE(capture.Contains("Engine: a frame time of")) << dt;
        // Exact equality is meant: a NaN added to a clock once would stay in it for good.
        EXPECT_EQ(Time::time, before) << dt;
        EXPECT_EQ(Time::unscaledTime, unscaledBefore) << dt;
    }
    Frames(5, 0.02f);
    EXPECT_NEAR(Time::time, before + 0.1, 1e-4);
}

TEST_F(TimingTest, a_position_or_rotation_that_is_not_finite_is_refused_and_the_object_stays) {
    Transform& t = timed->transform();
    t.SetPosition({1, 2, 3});
    const glm::quat turned = glm::angleAxis(0.5f, glm::vec3(0, 1, 0));
    t.SetRotation(turned);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Log::Capture capture;
    // Three ways to move, each with one bad component. Refusing the whole vector keeps all of (1,
    // 2, 3), not just the finite parts.
    t.SetPosition({nan, 0, 0});
    t.SetLocalPosition({0, inf, 0});
    t.Translate(glm::vec3(0, 0, -inf));
    t.SetRotation(glm::quat(nan, 0, 0, 0));
    EXPECT_EQ(t.position(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(Quat::Angle(t.rotation(), turned), 0.0f, 0.1f);  // degrees
    EXPECT_TRUE(capture.Contains("t: a position that is not finite refused"));
    EXPECT_TRUE(capture.Contains("t: a rotation that is not finite refused"));
}
}  // namespace
