/*
 * Puts obstacles on a baked floor and checks the two ways they can act on an agent: by cutting the
 * mesh, seen in path lengths and point queries, or by being steered around while the mesh stays
 * whole. Each test calls Bake first, because it stores the scene in which Wall and the tests
 * create their objects. Each obstacle change is followed by Frames or RunUntil before its result
 * is read.
 */
#include <algorithm>
#include <cmath>

#include "NavFixture.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"

namespace {
float PathLength(const std::vector<glm::vec3>& c) {
    float sum = 0.0f;
    // Starts at the second corner, so an empty or single-corner path measures 0.
    for (size_t i = 1; i < c.size(); ++i) sum += glm::distance(c[i - 1], c[i]);
    return sum;
}

class NavObstacle : public NavFixture {
  protected:
    NavMesh& Bake() {
        scene_ = &Load();
        NavMesh& nav = NavMesh::For(*scene_);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(nav.Build(Floor(), NavMeshSettings{}));
        return nav;
    }
    // A 1 m × 2 m × `length` m box standing on the floor at `at`, long along z.
    NavMeshObstacle& Wall(const glm::vec3& at, float length, bool carve = true) {
        GameObject& go = scene_->CreateGameObject("wreck");
        // The position is the centre of the box, so half its 2 m height puts its base on the
        // floor.
        go.transform().SetPosition(at + glm::vec3(0, 1, 0));
        NavMeshObstacle& ob = go.AddComponent<NavMeshObstacle>();
        ob.size = {1.0f, 2.0f, length};
        ob.carve = carve;
        return ob;
    }
    // Measures the path between two fixed points 16 m apart: about 16 means the line is open, more
    // means a detour.
    float StraightLength(NavMesh& nav) {
        std::vector<glm::vec3> corners;
        EXPECT_EQ(nav.CalculatePath({-8, 0, 0}, {8, 0, 0}, corners), NavPathStatus::Complete);
        return PathLength(corners);
    }
    Scene* scene_ = nullptr;
};

TEST_F(NavObstacle, obstacle_dropped_on_the_path_makes_the_walking_agent_go_around) {
    NavMesh& nav = Bake();
    GameObject& go = scene_->CreateGameObject("walker");
    go.transform().SetPosition({-8, 0, 0});
    NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
    ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
    Frames(25);
    // Proves the agent is still short of the line when the obstacle appears, so the path it
    // already follows has to change.
    ASSERT_LT(agent.transform().position().x, -3.0f) << "the agent should not be near it yet";

    NavMeshObstacle& wreck = Wall({0, 0, 0}, 8.0f);
    ASSERT_TRUE(RunUntil([&] { return wreck.active(); }, 10));
    std::vector<glm::vec3> corners;
    ASSERT_EQ(nav.CalculatePath({-8, 0, 0}, {8, 0, 0}, corners), NavPathStatus::Complete);
    // Past the end of an 8 m wall the way is at least 8.5 + 1 + 8.5 = 18 m, even for an agent with
    // no width.
    EXPECT_GT(PathLength(corners), 17.0f);

    bool entered = false;
    for (int i = 0; i < 1000; ++i) {
        Frames(1);
        const glm::vec3 p = agent.transform().position();
        // Half the 1 m × 8 m footprint on each side. The flag latches, so one frame with the
        // agent's centre inside is enough to fail.
        entered |= std::fabs(p.x) < 0.5f && std::fabs(p.z) < 4.0f;
        if (glm::length(p - glm::vec3(8, 0, 0)) < 0.1f) break;
    }
    EXPECT_FALSE(entered) << "the agent walked through the obstacle";
    EXPECT_LT(glm::length(agent.transform().position() - glm::vec3(8, 0, 0)), 0.1f);
}

TEST_F(NavObstacle, carving_follows_the_obstacle_and_ends_with_it) {
    NavMesh& nav = Bake();
    const float open = StraightLength(nav);
    EXPECT_NEAR(open, 16.0f, 0.1f);

    NavMeshObstacle& wreck = Wall({0, 0, 0}, 8.0f);
    ASSERT_TRUE(RunUntil([&] { return wreck.active(); }, 10));
    EXPECT_FALSE(nav.IsOnMesh({0, 0, 0}));
    EXPECT_GT(StraightLength(nav), 17.0f);

    // Moved off the line: the old cut closes, the new one opens.
    wreck.transform().SetPosition({0, 1, 10});
    // active() was already true at the old place, so frames run first to let the move register
    // before it is polled.
    Frames(2);
    ASSERT_TRUE(RunUntil([&] { return wreck.active(); }, 10));
    EXPECT_TRUE(nav.IsOnMesh({0, 0, 0}));
    EXPECT_FALSE(nav.IsOnMesh({0, 0, 10}));
    // At z = 10 the box covers z from 6 to 14, clear of the line at z = 0.
    EXPECT_NEAR(StraightLength(nav), open, 0.1f);

    wreck.transform().SetPosition({0, 1, 0});
    Frames(5);
    EXPECT_GT(StraightLength(nav), 17.0f);
    wreck.SetEnabled(false);
    Frames(5);
    EXPECT_NEAR(StraightLength(nav), open, 0.1f);
    EXPECT_TRUE(nav.IsOnMesh({0, 0, 0}));

    // Destroyed: gone from the mesh too.
    wreck.SetEnabled(true);
    // Enabled again first, so that there is a cut in the mesh for the destruction to close.
    Frames(5);
    EXPECT_FALSE(nav.IsOnMesh({0, 0, 0}));
    scene_->Destroy(wreck.gameObject());
    Frames(5);
    EXPECT_TRUE(nav.IsOnMesh({0, 0, 0}));
}

TEST_F(NavObstacle, agent_standing_where_an_obstacle_lands_steps_out_of_it) {
    NavMesh& nav = Bake();
    GameObject& go = scene_->CreateGameObject("bystander");
    // Within the footprint of the coming wall, which spans x from -0.5 to 0.5 and z from -1 to 1.
    go.transform().SetPosition({0.2f, 0, 0});
    NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
    Wall({0, 0, 0}, 2.0f);
    Frames(10);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(nav.IsOnMesh(agent.transform().position()));
    EXPECT_TRUE(agent.SetDestination({5, 0, 5}));
}

TEST_F(NavObstacle, agent_steers_around_an_obstacle_that_does_not_carve) {
    NavMesh& nav = Bake();
    GameObject& go = scene_->CreateGameObject("walker");
    go.transform().SetPosition({-6, 0, 0});
    NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
    NavMeshObstacle& post = Wall({0, 0, 0}, 1.0f, false);
    // Shrinks the box before the first frame runs. Its corners are then about 0.42 m from the
    // centre, so the 0.5 m limit below lies outside them.
    post.size = {0.6f, 2.0f, 0.6f};
    Frames(1);
    EXPECT_TRUE(nav.IsOnMesh({0, 0, 0})) << "a non-carving obstacle leaves the mesh alone";
    ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
    float closest = 1e9f;
    for (int i = 0; i < 800; ++i) {
        Frames(1);
        const glm::vec3 p = agent.transform().position();
        // Distance in the ground plane only; height would hide a near miss.
        closest = std::min(closest, glm::length(glm::vec2(p.x, p.z)));
        if (glm::length(p - glm::vec3(6, 0, 0)) < 0.1f) break;
    }
    EXPECT_GT(closest, 0.5f) << "walked through the post";
    EXPECT_LT(glm::length(agent.transform().position() - glm::vec3(6, 0, 0)), 0.2f);
}

TEST_F(NavObstacle, a_capsule_that_does_not_carve_follows_its_walking_object_and_is_walked_round) {
    Bake();
    GameObject& go = scene_->CreateGameObject("walker");
    go.transform().SetPosition({-6, 0, 0});
    NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
    GameObject& other = scene_->CreateGameObject("someone");  // walks head-on, no agent
    other.transform().SetPosition({6, 1, 0});
    NavMeshObstacle& body = other.AddComponent<NavMeshObstacle>();
    body.carve = false;
    body.shape = NavObstacleShape::Capsule;
    body.radius = 0.4f;
    Frames(1);
    ASSERT_TRUE(body.active());
    ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
    float closest = 1e9f;
    for (int i = 0; i < 600; ++i) {
        glm::vec3 p = other.transform().position();
        // Walks 1.5 m per second of kDt towards the agent's start and stops there, on the same
        // line the agent takes.
        p.x = std::max(-6.0f, p.x - 1.5f * kDt);
        other.transform().SetPosition(p);
        Frames(1);
        const glm::vec3 a = agent.transform().position();
        closest = std::min(closest, glm::length(glm::vec2(a.x - p.x, a.z - p.z)));
        // The position is read back after the frame, so any push on the object shows as a
        // difference.
        EXPECT_FLOAT_EQ(other.transform().position().x, p.x) << "the crowd moved its object";
    }
    // Allows 0.15 m of overlap between the two radii.
    EXPECT_GT(closest, 0.65f) << "walked into it (the two radii make 0.8 m)";
    EXPECT_LT(glm::length(agent.transform().position() - glm::vec3(6, 0, 0)), 0.2f);
}
}  // namespace
