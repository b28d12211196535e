#pragma once
// One pooled bullet mark: the mark object (a renderer's decal quad) inside its container. The
// mark stays fully visible for markDuration seconds and then fades out over one second; at
// startTime + markDuration the container goes back under the pool, inactive. With the default
// a mark is made, fully visible for 10 s, faded by 11 s and back in the pool at 20 s.
// While fully visible it draws with its picture's shared material, so hundreds of marks batch;
// it takes a copy of its own only to fade.
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/combat/common/PooledMark.h"

class FadeOutDecals;
class Material;
class GameObject;
class MeshRenderer;
class Transform;

// The containers of one pool; shared by the pool and its marks, so a mark destroyed with the
// object it hangs on leaves the pool and a pool gone first is noticed.
using MarkPool = std::vector<FadeOutDecals*>;

class FadeOutDecals : public Component, public PooledMark {
  public:
    int markDuration = 10;   // game seconds fully visible, then the fade begins
    float startTime = 0.0f;  // game time the fade begins
    MeshRenderer* RendererComponent = nullptr;
    glm::vec4 tempColor{1.0f};        // the colour being faded ("_Color")
    GameObject* parentObj = nullptr;  // the container the mark hangs in
    Transform* parentObjTransform = nullptr;
    Transform* myTransform = nullptr;
    Transform* poolTransform = nullptr;  // where returned containers wait
    std::shared_ptr<Material> look;      // the picture's shared material, set before each use
    std::weak_ptr<MarkPool> pool;        // the pool this mark belongs to

    // Full opacity, and the clock started: called for every mark handed out.
    void InitializeDecal();
    // Back under the pool transform, container and mark inactive.
    void ReturnToPool() override;
    // Whether the mark is out on a surface now.
    bool live() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};
