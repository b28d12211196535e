/*
 * Keeps each object's local pose and works out its world pose on demand. Setters write local
 * values, then mark the world caches of the whole subtree stale; getters refresh a stale cache by
 * asking the parent for the same value, recursively up to the root. World-space setters convert
 * into the parent's space first. Position and rotation setters refuse values that are not finite,
 * so the caches are not poisoned from there.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"

namespace {
// One counter for all transforms, so a later change anywhere has a higher stamp than those before
// it. That is why changeStamp can take the maximum along the ancestors and still notice a change
// in any of them.
uint64_t gStamp = 1;
uint64_t gRefusals = 0;
// One faulty caller a frame would flood the log: the first 20 refusals, then one in 1000.
constexpr uint64_t kRefusalsInFull = 20;
constexpr uint64_t kRefusalsSampled = 1000;

bool Finite(const glm::quat& r) {
    return std::isfinite(r.w) && std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z);
}

void Refused(const GameObject& object, const char* what) {
    ++gRefusals;
    // Refusals 1 to 20 are logged, 21 to 999 only counted, then 1000, 2000 and so on are logged.
    if (gRefusals > kRefusalsInFull && gRefusals % kRefusalsSampled != 0) return;
    Log::Error(
        "{}: a {} that is not finite refused; the object stays where it was ({} refusals "
        "so far)",
        object.name(), what, gRefusals);
}
}  // namespace

void Transform::MarkDirty() {
    // The stamp rises even when the caches are already stale, so two changes without a read
    // between them still count as two. This is why there is no early return here as in
    // MarkSubtreeDirty.
    changeStamp_ = ++gStamp;
    dirty_ = true;
    rotationDirty_ = true;
    scaleDirty_ = true;
    stampDirty_ = true;
    for (Transform* child : children_) child->MarkSubtreeDirty();
}

// Each cache is brought up to date only together with the same cache of every ancestor, so a
// marked cache has it marked in the whole subtree below.
void Transform::MarkSubtreeDirty() {
    // All four flags must be set to stop here. After a read of position() alone, dirty_ is clear
    // while the others may still be set, and a child may hold a fresh matrix that has to be marked
    // again.
    if (dirty_ && rotationDirty_ && scaleDirty_ && stampDirty_) return;
    dirty_ = true;
    rotationDirty_ = true;
    scaleDirty_ = true;
    stampDirty_ = true;
    for (Transform* child : children_) child->MarkSubtreeDirty();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    // A NaN or infinite position would spread to every child, collider and camera for good.
    if (!Vec3::IsFinite(p)) return Refused(gameObject_, "position");
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& r) {
    if (!Finite(r)) return Refused(gameObject_, "rotation");
    // Normalised on every write, so rounding errors from repeated turns do not build up into a
    // scaling rotation.
    localRotation_ = glm::normalize(r);
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkDirty();
}

glm::vec3 Transform::localEulerAngles() const {
    return Quat::ToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
    SetLocalRotation(Quat::Euler(d));
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                          glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
        // A point is scaled first, then rotated, then moved, and only then taken through the
        // parent.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    // Inverted anew on each call, so callers with many points should keep the result. Under a
    // parent scaled to zero the inverse is not finite, and the position setters then refuse what
    // comes out of it.
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorldMatrix()[3]);
}

glm::quat Transform::rotation() const {
    if (rotationDirty_) {
        worldRotation_ =
            parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
        rotationDirty_ = false;
    }
    return worldRotation_;
}

glm::vec3 Transform::lossyScale() const {
    if (scaleDirty_) {
        // Multiplied axis by axis: 2 on the parent's x and 3 here give 6. Rotations between the
        // levels are ignored, so under a turned, unevenly scaled parent this is only an
        // approximation.
        worldScale_ = parent_ ? parent_->lossyScale() * localScale_ : localScale_;
        scaleDirty_ = false;
    }
    return worldScale_;
}

void Transform::SetPosition(const glm::vec3& p) {
    SetLocalPosition(parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1.0f)) : p);
}

void Transform::SetRotation(const glm::quat& r) {
    // Solves parent * local = r for the local rotation.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * r : r);
}

// One change (one stamp, one walk of the subtree) for both; each part is refused on its own.
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    const glm::vec3 local =
        parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1.0f)) : p;
    const glm::quat turn = parent_ ? glm::inverse(parent_->rotation()) * r : r;
    const bool placed = Vec3::IsFinite(local);
    const bool turned = Finite(turn);
    if (placed) {
        localPosition_ = local;
    } else {
        Refused(gameObject_, "position");
    }
    if (turned) {
        localRotation_ = glm::normalize(turn);
    } else {
        Refused(gameObject_, "rotation");
    }
    // If both parts were refused nothing changed, so the stamp stays and physics sees no move.
    if (placed || turned) MarkDirty();
}

glm::vec3 Transform::eulerAngles() const {
    return Quat::ToEuler(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& d) {
    SetRotation(Quat::Euler(d));
}

glm::vec3 Transform::forward() const {
    // Turned by the rotation alone, not the matrix, so scale does not change the length.
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
    // Unlike TransformPoint, this leaves out position and scale.
    return rotation() * d;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(rotation()) * d;
}

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
    // A local delta is turned into world axes but not scaled: 1 along z moves 1 world unit even on
    // an object scaled by 2.
    SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
    glm::quat q = Quat::Euler(eulerDegrees);
    if (worldSpace) {
        // Multiplying on the left turns about the world axes, on the right about the object's own.
        SetRotation(q * rotation());
    } else {
        SetLocalRotation(localRotation_ * q);
    }
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    if (glm::length(axis) <= 0.0f) return;
    glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Moving leaves the rotation untouched, so the next line still reads the old one. With the
    // point at the origin, 90 degrees about +Y takes (1, 0, 0) to (0, 0, -1).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // A target at the object's own position gives no direction, so the rotation is left alone.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(Quat::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    // The world pose is read before relinking; afterwards the getters would answer relative to the
    // new parent.
    glm::vec3 p = position();
    glm::quat r = rotation();
    glm::vec3 s = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    // Needed even when the local values are kept, because the same local pose now means another
    // world pose.
    MarkDirty();
    if (worldPositionStays) {
        SetPosition(p);
        SetRotation(r);
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // World scale 2 under a parent of scale 4 becomes local 0.5. The floor avoids dividing by
        // zero under a parent scaled to zero.
        SetLocalScale(s / glm::max(ps, glm::vec3(1e-6f)));
    }
    gameObject_.OnParentChanged();
}

Transform* Transform::GetChild(size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
}

// Follows the path one name at a time: "a/b" finds child a, then b among a's children. The first
// match wins among equal names, with no going back to try a second a. A missing part or an empty
// path gives nullptr.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : at->children_) {
            if (child->gameObject().name() == part) {
                next = child;
                break;
            }
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at == this ? nullptr : at);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform& other) const {
    // Starts at this transform, so each one counts as a child of itself; SetParent's cycle check
    // relies on the whole chain being walked.
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) return true;
    }
    return false;
}
