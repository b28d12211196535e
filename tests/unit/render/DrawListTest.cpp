#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "HeadlessFixture.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshRenderer.h"

namespace {
class DrawListTest : public HeadlessFixture {
  protected:
    DrawView view;
    void SetUp() override {
        HeadlessFixture::SetUp();
        Load([](Scene&) {});
        // A camera at the origin looking along +Z, in GL's eye space.
        const glm::mat4 toEye = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));
        view.viewProj = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1000.0f) * toEye;
    }
    MeshRenderer& Add(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, glm::vec3 at) {
        GameObject& go = SceneManager::Get().active()->CreateGameObject("R");
        go.transform().SetPosition(at);
        return go.AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    }
};

TEST_F(DrawListTest, opaque_objects_batch_by_material_state_and_mesh) {
    auto box = Mesh::Box(), ball = Mesh::Sphere();
    auto stone = std::make_shared<Material>("Stone");
    auto wood = std::make_shared<Material>("Wood");
    wood->SetMainTexture(Texture::Solid(120, 80, 40));
    for (int i = 0; i < 10; ++i) {
        Add(box, stone, {0, 0, 5.0f + i});
        Add(ball, stone, {1, 0, 5.0f + i});
        Add(box, wood, {-1, 0, 5.0f + i}).material().SetColor({1, 0, 0, 1});  // own copies
    }
    DrawList list;
    list.Build(view);
    ASSERT_EQ(list.opaque.size(), 3u);
    for (const DrawBatch& b : list.opaque) EXPECT_EQ(b.instanceCount, 10u);
    EXPECT_TRUE(list.transparent.empty());
    // Within a batch, nearest first (cheaper on fill-bound hardware).
    const DrawBatch& b = list.opaque[0];
    EXPECT_LT(list.instances[b.firstInstance].model[3].z,
              list.instances[b.firstInstance + 9].model[3].z);
    // A parameter the shader reads splits the batch; "_Color" does not.
    wood->SetVector("_WaveAndDistance", {0, 0, 0.1f, 1});
    Add(box, wood, {-1, 1, 5});
    list.Build(view);
    EXPECT_EQ(list.opaque.size(), 4u);
}

TEST_F(DrawListTest, material_copies_once_and_again_after_a_new_shared_material) {
    auto shared = std::make_shared<Material>("Shared");
    MeshRenderer& r = Add(Mesh::Box(), shared, {0, 0, 5});
    Material& own = r.material();
    EXPECT_NE(&own, shared.get());
    EXPECT_EQ(&r.material(), &own);
    auto other = std::make_shared<Material>("Other");
    r.sharedMaterial = other;
    r.material().SetColor({1, 0, 0, 1});
    EXPECT_EQ(other->color(), glm::vec4(1.0f));  // the newly shared one is left alone
}

TEST_F(DrawListTest, transparent_objects_come_back_to_front_after_the_opaque_ones) {
    auto glass = std::make_shared<Material>("Glass", glm::vec4(1, 1, 1, 0.5f));
    glass->SetTransparent(true);
    auto quad = Mesh::Quad();
    Add(quad, glass, {0, 0, 4}).material();  // its own copy: same state
    Add(quad, std::make_shared<Material>(), {0, 0, 6});
    Add(quad, glass, {0, 0, 9});
    Add(quad, glass, {0.5f, 0, 8.5f});
    Add(quad, glass, {0, 0, 8}).material().SetAdditive(true);
    MeshRenderer& gone = Add(quad, glass, {0, 0, 7});
    gone.material().SetColor({1, 1, 1, 0});  // faded out entirely: not drawn at all
    DrawList list;
    list.Build(view);
    ASSERT_EQ(list.opaque.size(), 1u);
    // Order wins over batching: 9 and 8.5 merge, the additive 8 keeps 4 apart from them.
    ASSERT_EQ(list.transparent.size(), 3u);
    std::vector<float> depths;
    for (const DrawBatch& t : list.transparent)
        for (uint32_t i = 0; i < t.instanceCount; ++i)
            depths.push_back(list.instances[t.firstInstance + i].model[3].z);
    EXPECT_EQ(depths, (std::vector<float>{9, 8.5f, 8, 4}));
}

TEST_F(DrawListTest, transparent_objects_apart_on_screen_share_draws_whatever_their_depth_order) {
    // Marks of two pictures spread over a wall, alternating in depth: as far as pixels go they
    // are independent, so each picture takes one draw.
    auto dark = std::make_shared<Material>("Dark", glm::vec4(0, 0, 0, 0.8f));
    dark->SetTransparent(true);
    auto bright = std::make_shared<Material>("Bright", glm::vec4(1, 1, 1, 0.8f));
    bright->SetTransparent(true);
    bright->SetAdditive(true);
    auto box = Mesh::Box();
    for (int i = 0; i < 16; ++i)
        Add(box, i % 2 ? bright : dark, {(i - 7.5f) * 2, (i % 4) * 1.0f - 2, 20.0f - i * 0.1f});
    DrawList list;
    list.Build(view);
    // Where each object at a point is drawn, counting every instance of every draw in order.
    auto drawOrder = [&list] {
        std::vector<glm::vec3> order;
        for (const DrawBatch& b : list.transparent)
            for (uint32_t i = 0; i < b.instanceCount; ++i)
                order.push_back(glm::vec3(list.instances[b.firstInstance + i].model[3]));
        return order;
    };
    ASSERT_EQ(list.transparent.size(), 2u);
    for (const DrawBatch& b : list.transparent) {
        EXPECT_EQ(b.instanceCount, 8u);
        for (uint32_t i = 1; i < b.instanceCount; ++i)  // still back to front within a draw
            EXPECT_GE(glm::length(glm::vec3(list.instances[b.firstInstance + i - 1].model[3])),
                      glm::length(glm::vec3(list.instances[b.firstInstance + i].model[3])));
    }
    // A bright box over the farthest dark one, and a dark one over that: back to front they
    // must stay, which takes a third draw.
    const glm::vec3 farthest(-7.5f * 2, -2, 20);
    const glm::vec3 over = farthest - glm::vec3(0, 0, 1), overThat = farthest - glm::vec3(0, 0, 2);
    Add(box, bright, over);
    Add(box, dark, overThat);
    list.Build(view);
    EXPECT_EQ(list.transparent.size(), 3u);
    const std::vector<glm::vec3> order = drawOrder();
    const auto at = [&order](glm::vec3 p) { return std::find(order.begin(), order.end(), p); };
    EXPECT_LT(at(farthest), at(over));
    EXPECT_LT(at(over), at(overThat));
    EXPECT_NE(at(overThat), order.end());
}

TEST_F(DrawListTest, culling_by_layer_mask_frustum_draw_distance_and_shadow_casting) {
    auto box = Mesh::Box();
    auto mat = std::make_shared<Material>();
    Add(box, mat, {0, 0, 10});
    Add(box, mat, {0, 0, -10});                          // behind the camera
    Add(box, mat, {0, 0, 500});                          // past the draw distance
    Add(box, mat, {2, 0, 10}).gameObject().SetLayer(8);  // weapon layer
    Add(box, mat, {-2, 0, 10}).castShadows = false;
    Add(box, mat, {0, 2, 10}).gameObject().SetActive(false);
    // A long thin wall just behind the camera: its enclosing sphere reaches far into the view,
    // its box does not.
    Add(box, mat, {0, 0, -3}).transform().SetLocalScale({40, 3, 0.2f});
    struct Case {
        const char* what;
        uint32_t mask;
        float distance;
        bool shadows;
        uint32_t drawn;
    };
    for (const Case& c : {Case{"everything in view", ~0u, 1e9f, false, 4},
                          Case{"short draw distance", ~0u, 100, false, 3},
                          Case{"without the weapon layer", ~(1u << 8), 100, false, 2},
                          Case{"only the weapon layer", 1u << 8, 100, false, 1},
                          Case{"shadow casters", ~0u, 100, true, 2}}) {
        view.cullingMask = c.mask;
        view.drawDistance = c.distance;
        view.shadowCasters = c.shadows;
        DrawList list;
        list.Build(view);
        uint32_t n = 0;
        for (const DrawBatch& b : list.opaque) n += b.instanceCount;
        EXPECT_EQ(n, c.drawn) << c.what;
    }
}
}  // namespace
