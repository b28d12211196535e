#pragma once
// Tells interested components when another object goes away, so a reference to it (the last
// attacker of the damage arrow) never outlives it. Added to the watched object on demand.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"

class LifetimeWatch : public Component {
  public:
    // Calls onGone when target is destroyed, unless owner (a token the watcher keeps) is gone.
    static void Watch(GameObject& target, std::weak_ptr<void> owner, std::function<void()> onGone);

    void OnDestroy() override;

  private:
    struct Entry {
        std::weak_ptr<void> owner;
        std::function<void()> onGone;
    };
    std::vector<Entry> entries_;
};
