#pragma once
// A scene's delayed calls and running sequences, each owned by a component. Runs after Update.
// Entries added while running wait for the next pass; ended ones are swept after the pass.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Sequence.h"

class Component;

class Scheduler {
  public:
    void Invoke(Component* owner, std::string name, double due, float repeat,
                std::function<void()> call);
    void CancelInvoke(const Component* owner, std::string_view name);  // empty name: all
    bool IsInvoking(const Component* owner, std::string_view name) const;

    void Start(Component* owner, std::string name, Sequence sequence);
    void Stop(const Component* owner, std::string_view name);  // empty name: all
    bool IsRunning(const Component* owner, std::string_view name) const;

    // Everything owned by this component ends (it is being destroyed or moved).
    void Forget(const Component* owner);

    // Due calls (game time), then sequences whose waits are over.
    void Run();
    size_t pendingCalls() const { return calls_.size(); }
    size_t runningSequences() const { return sequences_.size(); }

  private:
    struct Call {
        Component* owner;
        std::string name;
        double due;
        float repeat;  // seconds; <= 0 for a one-shot
        std::function<void()> fn;
        bool cancelled = false;
    };
    struct Running {
        Component* owner;
        std::string name;
        Sequence sequence;
        bool stopped = false;
    };
    std::vector<Call> calls_;
    std::vector<Running> sequences_;
    bool running_ = false;
};
