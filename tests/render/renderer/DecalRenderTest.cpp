#include "RenderFixture.h"
#include "engine/render/Decal.h"

namespace {
class DecalRenderTest : public RenderFixture {
  protected:
    // A white wall 4 m ahead, facing the camera, lit only by ambient light made white.
    GameObject* wall = nullptr;
    void BuildWall() {
        RenderSettings::ambientLight = glm::vec3(1.0f);
        Load([this](Scene& s) {
            AddCamera(s, {0, 1, 0}, {0, 1, 1});
            wall = &AddMesh(s, "Wall", Mesh::Box(glm::vec3(1.0f)), glm::vec4(1), {0, 1, 4});
            wall->transform().SetLocalScale({6, 3, 0.2f});
        });
    }
};

TEST_F(DecalRenderTest, mark_appears_on_its_surface_follows_it_and_fades_away) {
    BuildWall();
    auto black = std::make_shared<Material>("Mark", glm::vec4(0, 0, 0, 1));
    Decal& mark = Decal::Place(wall->transform(), {0, 1, 3.9f}, {0, 0, -1}, 0.6f, black, 30.0f);
    mark.visibleSeconds = 0.2f;
    mark.fadeSeconds = 0.4f;
    Frames(1);
    RgbaImage img = Draw();
    EXPECT_TRUE(Near(Rgba(img, kWidth / 2, kHeight / 2), {0, 0, 0}, 3)) << "mark on the wall";
    EXPECT_TRUE(Near(Rgba(img, kWidth / 2 + 30, kHeight / 2), {1, 1, 1}, 3)) << "wall beside it";
    // The mark keeps its size on the stretched wall: 0.6 m across, not 3.6 m.
    EXPECT_NEAR(mark.transform().lossyScale().x, 0.6f, 1e-3f);

    // Moving the wall carries the mark with it.
    wall->transform().SetPosition({1.0f, 1, 4});
    img = Draw();
    EXPECT_TRUE(Near(Rgba(img, kWidth / 2, kHeight / 2), {1, 1, 1}, 3));
    const glm::vec3 v = Camera::main()->WorldToViewportPoint(mark.transform().position());
    const glm::ivec2 at(v.x * kWidth, (1.0f - v.y) * kHeight);
    EXPECT_TRUE(Near(Rgba(img, at.x, at.y), {0, 0, 0}, 3));

    // Half way through the fade the wall shows through; after it the mark is gone.
    Frames(20);  // 0.4 s: visible for 0.2, then half faded
    EXPECT_NEAR(mark.alpha(), 0.5f, 0.06f);
    img = Draw();
    EXPECT_NEAR(Rgba(img, at.x, at.y).r, 128, 16);
    Frames(12);
    EXPECT_EQ(SceneManager::Get().active()->Find("Decal"), nullptr);
    img = Draw();
    EXPECT_TRUE(Near(Rgba(img, at.x, at.y), {1, 1, 1}, 3));
}
}  // namespace
