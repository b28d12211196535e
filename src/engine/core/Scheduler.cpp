#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

void Scheduler::Invoke(Component* owner, std::string name, double due, float repeat,
                       std::function<void()> call) {
    calls_.push_back({owner, std::move(name), due, repeat, std::move(call)});
}

void Scheduler::CancelInvoke(const Component* owner, std::string_view name) {
    for (Call& c : calls_)
        if (c.owner == owner && (name.empty() || c.name == name)) c.cancelled = true;
}

bool Scheduler::IsInvoking(const Component* owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.owner == owner && (name.empty() || c.name == name);
    });
}

void Scheduler::Start(Component* owner, std::string name, Sequence sequence) {
    if (!sequence.valid()) return;
    // The body runs to its first wait now, as the caller expects.
    if (!sequence.Step()) return;
    sequences_.push_back({owner, std::move(name), std::move(sequence)});
}

void Scheduler::Stop(const Component* owner, std::string_view name) {
    for (Running& r : sequences_)
        if (r.owner == owner && (name.empty() || r.name == name)) r.stopped = true;
}

bool Scheduler::IsRunning(const Component* owner, std::string_view name) const {
    return std::any_of(sequences_.begin(), sequences_.end(), [&](const Running& r) {
        return !r.stopped && r.owner == owner && (name.empty() || r.name == name);
    });
}

void Scheduler::Forget(const Component* owner) {
    CancelInvoke(owner, {});
    Stop(owner, {});
    if (running_) return;  // swept at the end of the pass
    // Drop the frames now, before the owner's memory goes.
    std::erase_if(calls_, [&](const Call& c) { return c.owner == owner; });
    std::erase_if(sequences_, [&](const Running& r) { return r.owner == owner; });
}

void Scheduler::Run() {
    if (running_) return;
    running_ = true;
    // Calls: index loop over the count at entry, since a call may add more.
    const size_t callCount = calls_.size();
    for (size_t i = 0; i < callCount; ++i) {
        if (calls_[i].cancelled || Time::time < calls_[i].due) continue;
        std::function<void()> fn = calls_[i].fn;  // the vector may grow while it runs
        if (calls_[i].repeat > 0.0f) {
            calls_[i].due += calls_[i].repeat;
        } else {
            calls_[i].cancelled = true;
        }
        if (fn) fn();
    }
    calls_.erase(
        std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }),
        calls_.end());

    const size_t seqCount = sequences_.size();
    for (size_t i = 0; i < seqCount; ++i) {
        if (sequences_[i].stopped) continue;
        // Step may start new sequences (push_back), so take the sequence out while it runs.
        Sequence seq = std::move(sequences_[i].sequence);
        bool more = seq.Step();
        sequences_[i].sequence = std::move(seq);
        if (!more) sequences_[i].stopped = true;
    }
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                    [](const Running& r) { return r.stopped; }),
                     sequences_.end());
    running_ = false;
}
