/*
 * Keeps the enabled listeners in a list ordered by when each was last enabled, and hands out the
 * pose of the one at the back; when that one leaves, the one before it becomes active again.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

namespace {
// Never destroyed: listeners of scenes still alive at exit leave it during static destruction.
std::vector<AudioListener*>& Enabled() {
    static auto* listeners = new std::vector<AudioListener*>();
    return *listeners;
}
}  // namespace

AudioListener* AudioListener::active() {
    const auto& list = Enabled();
    return list.empty() ? nullptr : list.back();
}

AudioListener::Pose AudioListener::CurrentPose() {
    Pose pose;
    if (AudioListener* l = active()) {
        pose.position = l->transform().position();
        pose.rotation = l->transform().rotation();
    }
    return pose;
}

AudioListener::~AudioListener() {
    OnDisable();
}

void AudioListener::OnEnable() {
    auto& list = Enabled();
    // Removing first keeps a listener in the list at most once and moves one that is enabled again
    // to the back.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    list.push_back(this);
}

void AudioListener::OnDisable() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}
