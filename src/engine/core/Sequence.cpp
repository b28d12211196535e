/*
 * Runs coroutine bodies one wait at a time. Each co_await passes through an await_transform
 * overload that notes in the promise what is awaited and suspends; a later Step asks Ready whether
 * that is over, then resumes the body up to its next wait. An awaited sequence moves into its
 * parent's promise and is stepped through the parent.
 */
#include "engine/core/Sequence.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

void Sequence::promise_type::unhandled_exception() {
    // Game logic must not throw; end this sequence and keep the game running.
    Log::Error("A timed sequence threw an exception and was stopped");
}

std::suspend_always Sequence::promise_type::await_transform(WaitForSeconds w) {
    wait = Wait::GameTime;
    until = Time::time + static_cast<double>(w.seconds);
    return {};
}

std::suspend_always Sequence::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = Wait::RealTime;
    until = Time::unscaledTime + static_cast<double>(w.seconds);
    return {};
}

std::suspend_always Sequence::promise_type::await_transform(NextFrame) {
    wait = Wait::Frame;
    // Ready wants a later frame: a wait begun in frame 10 ends in frame 11 at the earliest.
    frame = Time::frameCount;
    return {};
}

std::suspend_always Sequence::promise_type::await_transform(WaitUntil w) {
    wait = Wait::Until;
    predicate = std::move(w.predicate);
    return {};
}

std::suspend_always Sequence::promise_type::await_transform(AsyncOperationPtr op) {
    wait = Wait::Async;
    operation = std::move(op);
    return {};
}

Sequence::promise_type::ChildAwaiter Sequence::promise_type::await_transform(Sequence&& c) {
    child = std::make_unique<Sequence>(std::move(c));
    wait = Wait::Child;
    return ChildAwaiter{this};
}

// Runs the child up to its first wait at once. If it finishes there, false resumes the parent
// without giving up a frame.
bool Sequence::promise_type::ChildAwaiter::await_suspend(Handle) noexcept {
    if (parent->child->Step()) return true;
    parent->child.reset();
    parent->wait = Wait::None;
    return false;
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

bool Sequence::Ready(promise_type& p) {
    using W = promise_type::Wait;
    switch (p.wait) {
        case W::None:
            return true;
        case W::Frame:
            return Time::frameCount > p.frame;
        case W::GameTime:
            return Time::time >= p.until;
        case W::RealTime:
            return Time::unscaledTime >= p.until;
        case W::Until:
            return !p.predicate || p.predicate();
        case W::Child:
            // Asking is also what advances the child, so Ready must run only once per Step.
            if (p.child && p.child->Step()) return false;
            p.child.reset();
            return true;
        case W::Async:
            return !p.operation || p.operation->isDone();
    }
    return true;
}

bool Sequence::Step() {
    if (done()) return false;
    promise_type& p = handle_.promise();
    if (!Ready(p)) return true;
    // Cleared before resuming, since the body records its next wait during resume and clearing
    // afterwards would wipe it.
    p.wait = promise_type::Wait::None;
    p.predicate = nullptr;
    p.operation.reset();
    handle_.resume();
    return !handle_.done();
}
