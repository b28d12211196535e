#pragma once
// A loaded scene: owns its objects, runs their phases, defers destruction to the end of the
// frame, and holds per-scene services that engine modules attach (physics world, navmesh ...).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"

class Scene {
  public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // Deferred: the object (and its children) goes at the end of this frame, or after delay
    // game seconds.
    void Destroy(GameObject& object, float delaySeconds = 0.0f);
    void Destroy(Component& component);

    // While a batch is open, new components wait for Awake/OnEnable until it closes, so a
    // template or a scene build is complete before any of its components wakes.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();

    GameObject* Find(std::string_view name) const;  // active objects only
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& c : components_)
            if (c && Visible(*c, includeInactive))
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <typename T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& c : components_)
            if (c && Visible(*c, includeInactive))
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    std::vector<GameObject*> rootObjects() const;
    size_t objectCount() const { return objects_.size(); }

    template <typename T>
    T* GetService() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <typename T>
    T& AddService(std::shared_ptr<T> service) {
        T& ref = *service;
        services_[std::type_index(typeid(T))] = std::move(service);
        return ref;
    }

    Scheduler& scheduler() { return scheduler_; }

    // Frame phases, called by the engine in frame order.
    void RunStart();
    void RunFixedUpdate();
    void RunUpdate();
    void RunScheduled() { scheduler_.Run(); }
    void RunLateUpdate();
    void RunDelayedDestroys();
    void FlushDestroyed();

    // Every component still alive gets OnDisable and OnDestroy; objects are freed.
    void Unload();

    // Moves a root object's tree into this scene (DontDestroyOnLoad).
    void Adopt(GameObject& root);

    // Engine hooks: called for every component as it is destroyed (physics unregisters).
    std::function<void(Component&)> onComponentDestroyed;

  private:
    friend class GameObject;
    friend class Component;
    void Register(Component& c);
    void RefreshLive(Component& c);
    void ActivateTree(GameObject& go);
    void DeactivateTree(GameObject& go);
    bool Visible(const Component& c, bool includeInactive) const {
        return !c.destroyed_ && (includeInactive || c.gameObject_->activeInHierarchy());
    }
    void DestroyNow(GameObject& go);

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // may hold nulls until FlushDestroyed
    // Beside each slot of components_: the update hooks (Component::kWants* bits) its component
    // may still want. A bit goes once the component is seen without it (they are only ever
    // cleared), so the update passes skip such slots without reading the component itself.
    std::vector<uint8_t> hooks_;
    static constexpr uint8_t kAllHooks =
        Component::kWantsFixed | Component::kWantsUpdate | Component::kWantsLate;
    void RunHook(unsigned hook);
    std::vector<Component*> pendingAwake_;  // added inside a batch
    std::vector<Component*> pendingStart_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    struct Delayed {
        GameObject* object;
        double due;
    };
    std::vector<Delayed> delayedDestroy_;
    int batchDepth_ = 0;
    bool unloading_ = false;
    Scheduler scheduler_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
};
