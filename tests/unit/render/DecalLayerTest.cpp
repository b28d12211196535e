#include <glm/gtc/matrix_transform.hpp>

#include "HeadlessFixture.h"
#include "engine/render/Decal.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"

namespace {
class DecalLayerTest : public HeadlessFixture {
  protected:
    DrawView view;
    GameObject* wall = nullptr;
    DecalLayer& layer = RenderRegistry::Get().decals;
    void SetUp() override {
        HeadlessFixture::SetUp();
        Load([this](Scene& s) { wall = &s.CreateGameObject("Wall"); });
        wall->transform().SetPosition({0, 0, 10});
        // A camera at the origin looking along +Z, in GL's eye space.
        const glm::mat4 toEye = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));
        view.viewProj = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1000.0f) * toEye;
    }
    Decal& Mark(const std::shared_ptr<Material>& look, glm::vec3 at) {
        return Decal::Place(wall->transform(), at, {0, 0, -1}, 0.2f, look);
    }
    // The world position of the first vertex each shown mark's indices point at, run by run.
    std::vector<glm::vec3> Drawn(const DrawList& list) const {
        std::vector<glm::vec3> at;
        for (const DecalRun& run : list.decals)
            for (uint32_t i = 0; i < run.indexCount; i += 6)
                at.push_back(layer.vertices()[layer.indices()[run.firstIndex + i]].position);
        return at;
    }
    static glm::vec3 Corner(const Decal& mark) {
        const Mesh& quad = *mark.GetComponent<MeshRenderer>()->mesh;
        return glm::vec3(mark.transform().localToWorldMatrix() *
                         glm::vec4(quad.vertices[quad.indices[0]], 1.0f));
    }
};

TEST_F(DecalLayerTest, marks_merge_by_look_in_a_stable_order_and_follow_their_surface_and_colour) {
    auto dark = std::make_shared<Material>("Dark", glm::vec4(0, 0, 0, 1));
    auto pale = std::make_shared<Material>("Pale", glm::vec4(1, 1, 1, 1));
    pale->SetUnlit(true);
    std::vector<Decal*> marks;
    for (int i = 0; i < 5; ++i) marks.push_back(&Mark(i % 2 ? pale : dark, {i - 2.0f, 0, 9.9f}));
    EXPECT_EQ(layer.size(), 5u);
    DrawList list;
    list.Build(view);
    EXPECT_TRUE(list.transparent.empty()) << "marks are not drawn as objects of their own";
    ASSERT_EQ(list.decals.size(), 2u);
    EXPECT_EQ(list.decals[0].marks, 3u);
    EXPECT_EQ(list.decals[1].marks, 2u);
    EXPECT_FALSE(list.decals[0].material->unlit());
    EXPECT_TRUE(list.decals[1].material->unlit());
    auto expected = [&] {
        std::vector<glm::vec3> at;
        for (int i : {0, 2, 4, 1, 3})
            if (marks[i]->alpha() > 0.0f) at.push_back(Corner(*marks[i]));
        return at;
    };
    EXPECT_EQ(Drawn(list), expected());

    // Nothing changed: nothing is worked out or uploaded again.
    const uint64_t vertices = layer.verticesVersion(), indices = layer.indicesVersion();
    list.Build(view);
    EXPECT_EQ(layer.verticesVersion(), vertices);
    EXPECT_EQ(layer.indicesVersion(), indices);

    // The wall moves: every mark's vertices go with it, and what is shown is the same.
    wall->transform().SetPosition({0.5f, 1, 10});
    list.Build(view);
    EXPECT_NE(layer.verticesVersion(), vertices);
    EXPECT_EQ(layer.indicesVersion(), indices);
    EXPECT_EQ(Drawn(list), expected());
    EXPECT_NEAR(Drawn(list)[0].y, 1.0f, 0.11f);

    // A colour change reaches the mark's vertices; a mark faded out and one destroyed are left
    // out, the others keep their order.
    marks[3]->GetComponent<MeshRenderer>()->material().SetColor({1, 0, 0, 0.5f});
    marks[2]->GetComponent<MeshRenderer>()->material().SetColor({0, 0, 0, 0});
    SceneManager::Get().active()->Destroy(marks[0]->transform().parent()->gameObject());
    Frames(1);
    list.Build(view);
    EXPECT_EQ(layer.size(), 4u);
    ASSERT_EQ(list.decals.size(), 2u);
    EXPECT_EQ(list.decals[0].marks, 1u);
    const glm::vec3 red = Corner(*marks[3]);
    int reddened = 0;
    for (const DecalVertex& v : layer.vertices())
        reddened += v.position == red && v.color == glm::vec4(1, 0, 0, 0.5f);
    EXPECT_EQ(reddened, 1);
    std::vector<glm::vec3> left;
    for (int i : {4, 1, 3}) left.push_back(Corner(*marks[i]));
    EXPECT_EQ(Drawn(list), left);
}

TEST_F(DecalLayerTest, culling_by_layer_mask_scene_frustum_and_draw_distance) {
    auto look = std::make_shared<Material>("Mark", glm::vec4(0, 0, 0, 1));
    Mark(look, {0, 0, 9.9f});
    Mark(look, {0, 0, -10});    // behind the camera
    Mark(look, {0, 0, 500});    // past the draw distance
    Mark(look, {60, 0, 9.9f});  // off to the side, out of view
    Mark(look, {1, 0, 9.9f}).gameObject().SetLayer(8);
    Mark(look, {-1, 0, 9.9f}).transform().parent()->gameObject().SetActive(false);
    struct Case {
        const char* what;
        uint32_t mask;
        float distance;
        uint32_t drawn;
    };
    DrawList list;
    for (const Case& c :
         {Case{"everything in view", ~0u, 1e9f, 3}, Case{"short draw distance", ~0u, 100, 2},
          Case{"without layer 8", ~(1u << 8), 100, 1}, Case{"only layer 8", 1u << 8, 100, 1}}) {
        view.cullingMask = c.mask;
        view.drawDistance = c.distance;
        list.Build(view);
        uint32_t n = 0;
        for (const DecalRun& run : list.decals) n += run.marks;
        EXPECT_EQ(n, c.drawn) << c.what;
    }
    // A view that shows none (a weapon camera's) leaves the merged indices as they were.
    const uint64_t indices = layer.indicesVersion();
    view.cullingMask = 1u << 9;
    list.Build(view);
    EXPECT_TRUE(list.decals.empty());
    EXPECT_EQ(layer.indicesVersion(), indices);
    view.shadowCasters = true;
    view.cullingMask = ~0u;
    list.Build(view);
    EXPECT_TRUE(list.decals.empty()) << "marks cast no shadows";
}
}  // namespace
