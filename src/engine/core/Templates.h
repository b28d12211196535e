#pragma once
// Templates (prefabs) are factory functions registered by name. Instantiate builds a copy into a
// scene inside a batch, so the copy's components wake only once the whole copy exists.
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>

class Component;
class GameObject;
class Scene;
class Transform;

class Templates {
  public:
    using Factory = std::function<GameObject&(Scene&)>;
    static void Register(std::string name, Factory factory);
    static bool Has(std::string_view name);
    static void Clear();

    // Into the parent's scene, else the active scene. Unknown names log and give nullptr.
    static GameObject* Instantiate(std::string_view name, const glm::vec3& position,
                                   const glm::quat& rotation, Transform* parent = nullptr);
    static GameObject* Instantiate(Scene& scene, std::string_view name, const glm::vec3& position,
                                   const glm::quat& rotation, Transform* parent = nullptr);
};

// Destruction requests, deferred to the end of the frame (or delaySeconds of game time later).
void Destroy(GameObject& object, float delaySeconds = 0.0f);
void Destroy(Component& component);
