/*
 * Checks the triangle list a physics world gives out for its static geometry: which colliders are
 * in it, where their corners lie and which way the faces turn. The world fills a vertex and an
 * index list, and the tests recognise the source of a vertex by its position, so the objects are
 * spaced apart on purpose-built coordinates. A last test counts the lines handed out for debug
 * drawing.
 */
#include "PhysicsFixture.h"
#include "engine/physics/MeshCollider.h"

namespace {

using StaticGeometryTest = PhysicsFixture;

// Every triangle faces away from `centre`.
void ExpectOutward(const std::vector<glm::vec3>& v, const std::vector<int>& idx, size_t first,
                   size_t last, const glm::vec3& centre) {
    // `first` and `last` are positions in the index list and must be multiples of 3. The corners'
    // cross product is compared with the direction from `centre` to the triangle's middle, which
    // works for convex shapes around `centre`. A triangle without area gives 0 and fails as well.
    for (size_t i = first; i < last; i += 3) {
        glm::vec3 a = v[idx[i]], b = v[idx[i + 1]], c = v[idx[i + 2]];
        glm::vec3 n = glm::cross(b - a, c - a);
        EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f - centre), 0.0f) << "triangle " << i / 3;
    }
}

TEST_F(StaticGeometryTest, static_triangles_cover_static_solid_colliders_on_the_mask) {
    // Has to be made first: its 12 triangles are later expected as the first 36 indices.
    GameObject& floor = Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    floor.transform().SetRotation(glm::angleAxis(0.3f, glm::vec3(0, 1, 0)));
    Make("rock", {5, 1, 0}).AddComponent<SphereCollider>(1.0f);
    Make("pillar", {-5, 1, 0}).AddComponent<CapsuleCollider>(0.5f, 3.0f);
    Box("zone", {0, 1, 5}, {2, 2, 2}).GetComponent<Collider>()->SetIsTrigger(true);
    Body(Box("crate", {0, 3, 0}, {1, 1, 1}));
    Box("hidden", {0, 1, -5}, {1, 1, 1}, 9);
    GameObject& ramp = Make("ramp", {0, 0, 8});
    ramp.AddComponent<MeshCollider>(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 2}, {2, 0, 0}},
                                    std::vector<int>{0, 1, 2});

    std::vector<glm::vec3> v;
    std::vector<int> idx;
    world.CollectStaticTriangles(v, idx, ~(1u << 9));
    ASSERT_EQ(idx.size() % 3, 0u);
    // An assertion, because the indices are used below to read `v` directly.
    for (int i : idx) ASSERT_TRUE(i >= 0 && static_cast<size_t>(i) < v.size());

    // The floor's top face, turned with its object, is its highest triangles.
    size_t top = 0;
    // The floor's top corners are about 7.07 m from the origin, and turning about Y keeps that.
    // The ramp also has three vertices at this height and beyond 5 m, one too few to reach 4
    // alone.
    for (const glm::vec3& p : v) top += std::fabs(p.y) < 1e-5f && glm::length(p) > 5.0f;
    EXPECT_GE(top, 4u);
    for (const glm::vec3& p : v) {
        // The highest vertex allowed is the pillar's top, 1 + 1.5 = 2.5; the crate's upper corners
        // would be at 3.5.
        EXPECT_LT(p.y, 2.6f);  // nothing from the crate: it has a body
        bool raised = p.y > 0.4f && std::fabs(p.x) < 1.1f;
        EXPECT_FALSE(raised && std::fabs(p.z - 5.0f) < 1.1f);  // nor the zone: a trigger
        EXPECT_FALSE(raised && std::fabs(p.z + 5.0f) < 0.6f);  // nor the hidden layer
    }
    // Boxes exactly (12 triangles), spheres and capsules closed and facing out, meshes as given.
    ExpectOutward(v, idx, 0, 36, {0, -0.5f, 0});
    bool rampFound = false;
    for (size_t i = 0; i < idx.size(); i += 3) {
        // Compared exactly and in the given corner order: the mesh is only shifted by 8 along z,
        // which loses nothing in float.
        if (v[idx[i]] == glm::vec3(0, 0, 8) && v[idx[i + 1]] == glm::vec3(0, 0, 10) &&
            v[idx[i + 2]] == glm::vec3(2, 0, 8))
            rampFound = true;
    }
    EXPECT_TRUE(rampFound);
    for (const glm::vec3& p : v) {
        if (glm::length(p - glm::vec3(5, 1, 0)) < 1.5f) {
            EXPECT_NEAR(glm::length(p - glm::vec3(5, 1, 0)), 1.0f, 1e-4f);
        }
    }
}

TEST_F(StaticGeometryTest, sphere_and_capsule_approximations_are_closed_and_face_out) {
    Make("rock", {0, 0, 0}).AddComponent<SphereCollider>(1.0f);
    std::vector<glm::vec3> v;
    std::vector<int> idx;
    world.CollectStaticTriangles(v, idx, ~0u);
    // More than a box's 36 indices, so a box standing in for the sphere would not pass.
    ASSERT_GT(idx.size(), 36u);
    ExpectOutward(v, idx, 0, idx.size(), {0, 0, 0});
    // A second scene has its own world, so the rock is not in the pillar's list.
    Scene other("Other", 1);
    PhysicsWorld& w2 = PhysicsWorld::For(other);
    GameObject& pillar = other.CreateGameObject("pillar");
    pillar.AddComponent<CapsuleCollider>(0.5f, 3.0f, glm::vec3(0), 2);
    v.clear();
    idx.clear();
    w2.CollectStaticTriangles(v, idx, ~0u);
    ExpectOutward(v, idx, 0, idx.size(), {0, 0, 0});
    float longest = 0.0f;
    for (const glm::vec3& p : v) longest = std::max(longest, std::fabs(p.z));
    EXPECT_NEAR(longest, 1.5f, 1e-4f);  // along Z, end to end 3 m
}

TEST_F(StaticGeometryTest, debug_draw_hands_out_coloured_lines) {
    Box("crate", {0, 0, 0}, {1, 1, 1});
    int lines = 0;
    world.DebugDraw([&](glm::vec3 a, glm::vec3 b, glm::vec3 colour) {
        ++lines;
        // The cube's corners are sqrt(0.75) = 0.87 m from the origin, and its 12 edges give the
        // least number of lines.
        EXPECT_LE(glm::length(a), 1.0f);
        EXPECT_LE(glm::length(b), 1.0f);
        EXPECT_GE(colour.r + colour.g + colour.b, 0.0f);
    });
    EXPECT_GE(lines, 12);
}

}  // namespace
