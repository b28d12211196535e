/*
 * Turns load requests into a scene switch that happens later. A request only fills the single
 * pending_ slot; BuildPendingAsync may build its scene early, and SwitchIfPending unloads the
 * active scene, installs the new one and closes its batch so the components wake. Searches go
 * through loaded(), which puts the active scene before the persistent one.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

SceneManager& SceneManager::Get() {
    static SceneManager instance;
    return instance;
}

// No batch is opened on the persistent scene, so components added to active objects there wake at
// once.
SceneManager::SceneManager() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}

void SceneManager::Register(std::string name, int buildIndex, Builder builder) {
    entries_.push_back({std::move(name), buildIndex, std::move(builder)});
}

// The first registration wins when a name is repeated, because Register does not check for
// duplicates.
int SceneManager::EntryOf(const std::string& name) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name) return static_cast<int>(i);
    return -1;
}

int SceneManager::EntryOf(int buildIndex) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].buildIndex == buildIndex) return static_cast<int>(i);
    return -1;
}

bool SceneManager::Has(const std::string& name) const {
    return EntryOf(name) >= 0;
}

int SceneManager::BuildIndexOf(const std::string& name) const {
    int e = EntryOf(name);
    return e < 0 ? -1 : entries_[e].buildIndex;
}

std::string SceneManager::NameOf(int buildIndex) const {
    int e = EntryOf(buildIndex);
    return e < 0 ? std::string() : entries_[e].name;
}

void SceneManager::Queue(int entry, bool async, AsyncOperationPtr op) {
    if (pending_ && pending_->operation && pending_->operation != op) {
        // A newer request replaces an older one; the older operation still completes.
        pending_->operation->Complete();
    }
    // Stores an index into entries_, which stays valid because entries are only appended until
    // Reset, and Reset drops the request first. Assigning also frees a scene already built for the
    // replaced request.
    pending_ = Pending{entry, async, std::move(op), nullptr};
}

bool SceneManager::LoadScene(const std::string& name) {
    int e = EntryOf(name);
    if (e < 0) {
        Log::Error("SceneManager: no scene named '{}'", name);
        return false;
    }
    Queue(e, false, nullptr);
    return true;
}

bool SceneManager::LoadScene(int buildIndex) {
    int e = EntryOf(buildIndex);
    if (e < 0) {
        Log::Error("SceneManager: no scene with build index {}", buildIndex);
        return false;
    }
    Queue(e, false, nullptr);
    return true;
}

void SceneManager::ReloadActive() {
    if (!active_) return;
    // Looks the scene up again by name, and quietly does nothing if that name is not registered.
    if (int e = EntryOf(active_->name()); e >= 0) Queue(e, false, nullptr);
}

AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    int e = EntryOf(name);
    if (e < 0) {
        Log::Error("SceneManager: no scene named '{}'", name);
        // An unknown scene yields an operation that is already complete, so code waiting on it
        // does not wait forever.
        op->Complete();
        return op;
    }
    Queue(e, true, op);
    return op;
}

AsyncOperationPtr SceneManager::LoadSceneAsync(int buildIndex) {
    std::string name = NameOf(buildIndex);
    if (name.empty()) {
        Log::Error("SceneManager: no scene with build index {}", buildIndex);
        auto op = std::make_shared<AsyncOperation>();
        op->Complete();
        return op;
    }
    return LoadSceneAsync(name);
}

std::unique_ptr<Scene> SceneManager::Build(const Entry& e) {
    auto scene = std::make_unique<Scene>(e.name, e.buildIndex);
    // Runs before the builder so that services attached by this hook are there while objects are
    // being created.
    if (onSceneCreated) onSceneCreated(*scene);
    scene->BeginBatch();  // closed when the scene becomes active, so Awake sees it whole
    if (e.builder) e.builder(*scene);
    return scene;
}

void SceneManager::BuildPendingAsync() {
    // The check on built makes repeated calls harmless: the builder runs once for a request.
    if (!pending_ || !pending_->async || pending_->built) return;
    pending_->built = Build(entries_[pending_->entry]);
    // Stops at 0.9 because the scene is built but not yet active; Complete follows in
    // SwitchIfPending.
    if (pending_->operation) pending_->operation->SetProgress(0.9f);
}

void SceneManager::SwitchIfPending() {
    if (!pending_) return;
    // The request is moved out first, so a load asked for by a hook during the switch fills an
    // empty slot and waits for the next call.
    Pending p = std::move(*pending_);
    pending_.reset();
    if (active_) {
        if (onSceneUnloading) onSceneUnloading(*active_);
        active_->Unload();
        active_.reset();
    }
    // A synchronous load is built only now, after the old scene is gone. An asynchronous one was
    // built beside it, unless BuildPendingAsync had no chance to run, in which case it is built
    // here too.
    std::unique_ptr<Scene> next = p.built ? std::move(p.built) : Build(entries_[p.entry]);
    active_ = std::move(next);
    Time::timeSinceLevelLoad = 0.0;
    // Comes after active_ and the level timer are set, so Awake and OnEnable already see the new
    // scene as active and a time of zero.
    active_->EndBatch();
    if (p.operation) p.operation->Complete();
}

std::vector<Scene*> SceneManager::loaded() const {
    std::vector<Scene*> out;
    if (active_) out.push_back(active_.get());
    out.push_back(persistent_.get());
    return out;
}

// When both scenes hold a match, the one in the active scene is returned.
GameObject* SceneManager::Find(std::string_view name) const {
    for (Scene* s : loaded())
        if (GameObject* go = s->Find(name)) return go;
    return nullptr;
}

GameObject* SceneManager::FindWithTag(std::string_view tag) const {
    for (Scene* s : loaded())
        if (GameObject* go = s->FindWithTag(tag)) return go;
    return nullptr;
}

std::vector<GameObject*> SceneManager::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (Scene* s : loaded()) {
        auto part = s->FindGameObjectsWithTag(tag);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

void SceneManager::Reset() {
    // Its batch was never closed, so components still waiting for Awake are dropped without
    // OnDestroy.
    if (pending_ && pending_->built) pending_->built->Unload();
    pending_.reset();
    if (active_) {
        if (onSceneUnloading) onSceneUnloading(*active_);
        active_->Unload();
    }
    active_.reset();
    persistent_->Unload();
    // Replaced because an unloaded scene stays unusable, and Persistent() needs one to exist at
    // all times.
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    entries_.clear();
    // Cleared last, so onSceneUnloading could still run for the active scene above.
    onSceneCreated = nullptr;
    onSceneUnloading = nullptr;
}
