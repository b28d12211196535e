#pragma once
// Base of every behaviour attached to a GameObject. The hooks below are called by the scene:
//   Awake      once, when the object is first active in the hierarchy (deferred to the end of a
//              scene build or Instantiate so every sibling exists); runs even if disabled.
//   OnEnable   each time the component becomes enabled on an active object (after Awake).
//   Start      once, in the frame's start phase, before the first Update; every component built
//              in the same scene load has had Awake and OnEnable by then.
//   FixedUpdate / Update / LateUpdate  per fixed step / per frame, while enabled and active.
//              A component that does not override one is dropped from that phase after its
//              first call, so idle components cost nothing.
//   OnDisable  when it stops being enabled-and-active (disable, deactivation, destruction).
//   OnDestroy  once, at end-of-frame destruction or when its scene unloads.
//   OnTrigger* / OnCollision*  from physics, in the fixed phase. Like the updates, an
//              OnCollisionEnter/Stay that is not overridden marks the component as not
//              listening after its first call; physics skips the contact report of a pair
//              where no component on either side listens.
// No order among components within one phase is promised.
#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Sequence.h"

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;

using MessageArg = std::any;

class Component {
  public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Scene& scene() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return live_; }
    bool destroyed() const { return destroyed_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { wants_ &= ~kWantsFixed; }
    virtual void Update() { wants_ &= ~kWantsUpdate; }
    virtual void LateUpdate() { wants_ &= ~kWantsLate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) { wants_ &= ~kWantsCollisionEnter; }
    virtual void OnCollisionStay(const Collision&) { wants_ &= ~kWantsCollisionStay; }
    virtual void OnCollisionExit(const Collision&) {}

    // Named messages: SendMessage / SendMessageUpwards on the object reach these receivers.
    void Receive(std::string messageName, std::function<void(const MessageArg&)> receiver);
    bool HandleMessage(std::string_view messageName, const MessageArg& arg);

    // Delayed and repeating calls on game time (the time scale stretches or stops them).
    // Calls survive disabling; they end with the component.
    void Invoke(std::string callName, float delaySeconds, std::function<void()> call);
    void InvokeRepeating(std::string callName, float delaySeconds, float repeatSeconds,
                         std::function<void()> call);
    void CancelInvoke(std::string_view callName);
    void CancelInvoke();
    bool IsInvoking(std::string_view callName) const;

    // Timed sequences: start runs the body to its first wait. They stop when stopped by name,
    // all at once, when the object is deactivated, or when the component is destroyed.
    void StartCoroutine(std::string sequenceName, Sequence sequence);
    void StartCoroutine(Sequence sequence) { StartCoroutine({}, std::move(sequence)); }
    void StopCoroutine(std::string_view sequenceName);
    void StopAllCoroutines();
    bool IsRunning(std::string_view sequenceName) const;

    template <typename T>
    T* GetComponent() const;

    // False once the component's OnCollisionEnter / OnCollisionStay has run without being
    // overridden.
    bool listensToCollisionEnter() const { return (wants_ & kWantsCollisionEnter) != 0; }
    bool listensToCollisionStay() const { return (wants_ & kWantsCollisionStay) != 0; }
    // Components attached to objects so far, in every scene: while it stays the same, no
    // object has gained a component (a cache of who listens is still good).
    static uint64_t attachedCount() { return attached_.load(std::memory_order_relaxed); }

  private:
    friend class GameObject;
    friend class Scene;
    enum : unsigned {
        kWantsFixed = 1,
        kWantsUpdate = 2,
        kWantsLate = 4,
        kWantsCollisionEnter = 8,
        kWantsCollisionStay = 16
    };

    static inline std::atomic<uint64_t> attached_{0};

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool live_ = false;  // OnEnable called without a matching OnDisable
    bool started_ = false;
    bool startQueued_ = false;  // listed for Start in its scene (listed again when it goes live)
    bool destroyed_ = false;
    size_t sceneIndex_ = 0;  // slot in the scene's component list
    unsigned wants_ =
        kWantsFixed | kWantsUpdate | kWantsLate | kWantsCollisionEnter | kWantsCollisionStay;
    std::map<std::string, std::function<void(const MessageArg&)>, std::less<>> receivers_;
};

#include "engine/core/GameObject.h"
