/*
 * Keeps a list of callbacks on the watched object and runs them at its destruction.
 */
#include "game/combat/player/LifetimeWatch.h"

#include "engine/core/GameObject.h"

void LifetimeWatch::Watch(GameObject& target, std::weak_ptr<void> owner,
                          std::function<void()> onGone) {
    LifetimeWatch* watch = target.GetComponent<LifetimeWatch>();
    if (!watch) watch = &target.AddComponent<LifetimeWatch>();
    // Entries of vanished owners are dropped on each registration, so the list does not pile them
    // up.
    std::erase_if(watch->entries_, [](const Entry& e) { return e.owner.expired(); });
    watch->entries_.push_back({std::move(owner), std::move(onGone)});
}

void LifetimeWatch::OnDestroy() {
    // Moved out first, so a callback that registers again cannot disturb this loop.
    std::vector<Entry> entries = std::move(entries_);
    for (Entry& e : entries)
        if (!e.owner.expired() && e.onGone) e.onGone();
}
