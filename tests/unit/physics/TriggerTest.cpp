/*
 * Follows trigger events through a volume's life with a visitor: entering, staying, leaving, and
 * being switched off or destroyed while inside. Components on both sides write into one shared
 * list; a test moves or changes something, steps the world by hand, then takes the list and
 * compares it. Since taking also empties it, each check covers just what happened since the
 * previous one.
 */
#include <algorithm>

#include "PhysicsFixture.h"

namespace {

using Events = std::vector<std::string>;

// A static trigger volume ("zone", 2 m cube at the origin) and a kinematic box ("mover") whose
// body sits on a parent object ("rig"): events reach the zone, the mover and the rig.
class TriggerTest : public PhysicsFixture {
  protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        zone = &Box("zone", {0, 0, 0}, {2, 2, 2});
        zone->GetComponent<Collider>()->SetIsTrigger(true);
        zone->AddComponent<EventLog>(&events);
        // Starts 5 m away, clear of the zone, so that the first events come from a move the test
        // makes.
        rig = &Make("rig", {-5, 0, 0});
        Body(*rig).SetIsKinematic(true);
        rig->AddComponent<EventLog>(&events);
        mover = &Make("mover", {-5, 0, 0}, &rig->transform());
        mover->AddComponent<BoxCollider>(glm::vec3(0.5f));
        mover->AddComponent<EventLog>(&events);
    }
    void MoveTo(float x) { rig->transform().SetPosition({x, 0, 0}); }
    // Hands over the events and leaves the list empty. Sorting drops the delivery order, so tests
    // can compare whole lists without relying on who is told first.
    Events Take() {
        Events out;
        out.swap(events);
        std::sort(out.begin(), out.end());
        return out;
    }

    // The loggers keep a pointer to this list, and it is destroyed before the base fixture's
    // scene. TearDown stops events first; otherwise an exit sent while the scene goes would write
    // to a dead list.
    Events events;
    GameObject* zone = nullptr;
    GameObject* rig = nullptr;
    GameObject* mover = nullptr;
};

TEST_F(TriggerTest, enter_then_stay_every_step_then_exit_on_both_sides) {
    Steps(2);
    EXPECT_TRUE(Take().empty());
    MoveTo(0.0f);
    Steps(1);
    // The step that finds the overlap sends Enter alone; the Stay events begin with the next one,
    // so the three steps below give exactly three.
    EXPECT_EQ(Take(), (Events{"mover.TriggerEnter:zone", "rig.TriggerEnter:zone",
                              "zone.TriggerEnter:mover"}));
    Steps(3);
    Events stays = Take();
    EXPECT_EQ(std::count(stays.begin(), stays.end(), "zone.TriggerStay:mover"), 3);
    EXPECT_EQ(std::count(stays.begin(), stays.end(), "rig.TriggerStay:zone"), 3);
    MoveTo(5.0f);
    Steps(1);
    EXPECT_EQ(Take(),
              (Events{"mover.TriggerExit:zone", "rig.TriggerExit:zone", "zone.TriggerExit:mover"}));
    Steps(2);
    EXPECT_TRUE(Take().empty());
}

// One way to end an overlap. `end` takes the base fixture because the derived one is declared
// later; the cases cast it back, which holds as they are run only by TriggerEndTest.
struct EndCase {
    const char* what;
    void (*end)(TriggerTest& t);
};

class TriggerEndTest : public TriggerTest, public ::testing::WithParamInterface<EndCase> {
  public:
    GameObject& Zone() { return *zone; }
    GameObject& Mover() { return *mover; }
    Scene& TheScene() { return scene; }
};

TEST_P(TriggerEndTest, exit_comes_when_either_side_is_disabled_or_destroyed_inside) {
    MoveTo(0.0f);
    Steps(2);
    Take();
    // No step comes between this and Take, so the exit has to be sent by the change itself. The
    // two steps afterwards must not send it again.
    GetParam().end(*this);
    Events got = Take();
    EXPECT_NE(std::find(got.begin(), got.end(), "zone.TriggerExit:mover"), got.end());
    Steps(2);
    EXPECT_TRUE(Take().empty());
}

// The names from `what` become part of the test names, so they must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Ends, TriggerEndTest,
    ::testing::Values(
        EndCase{"collider_disabled",
                [](TriggerTest& t) {
                    static_cast<TriggerEndTest&>(t).Mover().GetComponent<Collider>()->SetEnabled(
                        false);
                }},
        EndCase{"zone_deactivated",
                [](TriggerTest& t) { static_cast<TriggerEndTest&>(t).Zone().SetActive(false); }},
        EndCase{"mover_destroyed",
                [](TriggerTest& t) {
                    auto& e = static_cast<TriggerEndTest&>(t);
                    e.TheScene().Destroy(e.Mover());
                    // Carries out the destruction at once, since the exit is looked for before any
                    // further step.
                    e.TheScene().FlushDestroyed();
                }}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.what); });

TEST_F(TriggerTest, overlap_is_decided_by_the_shapes_not_their_boxes) {
    SphereCollider& ball = zone->AddComponent<SphereCollider>(1.0f);
    // With the box off, the sphere alone decides whether something is in the zone.
    zone->GetComponent<BoxCollider>()->SetEnabled(false);
    ball.SetIsTrigger(true);
    // Corner to corner: the boxes around the sphere and the mover overlap, the shapes do not.
    rig->transform().SetPosition({0.85f, 0.85f, 0.85f});
    // The mover's nearest corner is at 0.85 - 0.25 = 0.6 on each axis, 1.04 m from the centre and
    // outside the 1 m sphere. At 0.5 the corner is 0.43 m away and inside.
    Steps(2);
    EXPECT_TRUE(Take().empty());
    rig->transform().SetPosition({0.5f, 0.5f, 0.5f});
    Steps(1);
    EXPECT_EQ(Take(), (Events{"mover.TriggerEnter:zone", "rig.TriggerEnter:zone",
                              "zone.TriggerEnter:mover"}));
}

// The zone switches the mover's collider off from within Enter. Both Enter and the resulting Exit
// must be logged by the end of that one step, and nothing after it.
TEST_F(TriggerTest, a_handler_may_disable_the_other_side_during_delivery) {
    struct Disabler : Component {
        void OnTriggerEnter(Collider& other) override { other.SetEnabled(false); }
    };
    zone->AddComponent<Disabler>();
    MoveTo(0.0f);
    Steps(1);
    Events got = Take();
    EXPECT_NE(std::find(got.begin(), got.end(), "zone.TriggerEnter:mover"), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), "zone.TriggerExit:mover"), got.end());
    Steps(2);
    EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, a_body_asleep_inside_still_stays) {
    Box("ground", {0, -1.5f, 0}, {10, 1, 10});
    // Its underside is at -0.6 - 0.4 = -1, exactly the ground's top, so it rests there from the
    // start and can fall asleep inside the zone.
    GameObject& crate = Box("crate", {0.5f, -0.6f, 0}, {0.8f, 0.8f, 0.8f});
    Rigidbody& rb = Body(crate);
    Steps(200);
    EXPECT_TRUE(rb.IsSleeping());
    Events got = Take();
    EXPECT_EQ(std::count(got.begin(), got.end(), "zone.TriggerEnter:crate"), 1);
    // One Enter and 199 Stays account for all 200 steps, so the sleeping ones are counted too.
    EXPECT_EQ(std::count(got.begin(), got.end(), "zone.TriggerStay:crate"), 199);
}

TEST_F(TriggerTest, static_colliders_do_not_trigger_static_volumes) {
    // Neither the rock nor the zone has a body, and both have a logger, so an event on either side
    // would show.
    Box("rock", {0, 0, 0}, {1, 1, 1}).AddComponent<EventLog>(&events);
    Steps(3);
    EXPECT_TRUE(Take().empty());
}

}  // namespace
