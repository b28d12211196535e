#include "PhysicsFixture.h"

namespace {

class LayerTest : public PhysicsFixture {
  protected:
    GameObject& Ground() { return Box("ground", {0, -0.5f, 0}, {40, 1, 40}); }
};

TEST_F(LayerTest, ignored_layers_pass_through_each_other_both_ways) {
    Ground();
    world.IgnoreLayerCollision(11, 0);
    EXPECT_TRUE(world.GetIgnoreLayerCollision(0, 11));
    EXPECT_FALSE(world.GetIgnoreLayerCollision(0, 12));
    GameObject& ghost = Box("ghost", {0, 1, 0}, {1, 1, 1}, 11);
    GameObject& crate = Box("crate", {3, 1, 0}, {1, 1, 1}, 12);
    Body(ghost);
    Body(crate);
    Steps(60);
    EXPECT_LT(ghost.transform().position().y, -1.0f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);
}

// A plank standing on a peg that hangs below it (a child collider of the same body): with the
// peg kept off the ground, the plank itself lands on it.
TEST_F(LayerTest, pair_and_layer_ignores_apply_to_each_part_of_a_body) {
    struct Case {
        const char* what;
        bool ignorePair;
        bool ignoreLayer;
        float plankRestsAt;  // m
    };
    const Case cases[] = {{"nothing ignored", false, false, 0.9f},
                          {"peg and ground ignored", true, false, 0.1f},
                          {"peg's layer ignores the ground's", false, true, 0.1f}};
    float z = 0.0f;
    GameObject& ground = Ground();
    world.IgnoreLayerCollision(12, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& plank = Box("plank", {0, 2, z}, {2, 0.2f, 2});
        Body(plank).SetFreezeRotation(true);
        GameObject& peg = Make("peg", {0, 1.5f, z}, &plank.transform());
        peg.SetLayer(c.ignoreLayer ? 12 : 0);
        peg.AddComponent<BoxCollider>(glm::vec3(0.2f, 0.8f, 0.2f));
        if (c.ignorePair)
            Physics::IgnoreCollision(*peg.GetComponent<Collider>(),
                                     *ground.GetComponent<Collider>());
        z += 5.0f;
        Steps(120);
        EXPECT_NEAR(plank.transform().position().y, c.plankRestsAt, 0.03f);
    }
}

TEST_F(LayerTest, restoring_an_ignored_pair_makes_them_collide_again) {
    GameObject& ground = Ground();
    GameObject& ball = Make("ball", {0, 1, 0});
    auto& sphere = ball.AddComponent<SphereCollider>(0.5f);
    Body(ball);
    Collider& floor = *ground.GetComponent<Collider>();
    Physics::IgnoreCollision(sphere, floor);
    EXPECT_TRUE(Physics::GetIgnoreCollision(floor, sphere));
    Steps(2);
    Physics::IgnoreCollision(sphere, floor, false);
    Steps(60);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.03f);
}

// The pair filter skips the ignore lists of objects known to have none, so an ignore must reach
// it however late it is set: before the ball is in the world, or while it rests on the ground.
TEST_F(LayerTest, an_ignored_pair_passes_through_whenever_the_ignore_is_set) {
    Collider& floor = *Ground().GetComponent<Collider>();
    float x = 0.0f;
    for (int settle : {0, 60}) {
        SCOPED_TRACE(settle);
        GameObject& ball = Make("ball", {x, 0.5f, 0});
        auto& sphere = ball.AddComponent<SphereCollider>(0.5f);
        Body(ball);
        x += 3.0f;
        Steps(settle);
        EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.03f);
        Physics::IgnoreCollision(floor, sphere);
        Steps(60);
        EXPECT_LT(ball.transform().position().y, -1.0f);
    }
}

TEST_F(LayerTest, triggers_obey_the_matrix_too) {
    std::vector<std::string> events;
    GameObject& zone = Box("zone", {0, 0, 0}, {2, 2, 2}, 5);
    zone.GetComponent<Collider>()->SetIsTrigger(true);
    zone.AddComponent<EventLog>(&events);
    GameObject& mover = Box("mover", {0, 0, 0}, {1, 1, 1}, 6);
    Body(mover, 1.0f, false);
    world.IgnoreLayerCollision(5, 6);
    Steps(2);
    EXPECT_TRUE(events.empty());
    world.IgnoreLayerCollision(5, 6, false);
    Steps(1);
    EXPECT_EQ(events, (std::vector<std::string>{"zone.TriggerEnter:mover"}));
}

}  // namespace
