/*
 * Checks what rays, swept shapes, lines and overlap tests report against one small fixed scene,
 * and that asking does not disturb the simulation. A table of cases drives the casts through a
 * single loop, while separate tests cover hit lists, box edges, overlaps and colliders changed
 * between steps. Expected distances follow from the collider sizes set up in the fixture, so
 * moving or resizing an object there means recomputing them. The last part builds its own scenes,
 * runs the same falling pile with and without rays, and compares the final poses as raw bytes.
 */
#include <cmath>
#include <cstring>
#include <limits>

#include "PhysicsFixture.h"
#include "engine/core/Maths.h"
#include "engine/physics/MeshCollider.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr uint32_t kAll = Physics::AllLayers;
using QTI = QueryTriggerInteraction;

// A closed unit cube as a triangle mesh, faces wound counter-clockwise seen from outside.
MeshCollider& CubeMesh(GameObject& go) {
    std::vector<glm::vec3> v{{-.5f, -.5f, -.5f}, {.5f, -.5f, -.5f}, {.5f, .5f, -.5f},
                             {-.5f, .5f, -.5f},  {-.5f, -.5f, .5f}, {.5f, -.5f, .5f},
                             {.5f, .5f, .5f},    {-.5f, .5f, .5f}};
    // Triangle 0, 2, 1 has edges (1, 1, 0) and (1, 0, 0) from its first corner; their cross
    // product is (0, 0, -1), out of the -z face. Turning an index order round would make that
    // triangle face inwards, and the cases that start inside or outside the crate depend on the
    // facing.
    std::vector<int> i{0, 2, 1, 0, 3, 2,   // -z
                       4, 5, 6, 4, 6, 7,   // +z
                       0, 4, 7, 0, 7, 3,   // -x
                       1, 2, 6, 1, 6, 5,   // +x
                       0, 1, 5, 0, 5, 4,   // -y
                       3, 7, 6, 3, 6, 2};  // +y
    return go.AddComponent<MeshCollider>(v, i);
}

// Ground, a wall on layer 8 behind a trigger gate, a capsule post, a mesh crate and a ball on
// layer 9 that belongs to a body:
//
//   z:  -5 crate     0 origin (0, 1, 0); post at x = 3     2.9 gate   4.5 wall   9.5 ball
class QueryTest : public PhysicsFixture {
  protected:
    // No step is taken here, so tests that cast straight away also show that colliders are found
    // before the world has first been stepped.
    void SetUp() override {
        PhysicsFixture::SetUp();
        Box("ground", {0, -0.5f, 0}, {40, 1, 40});
        // The near face is at z = 5 - 0.5 = 4.5, the distance seen by rays from the origin point.
        // Layer 8 lets masks single the wall out.
        Box("wall", {0, 1, 5}, {4, 2, 1}, 8);
        // Half of 0.2 m in front of z = 3 gives the 2.9 that trigger-hitting rays report.
        Box("gate", {0, 1, 3}, {4, 2, 0.2f}).GetComponent<Collider>()->SetIsTrigger(true);
        Make("post", {3, 1, 0}).AddComponent<CapsuleCollider>(0.5f, 2.0f);
        CubeMesh(Make("crate", {0, 1, -5}));
        GameObject& ball = Make("ball", {0, 1, 10});
        ball.SetLayer(9);
        ball.AddComponent<SphereCollider>(0.5f);
        // The only body in the scene, which the rigidbody check relies on. Without gravity the
        // ball stays at z = 10 in tests that step the world.
        Body(ball, 1.0f, false);
    }
    // The switch is a global that the table test leaves at its last case's value, so it is put
    // back for whatever test runs next.
    void TearDown() override {
        Physics::queriesHitTriggers = true;
        PhysicsFixture::TearDown();
    }
};

enum class Cast { Ray, Sphere, Capsule, Line };

// One row of the cast table. Some fields matter only to some casts: `radius` to spheres and
// capsules, `maxDistance` to all but lines, and `globalTriggers` shows its effect only where
// `triggers` is UseGlobal.
struct QueryCase {
    const char* what;
    Cast cast;
    glm::vec3 from;
    glm::vec3 dir;  // Line: the end point
    float maxDistance;
    uint32_t mask;
    QTI triggers;
    const char* expect;  // "" for no hit
    // How far the ray or shape travels before contact, not the distance to the contact point from
    // its centre: a 0.25 m sphere meets the wall face at 4.5 after 4.25.
    float distance;
    glm::vec3 normal{0.0f};  // checked when not zero
    float radius = 0.25f;
    bool globalTriggers = true;
};

const float kInf = Physics::Infinity;

// Distances are in metres whatever the length of the direction: {0, 0, 2} still gives 4.5 to the
// wall. A sphere started at z = 4.4 with radius 0.25 already overlaps the wall, so it passes on to
// the ball at 9.5 - 0.25 - 4.4 = 4.85. The capsule lowered from y = 4 has its underside at 3.7 and
// meets the post's top at 2 after 1.7. A zero or non-finite direction, a non-finite origin, a
// negative length and a zero sphere radius must each give a plain miss.
const QueryCase kCases[] = {
    {"ray meets the trigger first by default",
     Cast::Ray,
     {0, 1, 0},
     {0, 0, 1},
     kInf,
     kAll,
     QTI::UseGlobal,
     "gate",
     2.9f},
    {"ray ignoring triggers meets the wall",
     Cast::Ray,
     {0, 1, 0},
     {0, 0, 2},
     kInf,
     kAll,
     QTI::Ignore,
     "wall",
     4.5f,
     {0, 0, -1}},
    {"global switch off ignores triggers",
     Cast::Ray,
     {0, 1, 0},
     {0, 0, 1},
     kInf,
     kAll,
     QTI::UseGlobal,
     "wall",
     4.5f,
     {},
     0.25f,
     false},
    {"collide overrides the global switch",
     Cast::Ray,
     {0, 1, 0},
     {0, 0, 1},
     kInf,
     kAll,
     QTI::Collide,
     "gate",
     2.9f,
     {},
     0.25f,
     false},
    {"mask without the wall's layer reaches the ball",
     Cast::Ray,
     {0, 1, 0},
     {0, 0, 1},
     kInf,
     ~(1u << 8),
     QTI::Ignore,
     "ball",
     9.5f},
    {"mask of the ball's layer only",
     Cast::Ray,
     {0, 1, 0},
     {0, 0, 1},
     kInf,
     1u << 9,
     QTI::Collide,
     "ball",
     9.5f},
    {"default ray layers skip layer 2 only",
     Cast::Ray,
     {0, 1, 0},
     {0, 0, 1},
     kInf,
     Physics::DefaultRaycastLayers,
     QTI::Ignore,
     "wall",
     4.5f},
    {"starting inside the wall does not report it",
     Cast::Ray,
     {0, 1, 5},
     {0, 0, 1},
     kInf,
     kAll,
     QTI::Ignore,
     "ball",
     4.5f},
    {"starting inside a mesh does not report it",
     Cast::Ray,
     {0, 1, -5},
     {0, 0, 1},
     kInf,
     kAll,
     QTI::Ignore,
     "wall",
     9.5f},
    {"a mesh seen from outside",
     Cast::Ray,
     {0, 1, 0},
     {0, 0, -1},
     kInf,
     kAll,
     QTI::Ignore,
     "crate",
     4.5f,
     {0, 0, 1}},
    {"starting inside the capsule does not report it",
     Cast::Ray,
     {3, 1, 0},
     {1, 0, 0},
     kInf,
     kAll,
     QTI::Ignore,
     "",
     0},
    {"capsule from the side",
     Cast::Ray,
     {0, 1, 0},
     {1, 0, 0},
     kInf,
     kAll,
     QTI::Ignore,
     "post",
     2.5f,
     {-1, 0, 0}},
    {"ground below",
     Cast::Ray,
     {0, 1, 0},
     {0, -1, 0},
     kInf,
     kAll,
     QTI::Ignore,
     "ground",
     1.0f,
     {0, 1, 0}},
    {"too short", Cast::Ray, {0, 1, 0}, {0, 0, 1}, 2.0f, kAll, QTI::Collide, "", 0},
    {"pointing at nothing", Cast::Ray, {0, 1, 0}, {0, 1, 0}, kInf, kAll, QTI::Collide, "", 0},
    {"zero direction", Cast::Ray, {0, 1, 0}, {0, 0, 0}, kInf, kAll, QTI::Collide, "", 0},
    {"direction not finite", Cast::Ray, {0, 1, 0}, {kNaN, 0, 1}, kInf, kAll, QTI::Collide, "", 0},
    {"origin not finite", Cast::Ray, {0, kNaN, 0}, {0, 0, 1}, kInf, kAll, QTI::Collide, "", 0},
    {"negative length", Cast::Ray, {0, 1, 0}, {0, 0, 1}, -1.0f, kAll, QTI::Collide, "", 0},
    {"sphere against the capsule",
     Cast::Sphere,
     {0, 1, 0},
     {1, 0, 0},
     kInf,
     kAll,
     QTI::Ignore,
     "post",
     2.25f,
     {-1, 0, 0}},
    {"sphere against the wall",
     Cast::Sphere,
     {0, 1, 0},
     {0, 0, 1},
     kInf,
     kAll,
     QTI::Ignore,
     "wall",
     4.25f,
     {0, 0, -1}},
    {"sphere starting in the wall passes it",
     Cast::Sphere,
     {0, 1, 4.4f},
     {0, 0, 1},
     kInf,
     kAll,
     QTI::Ignore,
     "ball",
     4.85f},
    {"sphere down onto the ground",
     Cast::Sphere,
     {0, 3, 0},
     {0, -1, 0},
     kInf,
     kAll,
     QTI::Ignore,
     "ground",
     2.5f,
     {0, 1, 0},
     0.5f},
    {"sphere with no radius",
     Cast::Sphere,
     {0, 1, 0},
     {1, 0, 0},
     kInf,
     kAll,
     QTI::Ignore,
     "",
     0,
     {},
     0.0f},
    {"upright capsule against the capsule",
     Cast::Capsule,
     {0, 0.8f, 0},
     {1, 0, 0},
     kInf,
     kAll,
     QTI::Ignore,
     "post",
     2.2f,
     {-1, 0, 0},
     0.3f},
    {"capsule down onto the capsule's top",
     Cast::Capsule,
     {3, 4, 0},
     {0, -1, 0},
     kInf,
     kAll,
     QTI::Ignore,
     "post",
     1.7f,
     {0, 1, 0},
     0.3f},
    {"line as far as the gate",
     Cast::Line,
     {0, 1, 0},
     {0, 1, 3},
     0,
     kAll,
     QTI::UseGlobal,
     "gate",
     2.9f},
    {"line short of the gate", Cast::Line, {0, 1, 0}, {0, 1, 2.8f}, 0, kAll, QTI::UseGlobal, "", 0},
};

TEST_F(QueryTest, table_of_casts_reports_the_nearest_allowed_collider) {
    for (const QueryCase& c : kCases) {
        SCOPED_TRACE(c.what);
        // Set afresh for each row, so a row that switches triggers off does not affect those after
        // it.
        Physics::queriesHitTriggers = c.globalTriggers;
        RaycastHit hit;
        bool got = false;
        switch (c.cast) {
            case Cast::Ray:
                got =
                    Physics::Raycast(world, c.from, c.dir, hit, c.maxDistance, c.mask, c.triggers);
                break;
            case Cast::Sphere:
                got = Physics::SphereCast(world, c.from, c.radius, c.dir, hit, c.maxDistance,
                                          c.mask, c.triggers);
                break;
            case Cast::Capsule:
                // The second sphere centre is 0.4 m above the first. From y = 0.8 the capsule's
                // axis ends at 1.2, within the post's straight part (0.5 to 1.5), so the side
                // contact has a level normal.
                got = Physics::CapsuleCast(world, c.from, c.from + glm::vec3(0, 0.4f, 0), c.radius,
                                           c.dir, hit, c.maxDistance, c.mask, c.triggers);
                break;
            case Cast::Line:
                // Here `dir` is a point, and the line's own length is the limit: 3 m reaches the
                // gate at 2.9, 2.8 m does not.
                got = Physics::Linecast(world, c.from, c.dir, hit, c.mask, c.triggers);
                break;
        }
        if (std::string(c.expect).empty()) {
            // The name is read only after a hit, because a miss leaves no object to ask.
            EXPECT_FALSE(got) << "hit " << (got ? hit.gameObject->name() : "");
            continue;
        }
        // Stops the whole test on a miss, since the lines below follow the pointers in `hit`.
        ASSERT_TRUE(got);
        EXPECT_EQ(hit.gameObject->name(), c.expect);
        EXPECT_EQ(hit.collider, hit.gameObject->GetComponent<Collider>());
        EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
        // Rows without an expected normal skip the component checks below, so NaN is looked for
        // here on all hits.
        EXPECT_FALSE(std::isnan(hit.point.x) || std::isnan(hit.normal.x));
        if (c.normal != glm::vec3(0.0f)) {
            EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-3f);
            EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-3f);
            EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-3f);
        }
    }
}

TEST_F(QueryTest, hit_names_the_body_of_a_collider_that_has_one) {
    RaycastHit hit;
    // The mask leaves only the ball, so the ray goes through the gate and wall without reporting
    // them.
    ASSERT_TRUE(Physics::Raycast(world, {0, 1, 0}, {0, 0, 1}, hit, kInf, 1u << 9));
    EXPECT_EQ(hit.rigidbody, scene.Find("ball")->GetComponent<Rigidbody>());
    ASSERT_TRUE(Physics::Raycast(world, {0, 1, 0}, {0, -1, 0}, hit));
    // The same `hit` still held the ball's body, so a query has to overwrite the field with null
    // when the collider has no body.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
}

TEST_F(QueryTest, raycast_all_lists_each_collider_once_nearest_first) {
    std::vector<RaycastHit> hits;
    // From z = -10 the crate's near face at -5.5 is 4.5 m off, the gate at 2.9 is 12.9 m off, and
    // the ball at 9.5 is 19.5 m off.
    world.RaycastAll({0, 1, -10}, {0, 0, 1}, hits, kInf, kAll, QTI::Collide);
    std::vector<std::string> names;
    std::vector<float> distances;
    for (const auto& h : hits) {
        names.push_back(h.gameObject->name());
        distances.push_back(h.distance);
    }
    // The ray leaves the crate through the inside of its far face: one hit for the crate.
    EXPECT_EQ(names, (std::vector<std::string>{"crate", "gate", "wall", "ball"}));
    ASSERT_EQ(distances.size(), 4u);
    EXPECT_NEAR(distances[0], 4.5f, 2e-3f);
    EXPECT_NEAR(distances[1], 12.9f, 2e-3f);
    EXPECT_NEAR(distances[3], 19.5f, 2e-3f);

    // `hits` still holds four entries, so a size of 2 also shows that the call replaces old
    // results. Within 15 m lie the crate and the wall at 14.5; the gate is ignored and the ball is
    // out of reach.
    world.RaycastAll({0, 1, -10}, {0, 0, 1}, hits, 15.0f, kAll, QTI::Ignore);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1].gameObject->name(), "wall");
}

// All three rays start 0.681 - 0.517 = 0.164 m outside the +x face and reach its plane after about
// 0.716 m, having dropped 0.288 * 0.716 = 0.206 m. The bottom edge is 0.823 m under the centre.
// Starting at 0.680 puts the ray at 0.886, already under the box, while 0.300 puts it at 0.506, on
// the face.
TEST_F(QueryTest, rays_at_box_edges_hit_the_exact_surface_or_miss) {
    // A turned box in the air: rays slanting down past its lower edge, and just onto it.
    GameObject& box = Box("edge", {20, 10, 20}, {1.034f, 1.646f, 1.912f});
    box.transform().SetRotation(Quat::Euler(0, 37, 0));
    // The box was turned after its collider was added, and a moved pose reaches queries with the
    // next step.
    Steps(1);
    const glm::vec3 dir =
        box.transform().TransformDirection(glm::normalize(glm::vec3(-0.229f, -0.288f, -0.93f)));
    struct Case {
        float below;  // m, the start's height under the box's centre
        bool hits;
    };
    for (const Case c : {Case{0.680f, false}, Case{0.720f, false}, Case{0.300f, true}}) {
        SCOPED_TRACE(c.below);
        // Start and direction are given in the box's own axes and then turned with it, so the
        // numbers hold for any rotation.
        const glm::vec3 from = box.transform().TransformPoint({0.681f, -c.below, 0.78f});
        RaycastHit hit;
        EXPECT_EQ(Physics::Raycast(world, from, dir, hit, 3.0f), c.hits);
        if (!c.hits) continue;
        // Onto the +x face: 0.164 m across in x at 0.229 m per metre of ray.
        EXPECT_NEAR(hit.distance, 0.164f / 0.229f, 1e-3f);
        // A hit on the underside or an unturned normal would give a dot product well under 1.
        EXPECT_NEAR(glm::dot(hit.normal, box.transform().right()), 1.0f, 1e-4f);
    }
}

TEST_F(QueryTest, overlaps_use_exact_shapes_masks_and_the_trigger_switch) {
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->name());
        // Sorted so that the checks don't depend on the order in which overlaps are found.
        std::sort(out.begin(), out.end());
        return out;
    };
    using Names = std::vector<std::string>;
    // The sphere reaches 1.2 m. The gate's back face is 0.4 m away, and the ground and the wall
    // are 1.0 m away each.
    EXPECT_EQ(names(Physics::OverlapSphere(world, {0, 1, 3.5f}, 1.2f)),
              (Names{"gate", "ground", "wall"}));
    EXPECT_EQ(names(Physics::OverlapSphere(world, {0, 1, 3.5f}, 1.2f, kAll, QTI::Ignore)),
              (Names{"ground", "wall"}));
    EXPECT_EQ(names(Physics::OverlapSphere(world, {0, 1, 3.5f}, 1.2f, 1u << 8)), (Names{"wall"}));
    // Inside the post's bounding box but clear of the capsule itself.
    EXPECT_TRUE(Physics::OverlapSphere(world, {2.55f, 1, 0.55f}, 0.15f).empty());
    // The query capsule lies level through the post, which spans x = 2.5 to 3.5, and at y = 1 it
    // stays clear of the ground.
    EXPECT_EQ(names(Physics::OverlapCapsule(world, {2, 1, 0}, {4, 1, 0}, 0.1f)), (Names{"post"}));
    // A thin upright capsule inside the gate, spanning y = 0.45 to 1.55 and so off the ground.
    // Only the trigger setting decides between this result and the next.
    EXPECT_TRUE(
        Physics::CheckCapsule(world, {0, 0.5f, 3}, {0, 1.5f, 3}, 0.05f, kAll, QTI::Collide));
    EXPECT_FALSE(
        Physics::CheckCapsule(world, {0, 0.5f, 3}, {0, 1.5f, 3}, 0.05f, kAll, QTI::Ignore));
    EXPECT_TRUE(Physics::OverlapSphere(world, {0, kNaN, 0}, 1.0f).empty());
    EXPECT_TRUE(Physics::OverlapSphere(world, {0, 1, 0}, -1.0f).empty());
}

// Two kinds of change are told apart: a new transform is seen by queries only after a step, but a
// new collider size already counts in the next query.
TEST_F(QueryTest, moved_and_resized_colliders_are_seen_after_the_next_step) {
    Steps(1);
    GameObject& wall = *scene.Find("wall");
    wall.transform().SetPosition({0, 1, 7});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(world, {0, 1, 0}, {0, 0, 1}, hit, kInf, 1u << 8));
    EXPECT_NEAR(hit.distance, 4.5f, 2e-3f);  // between steps: the last step's pose
    Steps(1);
    ASSERT_TRUE(Physics::Raycast(world, {0, 1, 0}, {0, 0, 1}, hit, kInf, 1u << 8));
    EXPECT_NEAR(hit.distance, 6.5f, 2e-3f);

    auto* post = scene.Find("post")->GetComponent<CapsuleCollider>();
    // No step follows. The post's side moves from 2.5 to 3 - 1 = 2 for the very next ray, and its
    // bounds agree.
    post->SetRadius(1.0f);
    ASSERT_TRUE(Physics::Raycast(world, {0, 1, 0}, {1, 0, 0}, hit, kInf, kAll, QTI::Ignore));
    EXPECT_NEAR(hit.distance, 2.0f, 2e-3f);
    EXPECT_NEAR(post->bounds().min().x, 2.0f, 1e-4f);
}

}  // namespace

namespace {
// None is the reference run. Applied uses the plain query and AsStepped the one that answers as of
// the last step.
enum class Rays { None, Applied, AsStepped };

// A pile of boxes dropped onto the ground and stepped; rays are cast down through the pile
// between every two steps (as a controller's line-of-sight checks are), with `late` a box is
// added every 20 steps and put in place only after the rays. Returns every box's pose at the end.
std::vector<float> DropPile(Rays rays, bool late) {
    Time::Reset();
    Scene scene{"Pile", 0};
    PhysicsWorld& world = PhysicsWorld::For(scene);
    GameObject& ground = scene.CreateGameObject("ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>(glm::vec3(40, 1, 40));
    std::vector<GameObject*> boxes;
    auto add = [&](int i) -> GameObject& {
        GameObject& go = scene.CreateGameObject("box" + std::to_string(i));
        // The start depends on `i` alone, with nothing random, so two runs begin alike. For i = 5:
        // x = 0.7 - 1.0 + 0.1 = -0.2, y = 1 + 3 = 4, z = 0.7 - 0.7 = 0.
        go.transform().SetPosition(
            {(i % 4) * 0.7f - 1.0f + 0.05f * (i % 3), 1.0f + i * 0.6f, (i / 4 % 3) * 0.7f - 0.7f});
        go.AddComponent<BoxCollider>(glm::vec3(0.6f));
        go.AddComponent<Rigidbody>().SetMass(1.0f);
        boxes.push_back(&go);
        return go;
    };
    for (int i = 0; i < 48; ++i) add(i);
    for (int step = 0; step < 240; ++step) {
        world.Step(0.02f);
        world.SettleBounds();  // as the engine does after Update, before late queries
        // Twelve boxes arrive, at steps 0, 20 and so on to 220. Numbering from 100 keeps their
        // names apart from box0 to box47. During the rays each one is still at its provisional
        // place, y = 61 for the first, so a ray that took it in then would record a pose the plain
        // run never sees.
        GameObject* added = late && step % 20 == 0 ? &add(100 + step) : nullptr;
        RaycastHit hit;
        // Seven rays, from x = -1.5 to 1.5. With None the condition fails at once and no query is
        // made.
        for (float x = -1.5f; x <= 1.5f && rays != Rays::None; x += 0.5f) {
            const glm::vec3 from{x, 40, 0}, down{0, -1, 0};
            if (rays == Rays::Applied)
                world.Raycast(from, down, &hit, 50, Physics::AllLayers, QTI::Ignore);
            else
                world.RaycastAsStepped(from, down, &hit, 50, Physics::AllLayers, QTI::Ignore);
        }
        if (added) added->transform().SetPosition({0.2f, 12.0f, 0.1f});
    }
    std::vector<float> poses;
    for (GameObject* go : boxes) {
        const glm::vec3 p = go->transform().position();
        const glm::quat q = go->transform().rotation();
        // Seven floats per box in creation order, the same in both runs, so equal positions in the
        // two lists mean the same box and value.
        poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    // The scene is local and is destroyed on return, so events are stopped first, as the fixture
    // does.
    world.BeginUnload();
    return poses;
}

bool BitForBit(const std::vector<float>& a, const std::vector<float>& b) {
    // The size is compared first so that memcmp never reads past the shorter list. Comparing bytes
    // is stricter than ==, which would accept 0.0 for -0.0.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}
}  // namespace

// A replay runs without the recording's controller, so the controller's queries must not change
// how the world moves: bit for bit the same poses with and without rays after the frame's
// settle point. A plain ray brings in what was added since the step, at its pose of that
// moment; a ray as of the last step leaves that to the step, so it changes nothing even then.
TEST(QueryDeterminism, rays_between_steps_leave_the_simulation_bit_for_bit_the_same) {
    EXPECT_TRUE(BitForBit(DropPile(Rays::None, false), DropPile(Rays::Applied, false)));
    // With boxes arriving late only the as-stepped ray is held to this; an applied ray may take a
    // new box in before it has its final place.
    EXPECT_TRUE(BitForBit(DropPile(Rays::None, true), DropPile(Rays::AsStepped, true)));
}
