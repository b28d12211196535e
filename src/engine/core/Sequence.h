#pragma once
// Timed sequences as C++20 coroutines. A component starts one with StartCoroutine; the scene
// resumes it after Update on each frame once its wait is over:
//   co_await WaitForSeconds{0.3f};          game seconds (stretched or stopped by timeScale)
//   co_await WaitForSecondsRealtime{1.0f};  unscaled seconds
//   co_await NextFrame{};
//   co_await WaitUntil{[&] { return ready; }};
//   co_await otherSequence();               runs the other one to completion first
//   co_await operation;                     an AsyncOperationPtr (scene load, download)
#include <coroutine>
#include <functional>
#include <memory>

#include "engine/core/AsyncOperation.h"

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> predicate;
};

class Sequence {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        enum class Wait { None, Frame, GameTime, RealTime, Until, Child, Async };
        Wait wait = Wait::None;
        double until = 0.0;
        long long frame = 0;
        std::function<bool()> predicate;
        std::unique_ptr<Sequence> child;
        AsyncOperationPtr operation;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(AsyncOperationPtr op);
        struct ChildAwaiter {
            promise_type* parent;
            bool await_ready() const noexcept { return false; }
            bool await_suspend(Handle) noexcept;  // false: the child finished at once
            void await_resume() const noexcept {}
        };
        ChildAwaiter await_transform(Sequence&& child);
    };

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    // Resumes the body if its wait is over. Returns true while the sequence has more to do.
    bool Step();

  private:
    bool Ready(promise_type& p);
    Handle handle_;
};
