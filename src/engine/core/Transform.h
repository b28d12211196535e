#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and the hierarchy.
// The world is Y-up with +Z forward and +X right; angles in degrees at the API, as the game uses.
#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : gameObject_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return gameObject_; }

    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& r);
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& r);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& r);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

    void Translate(const glm::vec3& delta, bool worldSpace = false);
    // Rotates by Euler degrees, about local axes unless worldSpace.
    void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world pose; otherwise the local values are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t index) const;
    Transform* Find(std::string_view childName) const;  // direct child by name, or "a/b" path
    Transform* root();
    bool IsChildOf(const Transform& other) const;

    // Bumped on every change to this transform or an ancestor; lets physics see teleports.
    // (The newest of this transform's own stamp and its ancestors', kept until a change above
    // marks it stale, like the world pose: physics reads it for every limb every step.)
    uint64_t changeStamp() const {
        if (stampDirty_) {
            stamp_ = parent_ ? std::max(changeStamp_, parent_->changeStamp()) : changeStamp_;
            stampDirty_ = false;
        }
        return stamp_;
    }

  private:
    friend class Scene;
    void MarkDirty();
    // The cached world matrix, rotation, scale and stamp of this subtree are out of date. A
    // transform whose caches are all marked has a subtree marked already, which ends the walk.
    void MarkSubtreeDirty();

    GameObject& gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    // Stamps and flags together, right after the world rotation: a moved body's sync writes
    // and reads them together (placed after the scale they cost the step about 1 %).
    uint64_t changeStamp_ = 1;    // this transform's own last change
    mutable uint64_t stamp_ = 1;  // changeStamp
    mutable bool dirty_ = true;
    mutable bool rotationDirty_ = true;
    mutable bool scaleDirty_ = true;
    mutable bool stampDirty_ = true;
    mutable glm::vec3 worldScale_{1.0f};  // lossyScale
};
