/*
 * Keeps a process-wide table of named factories and builds scene objects from it. The overload
 * without a scene picks one and passes on to the other, which looks up the factory, runs it and
 * places the result. The free Destroy functions hand the request to the object's own scene.
 */
#include "engine/core/Templates.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace {
std::map<std::string, Templates::Factory, std::less<>>& Registry() {
    // Built on first use, so registering during static initialisation works in any order.
    // std::less<> lets find take a string_view without making a string.
    static std::map<std::string, Templates::Factory, std::less<>> registry;
    return registry;
}
}  // namespace

void Templates::Register(std::string name, Factory factory) {
    // A name registered twice keeps the later factory.
    Registry()[std::move(name)] = std::move(factory);
}

bool Templates::Has(std::string_view name) {
    return Registry().find(name) != Registry().end();
}

void Templates::Clear() {
    Registry().clear();
}

GameObject* Templates::Instantiate(std::string_view name, const glm::vec3& position,
                                   const glm::quat& rotation, Transform* parent) {
    Scene* scene = parent ? &parent->gameObject().scene() : SceneManager::Get().active();
    if (!scene) {
        Log::Error("Instantiate '{}': no scene is loaded", name);
        return nullptr;
    }
    return Instantiate(*scene, name, position, rotation, parent);
}

GameObject* Templates::Instantiate(Scene& scene, std::string_view name, const glm::vec3& position,
                                   const glm::quat& rotation, Transform* parent) {
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        Log::Error("Instantiate: no template named '{}'", name);
        return nullptr;
    }
    scene.BeginBatch();
    GameObject& go = it->second(scene);
    // Parent first: the pose below is in world space and is converted through whatever parent is
    // set.
    if (parent) go.transform().SetParent(parent, false);
    go.transform().SetPositionAndRotation(position, rotation);
    scene.EndBatch();
    return &go;
}

void Destroy(GameObject& object, float delaySeconds) {
    object.scene().Destroy(object, delaySeconds);
}
void Destroy(Component& component) {
    component.scene().Destroy(component);
}
