/*
 * Drives scene changes through the engine fixture and checks what survives them. Load registers
 * one or two scene builders and enters the first; a test then asks SceneManager for a change and
 * steps frames, since the swap happens at the end of a frame. Checks made before that frame
 * therefore still see the old scene.
 */
#include "EngineFixture.h"

namespace {
int gBuilds = 0;

class Keeper : public Component {
  public:
    // The object is marked from Start, so the test runs a frame before it reloads; otherwise the
    // mark would not be there yet.
    void Start() override { gameObject().DontDestroyOnLoad(); }
    int value = 0;
};

// Runs again on reload, which is why a second keeper appears beside the kept one.
void BuildWithKeeper(Scene& s) {
    ++gBuilds;
    s.CreateGameObject("keeper").AddComponent<Keeper>();
    s.CreateGameObject("scenery");
}

class SceneManagerTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        gBuilds = 0;
    }
};

TEST_F(SceneManagerTest, reload_keeps_dont_destroy_on_load_objects_and_drops_the_rest) {
    Load(BuildWithKeeper);
    Frames(1);
    SceneManager& sm = SceneManager::Get();
    Keeper* keeper = sm.FindObjectOfType<Keeper>();
    ASSERT_NE(keeper, nullptr);
    // A freshly built Keeper holds 0, so 7 identifies the surviving instance.
    keeper->value = 7;
    sm.ReloadActive();
    Frames(1);
    EXPECT_EQ(gBuilds, 2);
    std::vector<Keeper*> keepers = sm.FindObjectsOfType<Keeper>();
    ASSERT_EQ(keepers.size(), 2u);  // the kept one and the reloaded scene's copy
    EXPECT_NE(std::find(keepers.begin(), keepers.end(), keeper), keepers.end());
    EXPECT_EQ(keeper->value, 7);
    EXPECT_NE(sm.Find("scenery"), nullptr);
}

TEST_F(SceneManagerTest, load_by_name_and_index_switches_at_end_of_frame) {
    Load([](Scene& s) { s.CreateGameObject("first"); },
         [](Scene& s) { s.CreateGameObject("second"); });
    SceneManager& sm = SceneManager::Get();
    EXPECT_TRUE(sm.LoadScene(1));
    EXPECT_EQ(sm.active()->name(), "Test");  // not until the frame ends
    Frames(1);
    EXPECT_EQ(sm.active()->name(), "Other");
    EXPECT_EQ(sm.Find("first"), nullptr);
    EXPECT_TRUE(sm.LoadScene("Test"));
    Frames(1);
    EXPECT_EQ(sm.active()->buildIndex(), 0);
    // Two scenes are registered, at indices 0 and 1, so an unknown name and index 9 are both
    // turned down by the return value.
    EXPECT_FALSE(sm.LoadScene("Nowhere"));
    EXPECT_FALSE(sm.LoadScene(9));
}

TEST_F(SceneManagerTest, async_load_keeps_old_scene_running_until_swap) {
    static int ticks = 0;
    struct Ticker : Component {
        void Update() override { ++ticks; }
    };
    // The counter is static because a local class cannot use the function's automatic variables.
    // It keeps its value between runs in one process, so it is cleared here.
    ticks = 0;
    Load([&](Scene& s) { s.CreateGameObject("tick").AddComponent<Ticker>(); },
         [](Scene& s) { s.CreateGameObject("second"); });
    Frames(1);
    SceneManager& sm = SceneManager::Get();
    AsyncOperationPtr op = sm.LoadSceneAsync("Other");
    EXPECT_FALSE(op->isDone());
    Frames(1);  // builds between frames, runs the old scene's frame, then swaps
    // One tick comes from the frame before the request and one from the frame that ends in the
    // swap.
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(sm.active()->name(), "Other");
}
}  // namespace
