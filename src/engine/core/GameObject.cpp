/*
 * Implements a scene object's active state, component attachment and message passing. Whether an
 * object is active depends on its own flag and those of its parents, so changes of flag or parent
 * are passed to the Scene, which acts on the components. Messages go to one object, up its parents
 * or down its children, and each route ends in SendMessage.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("GameObject '{}': layer {} is outside 0-31; kept {}", name_, layer, layer_);
        return;
    }
    layer_ = layer;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    // Compares the effective state before and after: under an inactive parent the flag changes but
    // the scene is not told, since nothing became active or inactive.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    bool now = activeInHierarchy();
    if (was == now) return;
    if (now) {
        scene_->ActivateTree(*this);
    } else {
        scene_->DeactivateTree(*this);
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The owner must be set before Register, which hands the component to the scene.
    c.gameObject_ = this;
    Component::attached_.fetch_add(1, std::memory_order_relaxed);
    components_.push_back(std::move(component));
    scene_->Register(c);
}

void GameObject::OnParentChanged() {
    // A new parent may change whether this tree is active.
    for (auto& c : components_) scene_->RefreshLive(*c);
    for (Transform* child : transform_.children()) child->gameObject().OnParentChanged();
}

bool GameObject::SendMessage(std::string_view messageName, const MessageArg& arg) {
    if (!activeInHierarchy() || destroyed_) return false;
    bool handled = false;
    // Receivers may add components; walk by index over the count at entry.
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        // Fetched by index each time, because an added component can reallocate the vector and
        // invalidate iterators.
        Component* c = components_[i].get();
        if (!c->destroyed_ && c->HandleMessage(messageName, arg)) handled = true;
    }
    return handled;
}

bool GameObject::SendMessageUpwards(std::string_view messageName, const MessageArg& arg) {
    bool handled = false;
    // Goes on to the root even after a receiver has handled the message; an inactive object is
    // skipped without ending the walk.
    for (Transform* t = &transform_; t; t = t->parent())
        handled |= t->gameObject().SendMessage(messageName, arg);
    return handled;
}

bool GameObject::BroadcastMessage(std::string_view messageName, const MessageArg& arg) {
    bool handled = SendMessage(messageName, arg);
    // Iterates over a copy, so a receiver that changes the child list does not disturb the loop.
    std::vector<Transform*> children = transform_.children();
    for (Transform* child : children)
        handled |= child->gameObject().BroadcastMessage(messageName, arg);
    return handled;
}

void GameObject::DontDestroyOnLoad() {
    GameObject& root = transform_.root()->gameObject();
    SceneManager::Get().Persistent().Adopt(root);
}
