/*
 * Builds small controllers in code, steps frames and checks which state an animator is in, how far
 * it has run, and which events and poses it produced. A test spawns an animator, sets parameters
 * or calls Play, runs Frames, then reads the state info. The default step is 0.02 s, so expected
 * times are the frame count times the step, divided by the state's length where normalized time is
 * compared.
 */
#include <functional>
#include <string>
#include <vector>

#include "AnimFixture.h"
#include "engine/core/Log.h"

namespace {
using Mode = AnimatorConditionMode;
using Type = AnimatorParameterType;

// Idle and Walk loop for 1 s; Attack plays once in 0.5 s, entered from any state by the
// "Attack" trigger and left for Idle when it ends.
std::shared_ptr<AnimatorController> SoldierController() {
    auto c = std::make_shared<AnimatorController>("Soldier");
    c->AddParameter("AnimState", Type::Int);
    c->AddParameter("Attack", Type::Trigger);
    c->AddState("Idle", 1.0f, true);
    c->AddState("Walk", 1.0f, true);
    c->AddState("Attack", 0.5f, false).AddEvent(0.0f, "AttackStart");
    c->AddAnyStateTransition("Attack").When("Attack", Mode::Trigger);
    // Exit time is a fraction of the state's length, so 1.0 here means 0.5 s.
    c->AddTransition("Attack", "Idle").ExitTime(1.0f);
    c->AddTransition("Idle", "Walk").When("AnimState", Mode::Equals, 1);
    return c;
}

// Each call adds its own component and counter, so two messages on one object are counted apart.
// Counting starts at the call, so attach it before the frames that should fire the message, and
// read the count while the object still exists.
int* CountOn(GameObject& go, const std::string& message) {
    auto count = std::make_shared<int>(0);
    go.AddComponent<Component>().Receive(message, [count](const MessageArg&) { ++*count; });
    return count.get();  // kept alive by the receiver, which lives as long as the object
}

TEST_F(AnimFixture, trigger_enters_its_state_once_and_exit_time_returns_to_idle) {
    Animator& a = Spawn(SoldierController());
    int* starts = CountOn(a.gameObject(), "AttackStart");
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Idle"));

    a.SetTrigger("Attack");
    // The transition is taken in this frame, but the attack itself gains no time from it: the
    // twenty frames that follow give 20 * 0.02 = 0.4 s, and 0.4 / 0.5 = 0.8. Counting the entering
    // frame too would give 0.84.
    Frames(1);
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Attack"));
    EXPECT_FALSE(a.GetBool("Attack"));  // consumed by the transition

    Frames(20);  // 0.4 s of the 0.5 s attack
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Attack"));
    EXPECT_NEAR(a.GetCurrentStateInfo().normalizedTime, 0.8f, 1e-3f);

    // Ten more frames bring the attack to 0.6 s, past its end at 0.5 s.
    Frames(10);
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Idle"));
    // A further second in Idle: a trigger left set would re-enter Attack through the any-state
    // transition and raise the start count to 2.
    Frames(50);
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Idle"));
    EXPECT_EQ(*starts, 1);
}

TEST_F(AnimFixture, each_condition_mode_moves_only_when_its_parameter_satisfies_it) {
    // One row per condition. Every row uses the parameter name AnimState with its own type; set
    // runs between the spawn and the single frame, and moves says whether Walk is expected after
    // it.
    struct Case {
        const char* label;
        Type type;
        Mode mode;
        float threshold;
        std::function<void(Animator&)> set;
        bool moves;
    };
    const std::vector<Case> cases = {
        {"float above", Type::Float, Mode::Greater, 0.5f,
         [](Animator& a) { a.SetFloat("AnimState", 0.6f); }, true},
        {"float at threshold", Type::Float, Mode::Greater, 0.5f,
         [](Animator& a) { a.SetFloat("AnimState", 0.5f); }, false},
        {"float below", Type::Float, Mode::Less, 0.5f,
         [](Animator& a) { a.SetFloat("AnimState", 0.4f); }, true},
        {"int above", Type::Int, Mode::Greater, 0.0f,
         [](Animator& a) { a.SetInteger("AnimState", 1); }, true},
        {"int equal", Type::Int, Mode::Equals, 2.0f,
         [](Animator& a) { a.SetInteger("AnimState", 2); }, true},
        {"int not equal", Type::Int, Mode::Equals, 2.0f,
         [](Animator& a) { a.SetInteger("AnimState", 3); }, false},
        {"int other", Type::Int, Mode::NotEqual, 0.0f,
         [](Animator& a) { a.SetInteger("AnimState", 3); }, true},
        {"int same", Type::Int, Mode::NotEqual, 0.0f,
         [](Animator& a) { a.SetInteger("AnimState", 0); }, false},
        {"bool set", Type::Bool, Mode::True, 0.0f,
         [](Animator& a) { a.SetBool("AnimState", true); }, true},
        {"bool default", Type::Bool, Mode::True, 0.0f, [](Animator&) {}, false},
        {"bool clear", Type::Bool, Mode::False, 0.0f, [](Animator&) {}, true},
        {"trigger set", Type::Trigger, Mode::Trigger, 0.0f,
         [](Animator& a) { a.SetTrigger("AnimState"); }, true},
        {"trigger reset", Type::Trigger, Mode::Trigger, 0.0f,
         [](Animator& a) {
             // The reset comes before any frame has looked at the trigger, so the transition never
             // sees it.
             a.SetTrigger("AnimState");
             a.ResetTrigger("AnimState");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto controller = std::make_shared<AnimatorController>(c.label);
        controller->AddParameter("AnimState", c.type);
        controller->AddState("Idle", 1.0f);
        controller->AddState("Walk", 1.0f);
        // The threshold is a float for int parameters too, so the int rows compare with whole
        // values such as 2.0.
        controller->AddTransition("Idle", "Walk").When("AnimState", c.mode, c.threshold);
        Animator& a = Spawn(controller);
        c.set(a);
        Frames(1);
        EXPECT_EQ(a.GetCurrentStateInfo().IsName("Walk"), c.moves);
        // Both trigger rows end with it clear, one because the transition consumed it and the
        // other because it was reset.
        if (c.type == Type::Trigger) {
            EXPECT_FALSE(a.GetBool("AnimState"));
        }
        // The rows share one scene, so each removes its object instead of leaving its animator to
        // run in the rows after it.
        scene->Destroy(a.gameObject());
    }
}

TEST_F(AnimFixture, events_fire_once_per_loop_and_once_per_play_before_the_exit) {
    auto c = std::make_shared<AnimatorController>("Rifle");
    c->AddState("Idle", 1.0f);
    c->AddState("Walk", 1.0f, true).AddEvent(0.0f, "Begin").AddEvent(0.5f, "Mid");
    // The event sits at the very moment of the exit below, so it arrives only if events are fired
    // before the transition leaves the state. The 7 travels with the message as its argument.
    c->AddState("Reload", 1.0f, false).AddEvent(1.0f, "ReloadDone", 7);
    c->AddTransition("Reload", "Idle").ExitTime(1.0f);

    Animator& walker = Spawn(c, "Walker");
    int* begins = CountOn(walker.gameObject(), "Begin");
    int* mids = CountOn(walker.gameObject(), "Mid");
    // Called after the counters are attached, since Begin is due at time 0 of the state.
    walker.Play("Walk");

    Animator& reloader = Spawn(c, "Reloader");
    std::vector<int> done;
    // any_cast throws if the argument is not exactly an int, so this checks the type as well as
    // the value.
    reloader.gameObject().AddComponent<Component>().Receive(
        "ReloadDone", [&done](const MessageArg& arg) { done.push_back(std::any_cast<int>(arg)); });
    reloader.Play("Reload");

    // Ending at 2.9 s stays two steps short of the loop at 3 s, which would make begins 4.
    Frames(58, 0.05f);  // 2.9 s: loops start at 0, 1, 2; their middles at 0.5, 1.5, 2.5
    EXPECT_EQ(*begins, 3);
    EXPECT_EQ(*mids, 3);
    EXPECT_EQ(done, std::vector<int>{7});
    EXPECT_TRUE(reloader.GetCurrentStateInfo().IsName("Idle"));
}

TEST_F(AnimFixture, time_scale_zero_freezes_game_time_animators_but_not_unscaled_ones) {
    auto c = SoldierController();
    Animator& game = Spawn(c, "Game");
    Animator& menu = Spawn(c, "Menu");
    // The menu animator ignores the time scale, so it serves as proof that the frames below really
    // ran.
    menu.updateMode = AnimatorUpdateMode::UnscaledTime;
    Animator& fast = Spawn(c, "Fast");
    fast.speed = 2.0f;

    Time::timeScale = 0.0f;
    game.SetTrigger("Attack");
    Frames(10);
    EXPECT_TRUE(game.GetCurrentStateInfo().IsName("Idle"));
    // Compared exactly, because a scale of zero must add no time at all.
    EXPECT_EQ(game.GetCurrentStateInfo().normalizedTime, 0.0f);
    EXPECT_TRUE(game.GetBool("Attack"));  // still pending
    EXPECT_EQ(fast.GetCurrentStateInfo().normalizedTime, 0.0f);
    // Ten frames of 0.02 s are 0.2 s of a state 1 s long.
    EXPECT_NEAR(menu.GetCurrentStateInfo().normalizedTime, 0.2f, 1e-4f);

    Time::timeScale = 1.0f;
    // The pending trigger is taken up once time moves again. The fast animator covers 5 * 0.02 * 2
    // = 0.2 s, all of it after the freeze.
    Frames(5);
    EXPECT_TRUE(game.GetCurrentStateInfo().IsName("Attack"));
    EXPECT_NEAR(fast.GetCurrentStateInfo().normalizedTime, 0.2f, 1e-4f);
}

// Both animators share one controller, so a mistake already logged through a must not be logged
// again when b repeats it. The setters differ on purpose: the message belongs to the name, not to
// the call.
TEST_F(AnimFixture, unknown_names_and_wrong_types_log_once_per_controller_and_change_nothing) {
    auto c = SoldierController();
    Animator& a = Spawn(c, "A");
    Animator& b = Spawn(c, "B");
    Log::Capture log;

    a.SetFloat("Nope", 1.0f);
    a.SetFloat("Nope", 2.0f);
    b.SetTrigger("Nope");
    EXPECT_EQ(a.GetFloat("Nope"), 0.0f);
    EXPECT_EQ(log.Count("no parameter 'Nope'"), 1u);

    a.SetFloat("Attack", 1.0f);
    b.SetInteger("Attack", 1);
    EXPECT_EQ(log.Count("parameter 'Attack' of controller 'Soldier' is a trigger"), 1u);
    // The trigger stays clear although both calls wrote a nonzero value to it.
    EXPECT_FALSE(a.GetBool("Attack"));

    a.Play("Nowhere");
    b.CrossFade("Nowhere", 0.2f);
    EXPECT_EQ(log.Count("no state 'Nowhere'"), 1u);
    // A frame is run to show that the failed calls left no state change waiting.
    Frames(1);
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Idle"));
    EXPECT_TRUE(b.GetCurrentStateInfo().IsName("Idle"));
}

TEST_F(AnimFixture, blend_runs_source_pose_then_destination_with_rising_weight) {
    // Records each pose call in order, as the state's letter and the weight it was given.
    std::vector<std::pair<char, float>> poses;
    auto c = std::make_shared<AnimatorController>("Pivot");
    c->AddParameter("Aim", Type::Trigger);
    c->AddState("Idle", 1.0f).SetPose([&](Animator&, float, float w) {
        poses.push_back({'I', w});
    });
    c->AddState("Aim", 1.0f).SetPose([&](Animator&, float, float w) { poses.push_back({'A', w}); });
    c->AddTransition("Idle", "Aim").When("Aim", Mode::Trigger).Blend(0.2f);
    Animator& a = Spawn(c);

    a.SetTrigger("Aim");
    Frames(1, 0.05f);  // the blend starts at the end of this advance
    // Drops what the first frame recorded, so the list holds frames of the running blend alone.
    poses.clear();
    Frames(3, 0.05f);
    EXPECT_TRUE(a.IsInTransition());
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Idle"));
    EXPECT_TRUE(a.GetNextStateInfo().IsName("Aim"));
    // Three frames with two poses each, the source at even places and the destination at odd ones.
    ASSERT_EQ(poses.size(), 6u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(poses[2 * i], (std::pair<char, float>{'I', 1.0f}));
        EXPECT_EQ(poses[2 * i + 1].first, 'A');
        // Each step is 0.05 / 0.2 = 0.25 of the blend, giving 0.25, 0.5 and 0.75. The source keeps
        // weight 1 throughout, so the destination is laid over it rather than both being scaled.
        EXPECT_NEAR(poses[2 * i + 1].second, 0.25f * static_cast<float>(i + 1), 1e-4f);
    }

    poses.clear();
    // The fourth step completes the 0.2 s blend: Aim becomes the current state and Idle is no
    // longer posed.
    Frames(1, 0.05f);
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Aim"));
    EXPECT_EQ(poses, (std::vector<std::pair<char, float>>{{'A', 1.0f}}));

    // Unlike the trigger, this starts the blend at the call itself, before any frame. Its 0.1 s
    // take two steps.
    a.CrossFade("Idle", 0.1f);
    EXPECT_TRUE(a.IsInTransition());
    Frames(2, 0.05f);
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Idle"));
}

TEST_F(AnimFixture, deactivating_the_object_resets_state_and_parameters_disabling_does_not) {
    auto c = SoldierController();
    Animator& a = Spawn(c);
    a.SetInteger("AnimState", 1);
    Frames(1);
    ASSERT_TRUE(a.GetCurrentStateInfo().IsName("Walk"));

    a.SetEnabled(false);
    a.SetEnabled(true);
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Walk"));

    // No frame runs between the calls and the checks, so the reset must happen in the activation
    // change itself.
    a.gameObject().SetActive(false);
    a.gameObject().SetActive(true);
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Idle"));
    EXPECT_EQ(a.GetInteger("AnimState"), 0);
}
}  // namespace
