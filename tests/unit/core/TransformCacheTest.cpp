// A transform keeps its world pose, scale and change stamp until something above it changes.
// Each case reads a grandchild's cached values, changes one link of the chain (or the chain
// itself), and expects the grandchild to report a new stamp and exactly what a chain given the
// same change, with no value read before it, reports.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"

namespace {
struct Chain {
    Transform* root;
    Transform* mid;
    Transform* leaf;
};

Chain Build(Scene& scene, const std::string& prefix) {
    GameObject& a = scene.CreateGameObject(prefix + "root");
    GameObject& b = scene.CreateGameObject(prefix + "mid", &a.transform());
    GameObject& c = scene.CreateGameObject(prefix + "leaf", &b.transform());
    a.transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    a.transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    b.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    b.transform().SetLocalRotation(Quat::Euler(0.0f, 30.0f, 0.0f));
    c.transform().SetLocalPosition({0.5f, 0.0f, 0.25f});
    c.transform().SetLocalScale({1.0f, 3.0f, 1.0f});
    return {&a.transform(), &b.transform(), &c.transform()};
}

class TransformCacheTest : public EngineFixture {};

TEST_F(TransformCacheTest, a_change_above_reaches_the_cached_world_values_below) {
    struct Case {
        const char* name;
        std::function<void(Chain&, Scene&)> change;
    };
    const Case cases[] = {
        {"root moved",
         [](Chain& c, Scene&) {
             c.root->SetLocalPosition({-4.0f, 0.0f, 7.0f});
         }},
        {"root scaled",
         [](Chain& c, Scene&) {
             c.root->SetLocalScale({0.5f, 1.0f, 4.0f});
         }},
        {"mid turned",
         [](Chain& c, Scene&) { c.mid->SetLocalRotation(Quat::Euler(10.0f, -70.0f, 5.0f)); }},
        // One cache refreshed between two changes while the others stay stale.
        {"mid scaled, stamp read, root moved",
         [](Chain& c, Scene&) {
             c.mid->SetLocalScale({3.0f, 1.0f, 1.0f});
             const uint64_t between = c.leaf->changeStamp();
             c.root->SetLocalPosition({0.0f, -1.0f, 0.0f});
             EXPECT_NE(c.leaf->changeStamp(), between);
         }},
        {"mid moved, scale read, root scaled",
         [](Chain& c, Scene&) {
             c.mid->SetLocalPosition({2.0f, 0.0f, 0.0f});
             (void)c.leaf->lossyScale();
             c.root->SetLocalScale({1.0f, 0.25f, 1.0f});
         }},
        {"mid moved to a new parent",
         [](Chain& c, Scene& scene) {
             GameObject& other = scene.CreateGameObject("other");
             other.transform().SetLocalScale({5.0f, 5.0f, 5.0f});
             c.mid->SetParent(&other.transform(), false);
         }},
    };
    for (const Case& k : cases) {
        Scene& scene = Load([](Scene&) {});
        Chain c = Build(scene, "a");
        // Fill every cache of the chain first.
        (void)c.leaf->position();
        (void)c.leaf->rotation();
        (void)c.leaf->lossyScale();
        const uint64_t before = c.leaf->changeStamp();
        k.change(c, scene);
        EXPECT_NE(c.leaf->changeStamp(), before) << k.name;

        // The same chain and change with no cache read before it.
        Chain fresh = Build(scene, "b");
        k.change(fresh, scene);
        EXPECT_EQ(c.leaf->position(), fresh.leaf->position()) << k.name;
        EXPECT_EQ(c.leaf->rotation(), fresh.leaf->rotation()) << k.name;
        EXPECT_EQ(c.leaf->lossyScale(), fresh.leaf->lossyScale()) << k.name;
        Engine::Get().Shutdown();
    }
}

TEST_F(TransformCacheTest, reading_a_child_leaves_its_stamp_alone_until_something_changes) {
    Scene& scene = Load([](Scene&) {});
    Chain c = Build(scene, "a");
    const uint64_t stamp = c.leaf->changeStamp();
    (void)c.leaf->position();
    (void)c.mid->lossyScale();
    EXPECT_EQ(c.leaf->changeStamp(), stamp);
    c.leaf->SetLocalPosition(c.leaf->localPosition());  // a write counts even when equal
    EXPECT_GT(c.leaf->changeStamp(), stamp);
    EXPECT_LT(c.mid->changeStamp(), c.leaf->changeStamp());
}
}  // namespace
