#pragma once
// Knows the game's scenes by name and build index and switches between them. A load asked for
// during a frame happens at the end of that frame; an asynchronous load builds the new scene
// between frames while the old one keeps running, then swaps at the end of that frame.
// Objects marked DontDestroyOnLoad live in a persistent scene that every search also covers.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"

class SceneManager {
  public:
    using Builder = std::function<void(Scene&)>;

    static SceneManager& Get();

    void Register(std::string name, int buildIndex, Builder builder);
    bool Has(const std::string& name) const;
    int BuildIndexOf(const std::string& name) const;  // -1 when unknown
    std::string NameOf(int buildIndex) const;         // empty when unknown

    // Returns false (and logs) for an unknown scene.
    bool LoadScene(const std::string& name);
    bool LoadScene(int buildIndex);
    void ReloadActive();
    AsyncOperationPtr LoadSceneAsync(const std::string& name);
    AsyncOperationPtr LoadSceneAsync(int buildIndex);

    Scene* active() const { return active_.get(); }
    Scene& Persistent() { return *persistent_; }
    bool loadPending() const { return pending_.has_value(); }

    // Engine hooks: a scene was made (before its builder runs) or is about to be dropped.
    std::function<void(Scene&)> onSceneCreated;
    std::function<void(Scene&)> onSceneUnloading;

    // Called by the engine between frames (builds an asynchronous load) and at the end of a frame
    // (swaps in a pending scene). Synchronous loads from outside a frame may call Switch directly.
    void BuildPendingAsync();
    void SwitchIfPending();

    // Every scene searched by the finds below: the active one, then the persistent one.
    std::vector<Scene*> loaded() const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Scene* s : loaded())
            if (T* t = s->FindObjectOfType<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Scene* s : loaded()) s->FindObjectsOfType<T>(out, includeInactive);
        return out;
    }
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;

    // Drops every scene and registration (tests run several games in one process).
    void Reset();

  private:
    SceneManager();
    struct Entry {
        std::string name;
        int buildIndex;
        Builder builder;
    };
    struct Pending {
        int entry;
        bool async;
        AsyncOperationPtr operation;
        std::unique_ptr<Scene> built;
    };
    const Entry* FindEntry(int index) const;
    int EntryOf(const std::string& name) const;
    int EntryOf(int buildIndex) const;
    std::unique_ptr<Scene> Build(const Entry& e);
    void Queue(int entry, bool async, AsyncOperationPtr op);

    std::vector<Entry> entries_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::optional<Pending> pending_;
};
