// Baking from the physics world's static colliders.
#include "NavFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {
class NavPhysics : public NavFixture {
  protected:
    // Takes the centre and the full size: a box 1 m high centred at y = -0.5 has its top at 0.
    GameObject& Box(Scene& scene, const glm::vec3& at, const glm::vec3& size, int layer = 0) {
        GameObject& go = scene.CreateGameObject("box");
        go.SetLayer(layer);
        go.transform().SetPosition(at);
        go.AddComponent<BoxCollider>(size);
        return go;
    }
};

TEST_F(NavPhysics, static_colliders_on_the_mask_are_baked_and_others_are_not) {
    Scene& scene = Load();
    PhysicsWorld::For(scene);
    Box(scene, {0, -0.5f, 0}, {40, 1, 40});  // the ground, top at y = 0
    Box(scene, {0, 1, 0}, {1, 2, 12});       // a wall across x = 0
    Box(scene, {0, 1, 10}, {1, 2, 1}, 5);    // on a layer left out of the mask
    GameObject& crate = Box(scene, {0, 1, -10}, {1, 2, 1});
    crate.AddComponent<Rigidbody>();  // dynamic: not level geometry
    NavMesh& nav = NavMesh::For(scene);
    // The mask has every bit set but bit 5, which drops the box on layer 5 and keeps those on
    // layer 0.
    ASSERT_TRUE(nav.BuildFromPhysics(NavMeshSettings{}, ~(1u << 5), "physics-level"));

    std::vector<glm::vec3> corners;
    ASSERT_EQ(nav.CalculatePath({-5, 0, 0}, {5, 0, 0}, corners), NavPathStatus::Complete);
    // A straight path has just its two ends; the wall covers z from -6 to 6, so a third corner
    // proves a bend around it.
    EXPECT_GE(corners.size(), 3u) << "the path goes round the wall";
    EXPECT_TRUE(nav.IsOnMesh({-3, 0, 2}));
    EXPECT_FALSE(nav.IsOnMesh({0, 0, 2}));
    EXPECT_TRUE(nav.IsOnMesh({0, 0, 10})) << "a collider off the mask is not baked";
    EXPECT_TRUE(nav.IsOnMesh({0, 0, -10})) << "a body is not level geometry";

    // Same scene, settings, mask and name as before, so the second build has to be answered from
    // the cache.
    ASSERT_TRUE(nav.BuildFromPhysics(NavMeshSettings{}, ~(1u << 5), "physics-level"));
    EXPECT_EQ(nav.lastSource(), NavBakeSource::Cache);
}
}  // namespace
