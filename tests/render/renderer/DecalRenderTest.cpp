#include "RenderFixture.h"
#include "engine/render/Decal.h"
#include "engine/render/Texture.h"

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
// Marks enough to be drawn as one merged mesh, which is kept while nothing about them changes:
// a mark turned red, and then the wall moved, must each show in the very next frame.
TEST_F(DecalRenderTest, merged_marks_drawn_again_show_each_change_at_once) {
    BuildWall();
    auto black = std::make_shared<Material>("Mark", glm::vec4(0, 0, 0, 1));
    std::vector<Decal*> marks;
    for (int i = 0; i < 6; ++i)
        marks.push_back(
            &Decal::Place(wall->transform(), {i * 0.5f - 1.25f, 1, 3.9f}, {0, 0, -1}, 0.3f, black));
    auto pixel = [&](const RgbaImage& img, const Decal& mark) {
        const glm::vec3 v = Camera::main()->WorldToViewportPoint(mark.transform().position());
        return Rgba(img, int(v.x * kWidth), int((1.0f - v.y) * kHeight));
    };
    Frames(1);
    Draw();
    RgbaImage img = Draw();
    for (const Decal* m : marks) EXPECT_TRUE(Near(pixel(img, *m), {0, 0, 0}, 3));

    marks[2]->GetComponent<MeshRenderer>()->material().SetColor({1, 0, 0, 1});
    img = Draw();
    EXPECT_TRUE(Near(pixel(img, *marks[2]), {1, 0, 0}, 3));
    EXPECT_TRUE(Near(pixel(img, *marks[3]), {0, 0, 0}, 3));

    const glm::vec3 before = Camera::main()->WorldToViewportPoint(marks[0]->transform().position());
    wall->transform().SetPosition({0, 1.5f, 4});
    img = Draw();
    const glm::ivec2 left(before.x * kWidth, (1.0f - before.y) * kHeight);
    EXPECT_TRUE(Near(Rgba(img, left.x, left.y), {1, 1, 1}, 3)) << "the mark left its old place";
    EXPECT_TRUE(Near(pixel(img, *marks[0]), {0, 0, 0}, 3));
    EXPECT_TRUE(Near(pixel(img, *marks[2]), {1, 0, 0}, 3));
}
// A view draws its merged marks with a world-space twin of the preset's programs: the very pixels
// the same marks give drawn as objects of their own (merged on the CPU as well), lit, fogged,
// with a picture and without, at every preset.
TEST_F(DecalRenderTest, decals_draw_the_pixels_of_their_quads_drawn_as_objects_at_every_preset) {
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 1.0f;
    RenderSettings::fogEndDistance = 12.0f;
    Load([this](Scene& s) {
        AddCamera(s, {0, 1, 0}, {0.3f, 1, 1});
        AddSun(s);
        wall = &AddMesh(s, "Wall", Mesh::Box(glm::vec3(1.0f)), glm::vec4(0.8f, 0.7f, 0.6f, 1),
                        {0, 1, 4});
        wall->transform().SetLocalScale({6, 3, 0.2f});
        wall->transform().SetEulerAngles({0, 20, 0});
    });
    std::vector<uint8_t> rgba(8 * 8 * 4);
    for (size_t i = 0; i < 64; ++i) {
        const bool dot = (i % 8 + i / 8) % 3 == 0;
        for (size_t c = 0; c < 3; ++c) rgba[i * 4 + c] = dot ? 40 : 200;
        rgba[i * 4 + 3] = dot ? 255 : 120;
    }
    auto pictured = std::make_shared<Material>("Pictured", glm::vec4(0.9f, 0.5f, 0.2f, 1));
    pictured->SetMainTexture(std::make_shared<Texture>(8, 8, rgba));
    auto plain = std::make_shared<Material>("Plain", glm::vec4(0.1f, 0.2f, 0.6f, 0.7f));
    const Transform& w = wall->transform();
    std::vector<Decal*> marks;
    for (int i = 0; i < 8; ++i)
        marks.push_back(&Decal::Place(
            wall->transform(),
            w.TransformPoint({(i % 4 - 1.5f) * 0.2f, (i / 4 - 0.5f) * 0.3f, -0.5f}),
            w.TransformDirection({0, 0, -1}), 0.4f, i < 4 ? pictured : plain, i * 25.0f));
    auto asDecals = [&](bool decal) {
        for (Decal* m : marks) m->GetComponent<MeshRenderer>()->SetDecal(decal);
    };
    Frames(1);
    for (int level : {0, 1, 2}) {
        QualitySettings::SetQualityLevel(level);
        asDecals(true);
        const RgbaImage merged = Draw();
        asDecals(false);
        const RgbaImage objects = Draw();
        int differ = 0;
        for (size_t i = 0; i < merged.pixels.size(); ++i)
            differ += merged.pixels[i] != objects.pixels[i];
        EXPECT_EQ(differ, 0) << "level " << level;
        for (Decal* m : marks) m->GetComponent<MeshRenderer>()->SetEnabled(false);
        const RgbaImage bare = Draw();
        for (Decal* m : marks) m->GetComponent<MeshRenderer>()->SetEnabled(true);
        int shown = 0;
        for (size_t i = 0; i < merged.pixels.size(); ++i)
            shown += merged.pixels[i] != bare.pixels[i];
        EXPECT_GT(shown, 400) << "level " << level << ": the marks show";
    }
}
}  // namespace
