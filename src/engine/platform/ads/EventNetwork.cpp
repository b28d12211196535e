/*
 * Turns the outcomes of loads and shows into text events for one named game object. Send queues
 * the event and looks the receiver up only on delivery, so the object may appear after the event
 * was raised; if no object has that name by then, the event is lost. Loads and shows do nothing
 * until Initialize has been called.
 */
#include "engine/platform/ads/EventNetwork.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/ads/AdNetworks.h"

void EventNetwork::Send(std::string event) const {
    // The name is copied when the event is queued, so a later SetEventReceiver affects only the
    // events that follow.
    const std::string receiver = receiver_;
    AdNetworks::Later([receiver, event = std::move(event)] {
        if (receiver.empty()) return;
        GameObject* go = SceneManager::Get().Find(receiver);
        if (go) go->SendMessage(kMessage, std::string(event));
    });
}

void EventNetwork::PreloadInterstitial() {
    if (!initialized_) return;
    // Counted even when the slot ignores the call because it is loading or ready.
    ++loadRequests_;
    interstitial_.Load([this](bool filled) {
        if (filled) Send("LOADEDINTER");
    });
}

bool EventNetwork::HasPreloadedInterstitial() const {
    return initialized_ && interstitial_.ready() && Reachability::IsReachable();
}

void EventNetwork::ShowPreloadedInterstitial() {
    if (!HasPreloadedInterstitial()) return;
    std::optional<AdCreative> ad = interstitial_.Take();
    // Queued before Present, and due entries run in queue order, so this event arrives ahead of
    // HIDDENINTER.
    Send("DISPLAYEDINTER");
    AdNetworks::Present(*ad, [this](ShowResult) { Send("HIDDENINTER"); });
}

void EventNetwork::LoadRewardedInterstitial() {
    if (!initialized_) return;
    ++loadRequests_;
    rewarded_.Load([this](bool filled) {
        if (!filled) Send("LOADFAILED");
    });
}

bool EventNetwork::IsRewardedInterstitialReady() const {
    return initialized_ && rewarded_.ready() && Reachability::IsReachable();
}

void EventNetwork::ShowRewardedInterstitial() {
    if (!IsRewardedInterstitialReady()) return;
    const AdCreative ad = *rewarded_.Take();
    Send("VIDEOBEGAN");
    AdNetworks::Present(
        ad, [this, amount = ad.rewardAmount, currency = ad.rewardCurrency](ShowResult result) {
            // The reward is queued ahead of VIDEOSTOPPED, so the receiver hears of it first; any
            // other result sends only the stop.
            if (result == ShowResult::Finished)
                Send("REWARDAPPROVEDINFO|" + std::to_string(amount) + "|" + currency);
            Send("VIDEOSTOPPED");
        });
}

void EventNetwork::Reset() {
    interstitial_.Reset();
    rewarded_.Reset();
    sdkKey_.clear();
    receiver_.clear();
    initialized_ = false;
    loadRequests_ = 0;
}
