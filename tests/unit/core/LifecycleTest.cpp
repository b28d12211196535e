/*
 * Records the callbacks that components receive and checks their order while scenes are built,
 * objects are switched on and off, and objects are destroyed. The components append to one shared
 * event list, which outlives them and can still be read after they are gone. Most tests build a
 * scene through Load, step whole frames and then compare the list. The last tests cover templates,
 * searches and messages sent up the parent chain.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Maths.h"
#include "engine/core/Templates.h"

namespace {
std::vector<std::string> gEvents;

// Logs each callback as "id.Name". Update is logged only the first time, which keeps the list
// short enough to compare whole; later calls show only in the counter.
class Counting : public Component {
  public:
    explicit Counting(std::string id) : id_(std::move(id)) {}
    void Awake() override { gEvents.push_back(id_ + ".Awake"); }
    void OnEnable() override { gEvents.push_back(id_ + ".OnEnable"); }
    void Start() override { gEvents.push_back(id_ + ".Start"); }
    void Update() override {
        // The counter rises before the hook runs, so a hook that sees updates == 1 is in the
        // component's first Update.
        ++updates;
        if (updates == 1) gEvents.push_back(id_ + ".Update");
        if (onUpdate) onUpdate();
    }
    void OnDisable() override { gEvents.push_back(id_ + ".OnDisable"); }
    void OnDestroy() override { gEvents.push_back(id_ + ".OnDestroy"); }
    int updates = 0;
    std::function<void()> onUpdate;

  private:
    std::string id_;
};

// Gives the position of the first match. An event that never came gets SIZE_MAX and so sorts after
// all that did.
size_t IndexOf(const std::string& e) {
    for (size_t i = 0; i < gEvents.size(); ++i)
        if (gEvents[i] == e) return i;
    return SIZE_MAX;
}

class LifecycleTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Shutting down the previous test's engine may have added events of its own.
        gEvents.clear();
    }
};

TEST_F(LifecycleTest, scene_build_wakes_everything_before_any_start_and_start_before_update) {
    Load([](Scene& s) {
        s.CreateGameObject("a").AddComponent<Counting>("a");
        s.CreateGameObject("b").AddComponent<Counting>("b");
    });
    // Both awake at the end of the build, before the first frame.
    EXPECT_EQ(gEvents,
              (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    Frames(1);
    // The last object's OnEnable comes before the first object's Start, so waking is finished for
    // the whole scene before anything starts.
    EXPECT_LT(IndexOf("b.OnEnable"), IndexOf("a.Start"));
    EXPECT_LT(IndexOf("a.Start"), IndexOf("a.Update"));
    EXPECT_LT(IndexOf("b.Start"), IndexOf("b.Update"));
}

TEST_F(LifecycleTest, object_created_inactive_wakes_on_first_activation_only) {
    GameObject* hidden = nullptr;
    Load([&](Scene& s) {
        hidden = &s.CreateGameObject("hidden");
        hidden->SetActive(false);
        hidden->AddComponent<Counting>("h");
    });
    Frames(3);
    EXPECT_TRUE(gEvents.empty());
    hidden->SetActive(true);
    // No frame has run since SetActive, so waking happens inside that call, whereas Start waits
    // for the next frame.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"h.Awake", "h.OnEnable"}));
    Frames(1);
    hidden->SetActive(false);
    hidden->SetActive(true);
    // Switching off and on again repeats OnEnable but not Awake.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"h.Awake", "h.OnEnable", "h.Start", "h.Update",
                                                 "h.OnDisable", "h.OnEnable"}));
}

TEST_F(LifecycleTest, child_of_inactive_parent_waits_and_disabled_component_gets_awake_only) {
    GameObject* parent = nullptr;
    Counting* off = nullptr;
    Load([&](Scene& s) {
        parent = &s.CreateGameObject("parent");
        parent->SetActive(false);
        // The child is active itself; only its parent keeps it asleep.
        GameObject& child = s.CreateGameObject("child", &parent->transform());
        child.AddComponent<Counting>("c");
        off = &s.CreateGameObject("off").AddComponent<Counting>("off");
        // Here the object is active and just the component is off, so it gets Awake but no
        // OnEnable, Start or Update.
        off->SetEnabled(false);
    });
    Frames(1);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"off.Awake"}));
    parent->SetActive(true);
    Frames(1);
    // "off.Awake" holds index 0, so the child's Awake is the very next event once its parent is
    // activated.
    EXPECT_EQ(IndexOf("c.Awake"), 1u);
    EXPECT_NE(IndexOf("c.Update"), SIZE_MAX);
    EXPECT_EQ(off->updates, 0);
}

TEST_F(LifecycleTest, destroy_during_update_is_deferred_to_end_of_frame) {
    Counting* victim = nullptr;
    Counting* killer = nullptr;
    Load([&](Scene& s) {
        killer = &s.CreateGameObject("killer").AddComponent<Counting>("k");
        victim = &s.CreateGameObject("victim").AddComponent<Counting>("v");
        s.CreateGameObject("victim child", &victim->transform()).AddComponent<Counting>("vc");
    });
    Scene& scene = *SceneManager::Get().active();
    killer->onUpdate = [&] {
        // The hook acts only in the second frame. Later frames must not touch victim, which no
        // longer points to a living component.
        if (killer->updates == 2) {
            Destroy(victim->gameObject());
            Destroy(victim->gameObject());  // a second request changes nothing
            // Find no longer returns the object although it is removed only at the end of the
            // frame.
            EXPECT_EQ(scene.Find("victim"), nullptr);
        }
    };
    Frames(1);
    EXPECT_EQ(scene.objectCount(), 3u);
    Frames(1);
    // Of three objects only the killer is left, since the victim takes its child with it.
    EXPECT_EQ(scene.objectCount(), 1u);
    EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "v.OnDestroy"), 1);
    EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "vc.OnDestroy"), 1);
    EXPECT_LT(IndexOf("v.OnDisable"), IndexOf("v.OnDestroy"));
    Frames(2);
    // One, one and two frames make 4 updates, so the killer itself was not disturbed.
    EXPECT_EQ(killer->updates, 4);
}

TEST_F(LifecycleTest, components_added_during_update_start_next_frame_and_delayed_destroy_waits) {
    Counting* host = nullptr;
    Load([&](Scene& s) { host = &s.CreateGameObject("host").AddComponent<Counting>("host"); });
    Counting* spawned = nullptr;
    host->onUpdate = [&] {
        if (host->updates == 1) {
            GameObject& go = host->scene().CreateGameObject("spawned");
            spawned = &go.AddComponent<Counting>("s");
            Destroy(go, 0.1f);
        }
    };
    Frames(1);
    ASSERT_NE(spawned, nullptr);
    // The pointer is still good here, and the count of 0 shows that a component added during a
    // frame is not updated in that same frame.
    EXPECT_EQ(spawned->updates, 0);
    Frames(1);
    EXPECT_EQ(spawned->updates, 1);
    // With the frame before, six frames have followed the request, 0.12 s in all. The object is
    // now looked up by name because the spawned pointer is no longer valid.
    Frames(5);  // 0.1 s of game time has passed
    EXPECT_EQ(SceneManager::Get().active()->Find("spawned"), nullptr);
    EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "s.OnDestroy"), 1);
}

TEST_F(LifecycleTest, templates_build_whole_before_waking_and_finds_cover_inactive_on_request) {
    Templates::Register("pair", [](Scene& s) -> GameObject& {
        GameObject& root = s.CreateGameObject("pair");
        root.SetTag("Enemy");
        root.AddComponent<Counting>("p1");
        GameObject& child = s.CreateGameObject("inner", &root.transform());
        child.AddComponent<Counting>("p2");
        // The child is switched off after its component is added. If components woke as they were
        // added, "p2" would show up among the events below.
        child.SetActive(false);
        return root;
    });
    Scene& s = Load([](Scene&) {});
    GameObject* made = Templates::Instantiate("pair", {1, 2, 3}, Quat::identity);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(gEvents, (std::vector<std::string>{"p1.Awake", "p1.OnEnable"}));
    EXPECT_EQ(s.FindWithTag("Enemy"), made);
    std::vector<Counting*> active, all;
    s.FindObjectsOfType(active);
    // The second argument includes inactive objects, which adds the component on "inner".
    s.FindObjectsOfType(all, true);
    EXPECT_EQ(active.size(), 1u);
    EXPECT_EQ(all.size(), 2u);
    // The search starts with the object itself, so its own component is found first.
    EXPECT_EQ(made->GetComponentInChildren<Counting>(), made->GetComponent<Counting>());
    EXPECT_EQ(made->GetComponentsInChildren<Counting>(true).size(), 2u);
    EXPECT_EQ(Templates::Instantiate("missing", {}, Quat::identity), nullptr);
    // Templates are registered outside the scene, so they are cleared here to keep "pair" out of
    // other tests.
    Templates::Clear();
}

class Receiver : public Component {
  public:
    void Awake() override {
        // The handler exists only once Awake has run. The payload must be exactly an int, because
        // any_cast throws on another type.
        Receive("PickUpItem", [this](const MessageArg& a) { got += std::any_cast<int>(a); });
    }
    int got = 0;
};

TEST_F(LifecycleTest, send_message_upwards_reaches_object_and_parents_only) {
    Receiver *top = nullptr, *mid = nullptr, *leaf = nullptr;
    GameObject* leafObject = nullptr;
    // The chain is a > b > c > d. The message is sent from c, which has no receiver of its own,
    // and d sits below it.
    Load([&](Scene& s) {
        GameObject& a = s.CreateGameObject("a");
        top = &a.AddComponent<Receiver>();
        GameObject& b = s.CreateGameObject("b", &a.transform());
        mid = &b.AddComponent<Receiver>();
        leafObject = &s.CreateGameObject("c", &b.transform());
        GameObject& d = s.CreateGameObject("d", &leafObject->transform());
        leaf = &d.AddComponent<Receiver>();
    });
    EXPECT_TRUE(leafObject->SendMessageUpwards("PickUpItem", 2));
    // The result tells whether any handler took the message.
    EXPECT_FALSE(leafObject->SendMessageUpwards("Unheard", 2));
    // The handler adds up what it gets, so a total of 2 also shows that the message arrived just
    // once.
    EXPECT_EQ(top->got, 2);
    EXPECT_EQ(mid->got, 2);
    EXPECT_EQ(leaf->got, 0);
}
}  // namespace
