/*
 * Owns a set of game objects and drives their components from Awake to OnDestroy. A component
 * enters through Register, wakes at once or when the batch closes, and gets update hooks only
 * after RunStart has called its Start; RefreshLive pairs OnEnable with OnDisable. Hooks can
 * create, move or destroy things while a list is being walked, so removals leave null slots or
 * wait in pending lists until FlushDestroyed frees the memory and compacts. components_ and hooks_
 * run in parallel, and the sceneIndex_ kept in an object or component must match its slot.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {
// Depth first, with a parent listed before its children. Callers work on this copy, so later
// changes to the hierarchy do not disturb their loops.
void CollectTree(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (Transform* child : go.transform().children()) CollectTree(child->gameObject(), out);
}
}  // namespace

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Runs while the members still exist, since OnDisable and OnDestroy may call back into the
    // scene.
    Unload();
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    // The reference outlives the move into objects_: growth of the vector moves the unique_ptr,
    // not the object itself.
    GameObject& go = *owned;
    go.sceneIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    if (parent) go.transform().SetParent(parent, false);
    return go;
}

void Scene::Register(Component& c) {
    c.sceneIndex_ = components_.size();
    components_.push_back(&c);
    hooks_.push_back(kAllHooks);
    // Queued for Start even if it is not live yet; RunStart drops it in that case and RefreshLive
    // queues it again later.
    pendingStart_.push_back(&c);
    c.startQueued_ = true;
    if (batchDepth_ > 0) {
        pendingAwake_.push_back(&c);
    } else if (c.gameObject_->activeInHierarchy()) {
        c.awakened_ = true;
        c.Awake();
        RefreshLive(c);
    }
}

void Scene::RefreshLive(Component& c) {
    // The one definition of live: awake, enabled, not destroyed, and active through the whole
    // parent chain. Call this after changing any of these inputs; it fires a hook only when the
    // result flips.
    bool should = c.awakened_ && c.enabled_ && !c.destroyed_ && c.gameObject_->activeInHierarchy();
    if (should == c.live_) return;
    // Stored before the hook runs, so a nested call from OnEnable or OnDisable sees the new state
    // and does not fire the same hook again.
    c.live_ = should;
    if (should) {
        if (!c.started_ && !c.startQueued_) {
            pendingStart_.push_back(&c);
            c.startQueued_ = true;
        }
        c.OnEnable();
    } else {
        c.OnDisable();
    }
}

void Scene::EndBatch() {
    // Batches nest: at depth 2 the first call only lowers it to 1, and the second reaches 0 and
    // wakes the components. A call with no open batch does nothing.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    std::vector<Component*> waking;
    // Taken out first because Awake may add components. The depth is 0 by now, so Register wakes
    // those directly.
    waking.swap(pendingAwake_);
    for (Component* c : waking) {
        if (c->destroyed_ || c->gameObject_->scene_ != this) continue;
        // A component on an inactive object stays asleep here; ActivateTree wakes it when the
        // object is activated.
        if (!c->gameObject_->activeInHierarchy()) continue;
        if (!c->awakened_) {
            c->awakened_ = true;
            c->Awake();
        }
        RefreshLive(*c);
    }
}

void Scene::ActivateTree(GameObject& root) {
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    std::vector<Component*> comps;
    for (GameObject* go : tree)
        if (go->activeInHierarchy())
            for (auto& c : go->components_) comps.push_back(c.get());
    // Two passes, so outside a batch the whole tree has had Awake before the first OnEnable.
    // Inside a batch the second pass leaves unawakened components alone, as they cannot be live
    // yet, and EndBatch finishes the job.
    for (Component* c : comps) {
        if (c->destroyed_ || c->awakened_) continue;
        if (batchDepth_ > 0) {
            pendingAwake_.push_back(c);
        } else {
            c->awakened_ = true;
            c->Awake();
        }
    }
    for (Component* c : comps) RefreshLive(*c);
}

void Scene::DeactivateTree(GameObject& root) {
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    for (GameObject* go : tree) {
        for (auto& c : go->components_) {
            RefreshLive(*c);
            scheduler_.Stop(c.get(), {});  // sequences end with deactivation; calls do not
        }
    }
}

void Scene::Destroy(GameObject& object, float delaySeconds) {
    if (unloading_ || object.destroyed_) return;
    if (delaySeconds > 0.0f) {
        // With Time::time at 10 and a delay of 2.5, the entry falls due at 12.5. The object is not
        // marked destroyed until then, so an earlier Destroy can still take it.
        delayedDestroy_.push_back({&object, Time::time + delaySeconds});
        return;
    }
    // Adopt may have moved the object since the caller, or a delayed entry, took hold of this
    // scene. Only the owning scene can free it.
    if (&object.scene() != this) {
        object.scene().Destroy(object);
        return;
    }
    std::vector<GameObject*> tree;
    CollectTree(object, tree);
    // The whole tree is marked now, so searches skip it and repeated calls return early, but the
    // memory stays valid until FlushDestroyed. Only the root is queued, because the flush collects
    // the tree again.
    for (GameObject* go : tree) go->destroyed_ = true;
    // A descendant already waiting goes with this tree; listed twice it would be freed twice.
    std::erase_if(pendingDestroy_, [&](GameObject* waiting) {
        return std::find(tree.begin(), tree.end(), waiting) != tree.end();
    });
    pendingDestroy_.push_back(&object);
}

void Scene::Destroy(Component& component) {
    if (unloading_ || component.destroyed_) return;
    component.destroyed_ = true;
    RefreshLive(component);  // OnDisable now, as the component is going
    pendingComponentDestroy_.push_back(&component);
}

void Scene::RunDelayedDestroys() {
    if (delayedDestroy_.empty()) return;
    // Due entries leave the list before being destroyed, so the loop that erases does not overlap
    // with the calls to Destroy.
    std::vector<Delayed> due;
    for (auto it = delayedDestroy_.begin(); it != delayedDestroy_.end();) {
        if (Time::time >= it->due) {
            due.push_back(*it);
            it = delayedDestroy_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Delayed& d : due)
        if (!d.object->destroyed_) Destroy(*d.object);
}

void Scene::DestroyNow(GameObject& go) {
    for (auto& c : go.components_) {
        Component& comp = *c;
        // A component that never woke gets no OnDestroy, just as it never got OnEnable.
        bool wasAwake = comp.awakened_;
        comp.destroyed_ = true;
        RefreshLive(comp);
        if (wasAwake) comp.OnDestroy();
        if (onComponentDestroyed) onComponentDestroyed(comp);
        scheduler_.Forget(&comp);
        // The slot is nulled, not erased, so the sceneIndex_ of other components stays right until
        // the list is compacted.
        components_[comp.sceneIndex_] = nullptr;
    }
}

void Scene::FlushDestroyed() {
    if (pendingDestroy_.empty() && pendingComponentDestroy_.empty()) return;
    std::vector<GameObject*> roots;
    std::vector<Component*> loose;
    // OnDestroy may ask for more destruction; keep going until nothing new is asked.
    std::vector<GameObject*> doomed;
    // This loop only runs hooks and collects; nothing is freed until it ends, so pointers held by
    // the hooks and by these lists remain usable throughout.
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        std::vector<GameObject*> batchRoots;
        batchRoots.swap(pendingDestroy_);
        std::vector<Component*> batchLoose;
        batchLoose.swap(pendingComponentDestroy_);
        for (Component* c : batchLoose) {
            if (c->gameObject_->destroyed_) continue;  // goes with its object
            if (c->awakened_) c->OnDestroy();
            if (onComponentDestroyed) onComponentDestroyed(*c);
            scheduler_.Forget(c);
            components_[c->sceneIndex_] = nullptr;
            loose.push_back(c);
        }
        for (GameObject* root : batchRoots) {
            std::vector<GameObject*> tree;
            CollectTree(*root, tree);
            for (GameObject* go : tree) DestroyNow(*go);
            roots.push_back(root);
            doomed.insert(doomed.end(), tree.begin(), tree.end());
        }
    }
    auto gone = [](Component* c) { return c->destroyed_; };
    // These lists must be purged before anything is freed, since the tests read destroyed_ through
    // the stored pointers.
    std::erase_if(pendingStart_, gone);
    std::erase_if(pendingAwake_, gone);
    std::erase_if(delayedDestroy_, [](const Delayed& d) { return d.object->destroyed_; });
    for (Component* c : loose) {
        auto& list = c->gameObject_->components_;
        // Erasing the unique_ptr frees the component. It has to come before the objects are freed,
        // because the list belongs to the component's object.
        std::erase_if(list, [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    for (GameObject* root : roots) {
        if (root->transform().parent()) {
            auto& siblings = root->transform().parent()->children_;
            // A surviving parent would otherwise keep a pointer to a freed child. Only roots need
            // this, as deeper objects go together with their parents.
            std::erase(siblings, &root->transform());
            root->transform().parent_ = nullptr;
            root->transform().MarkSubtreeDirty();  // its world pose no longer has that parent
        }
    }
    for (GameObject* go : doomed) {
        size_t i = go->sceneIndex_;
        // Swap with the last and pop: removing A from [A, B, C] gives [C, B], with C renumbered to
        // 0. It avoids shifting the list but does not keep creation order.
        if (i != objects_.size() - 1) {
            std::swap(objects_[i], objects_.back());
            objects_[i]->sceneIndex_ = i;
        }
        objects_.pop_back();
    }
    // Compact the component list and renumber.
    size_t w = 0;
    // Works in place because w never passes r: [A, null, B] becomes [A, B], and B's sceneIndex_
    // drops from 2 to 1. The hook bits must move along with their component.
    for (size_t r = 0; r < components_.size(); ++r) {
        if (!components_[r]) continue;
        components_[r]->sceneIndex_ = w;
        hooks_[w] = hooks_[r];
        components_[w++] = components_[r];
    }
    components_.resize(w);
    hooks_.resize(w);
}

void Scene::RunStart() {
    if (pendingStart_.empty()) return;
    // Start may create components that also need Start; they are appended and handled here.
    // One not live yet leaves the list: going live lists it again (RefreshLive), so inactive
    // objects are not rescanned every frame.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        // A component adopted by another scene was queued there if it still needs Start, so this
        // entry is simply passed over.
        if (c->destroyed_ || c->gameObject_->scene_ != this) continue;
        if (!c->live_) {
            c->startQueued_ = false;
            continue;
        }
        if (c->started_) continue;
        // Set before the call, so a nested change of state inside Start does not queue the
        // component again.
        c->started_ = true;
        c->Start();
    }
    pendingStart_.clear();
}

// Components added by a hook wait for the next pass (the count is taken first).
void Scene::RunHook(unsigned hook) {
    const size_t n = components_.size();
    // Walks by index because a hook may add components and make the vector reallocate.
    for (size_t i = 0; i < n; ++i) {
        if (!(hooks_[i] & hook)) continue;
        Component* c = components_[i];
        if (!c) continue;
        if (!(c->wants_ & hook)) {
            hooks_[i] &= static_cast<uint8_t>(~hook);
            continue;
        }
        // A component created after this frame's RunStart is live but not started, so it gets no
        // update until Start has run.
        if (!c->live_ || !c->started_) continue;
        if (hook == Component::kWantsFixed) {
            c->FixedUpdate();
        } else if (hook == Component::kWantsUpdate) {
            c->Update();
        } else {
            c->LateUpdate();
        }
    }
}

void Scene::RunFixedUpdate() {
    RunHook(Component::kWantsFixed);
}

void Scene::RunUpdate() {
    RunHook(Component::kWantsUpdate);
}

void Scene::RunLateUpdate() {
    RunHook(Component::kWantsLate);
}

// A linear scan that returns the first match. Removal reorders objects_, so with duplicate names
// the result need not be the oldest object.
GameObject* Scene::Find(std::string_view name) const {
    for (const auto& go : objects_)
        if (!go->destroyed_ && go->name() == name && go->activeInHierarchy()) return go.get();
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& go : objects_)
        if (!go->destroyed_ && go->tag() == tag && go->activeInHierarchy()) return go.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& go : objects_)
        if (!go->destroyed_ && go->tag() == tag && go->activeInHierarchy()) out.push_back(go.get());
    return out;
}

// Inactive roots are included, unlike in the searches above.
std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& go : objects_)
        if (!go->transform().parent() && !go->destroyed_) out.push_back(go.get());
    return out;
}

void Scene::Unload() {
    if (unloading_) return;
    // Never reset, so an unloaded scene cannot be used again. It also makes Destroy calls from the
    // hooks below do nothing, as everything is going anyway.
    unloading_ = true;
    for (Component* c : components_) {
        if (!c) continue;
        bool wasAwake = c->awakened_;
        c->destroyed_ = true;
        RefreshLive(*c);
        if (wasAwake) c->OnDestroy();
        if (onComponentDestroyed) onComponentDestroyed(*c);
    }
    components_.clear();
    hooks_.clear();
    pendingStart_.clear();
    pendingAwake_.clear();
    pendingDestroy_.clear();
    pendingComponentDestroy_.clear();
    delayedDestroy_.clear();
    // The scheduler and the raw pointer lists are emptied before the objects they may refer to are
    // freed. The scene keeps its hold on the services until after that.
    scheduler_ = Scheduler();
    objects_.clear();
    services_.clear();
}

void Scene::Adopt(GameObject& root) {
    Scene& from = root.scene();
    if (&from == this) return;
    // The old parent stays behind, so the link is cut before ownership moves; otherwise its child
    // list would reach into another scene.
    if (root.transform().parent()) root.transform().SetParent(nullptr, true);
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    for (GameObject* go : tree) {
        size_t i = go->sceneIndex_;
        std::unique_ptr<GameObject> owned = std::move(from.objects_[i]);
        // Same swap and pop as in FlushDestroyed, so the object that fills the gap must be
        // renumbered.
        if (i != from.objects_.size() - 1) {
            from.objects_[i] = std::move(from.objects_.back());
            from.objects_[i]->sceneIndex_ = i;
        }
        from.objects_.pop_back();
        go->scene_ = this;
        go->sceneIndex_ = objects_.size();
        objects_.push_back(std::move(owned));
        for (auto& c : go->components_) {
            from.components_[c->sceneIndex_] = nullptr;
            // The old scene may be walking its pending lists right now (Start calling
            // DontDestroyOnLoad); it drops entries that no longer belong to it as it meets them.
            c->sceneIndex_ = components_.size();
            components_.push_back(c.get());
            // All bits are set again, as for a new component; RunHook clears the unwanted ones
            // when it meets them.
            hooks_.push_back(kAllHooks);
            if (!c->started_) {
                pendingStart_.push_back(c.get());
                c->startQueued_ = true;
            }
        }
    }
    // The old list keeps nulls in the moved slots; every phase skips them.
}
