/*
 * Gives a component short ways to its game object and scene, and handles its messages, delayed
 * calls and coroutines. Receivers are kept in the component, while calls and coroutines go to the
 * scene's scheduler with the component as their owner. The methods that use gameObject_ do not
 * check it, so the component must be attached first.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

Transform& Component::transform() const {
    return gameObject_->transform();
}
Scene& Component::scene() const {
    return gameObject_->scene();
}
const std::string& Component::name() const {
    return gameObject_->name();
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::CompareTag(std::string_view t) const {
    return gameObject_->CompareTag(t);
}

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    // Set before RefreshLive, so that the scene sees the new value.
    enabled_ = enabled;
    scene().RefreshLive(*this);
}

void Component::Receive(std::string messageName, std::function<void(const MessageArg&)> receiver) {
    // A second receiver for the same name replaces the first.
    receivers_[std::move(messageName)] = std::move(receiver);
}

bool Component::HandleMessage(std::string_view messageName, const MessageArg& arg) {
    auto it = receivers_.find(messageName);
    if (it == receivers_.end()) return false;
    auto receiver = it->second;  // the receiver may replace itself
    receiver(arg);
    return true;
}

void Component::Invoke(std::string callName, float delaySeconds, std::function<void()> call) {
    // The due time is absolute: at time 10 a delay of 2 is due at 12. The 0 means no repeat.
    scene().scheduler().Invoke(this, std::move(callName), Time::time + delaySeconds, 0.0f,
                               std::move(call));
}

void Component::InvokeRepeating(std::string callName, float delaySeconds, float repeatSeconds,
                                std::function<void()> call) {
    // A repeat of zero or less, or NaN, becomes 0, which makes this the same as Invoke.
    scene().scheduler().Invoke(this, std::move(callName), Time::time + delaySeconds,
                               repeatSeconds > 0.0f ? repeatSeconds : 0.0f, std::move(call));
}

void Component::CancelInvoke(std::string_view callName) {
    // CancelInvoke() passes an empty name to drop all calls, so an empty name given here is
    // ignored.
    if (!callName.empty()) scene().scheduler().CancelInvoke(this, callName);
}

void Component::CancelInvoke() {
    scene().scheduler().CancelInvoke(this, {});
}

bool Component::IsInvoking(std::string_view callName) const {
    return scene().scheduler().IsInvoking(this, callName);
}

void Component::StartCoroutine(std::string sequenceName, Sequence sequence) {
    if (destroyed_ || !gameObject_->activeInHierarchy()) return;  // as a deactivated object would
    scene().scheduler().Start(this, std::move(sequenceName), std::move(sequence));
}

void Component::StopCoroutine(std::string_view sequenceName) {
    if (!sequenceName.empty()) scene().scheduler().Stop(this, sequenceName);
}

void Component::StopAllCoroutines() {
    scene().scheduler().Stop(this, {});
}

bool Component::IsRunning(std::string_view sequenceName) const {
    return scene().scheduler().IsRunning(this, sequenceName);
}
