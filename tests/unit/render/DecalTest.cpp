/*
 * Places decals on a rotated, unevenly scaled wall and checks where they end up, what they inherit
 * and how they age. Placement is checked at once from the transform and material, while fading and
 * removal are driven by running frames of 0.02 s.
 */
#include "HeadlessFixture.h"
#include "engine/core/Maths.h"
#include "engine/render/Decal.h"
#include "engine/render/MeshRenderer.h"

namespace {
class DecalTest : public HeadlessFixture {
  protected:
    GameObject* wall = nullptr;
    void SetUp() override {
        HeadlessFixture::SetUp();
        Load([this](Scene& s) {
            wall = &s.CreateGameObject("Wall");
            wall->SetLayer(3);
            wall->transform().SetPosition({0, 1, 5});
            wall->transform().SetEulerAngles({0, 30, 0});
            // The uneven scale would stretch a mark that simply inherited it; the size check below
            // relies on this.
            wall->transform().SetLocalScale({4, 2, 0.5f});
        });
    }
};

TEST_F(DecalTest, mark_lies_on_the_surface_facing_out_and_hangs_from_the_hit_object) {
    auto mat = std::make_shared<Material>("Hole", glm::vec4(0.1f, 0.1f, 0.1f, 1));
    const glm::vec3 normal = wall->transform().TransformDirection({0, 0, -1});
    // Local z = -0.5 is the wall's front face before scaling, so the point and the normal belong
    // to the same side.
    const glm::vec3 point = wall->transform().TransformPoint({0.1f, 0.2f, -0.5f});
    Decal& d = Decal::Place(wall->transform(), point, normal, 0.3f, mat, 40.0f);
    const Transform& t = d.transform();
    // The mark is a grandchild of the wall, with a mount object in between.
    EXPECT_EQ(t.parent()->parent(), &wall->transform());
    EXPECT_EQ(d.gameObject().layer(), 3);
    EXPECT_NEAR(glm::distance(t.position(), point + normal * Decal::kSurfaceOffset), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(t.up(), normal), 1.0f, 1e-4f);
    // Only the two axes in the plane of the mark are compared; y runs along the normal.
    for (int i : {0, 2}) EXPECT_NEAR(t.lossyScale()[i], 0.3f, 1e-3f);
    // Spun about the normal, so its own right axis is turned 40° from the unspun one.
    const glm::vec3 unspun = Quat::FromToRotation({0, 1, 0}, normal) * glm::vec3(1, 0, 0);
    EXPECT_NEAR(Vec3::Angle(unspun, t.right()), 40.0f, 0.1f);
    // Its own material: fading it leaves the shared one alone, and it is blended.
    MeshRenderer* r = d.GetComponent<MeshRenderer>();
    EXPECT_NE(r->sharedMaterial.get(), mat.get());
    EXPECT_TRUE(r->sharedMaterial->transparent());
    EXPECT_FALSE(r->castShadows);
}

TEST_F(DecalTest, mark_stays_then_fades_through_its_colour_alpha_then_goes) {
    auto mat = std::make_shared<Material>("Hole");
    Decal& d = Decal::Place(wall->transform(), {0, 1, 4.7f}, {0, 0, -1}, 0.3f, mat);
    d.visibleSeconds = 1.0f;
    d.fadeSeconds = 0.5f;
    Frames(50);  // 1 s
    EXPECT_FLOAT_EQ(d.alpha(), 1.0f);
    Frames(13);  // 0.26 s into the fade
    // Alpha falls evenly over the fade: 1 - 0.26 / 0.5 = 0.48.
    EXPECT_NEAR(d.alpha(), 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(mat->color().a, 1.0f);
    // Reused from a pool: back to full and the clock restarted.
    d.Restart();
    EXPECT_FLOAT_EQ(d.alpha(), 1.0f);
    Frames(50);
    EXPECT_FLOAT_EQ(d.alpha(), 1.0f);
    // 0.6 s more outlasts the 0.5 s fade, so the mark and its mount are destroyed. The reference d
    // must not be used from here on.
    Frames(30);
    EXPECT_EQ(SceneManager::Get().active()->Find("Decal Mount"), nullptr);
    EXPECT_NE(SceneManager::Get().active()->Find("Wall"), nullptr);
}
}  // namespace
