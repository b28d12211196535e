/*
 * Turns the event network's text messages into sound, reload and reward actions. Awake subscribes
 * to the messages; Start configures the network and names this object as their receiver. Each
 * event then passes through one handler, which hands approvals to RewardApproved and from there to
 * Data_ZK, whose open ticket decides whether anything is paid.
 */
#include "game/ads/EventNetworkListener.h"

#include <charconv>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/ads/AdGuard.h"
#include "engine/platform/ads/AdNetworks.h"
#include "engine/platform/ads/EventNetwork.h"
#include "game/ads/Data_ZK.h"
#include "game/state/PrefsKeys.h"

namespace {
// Empty fields are kept: "a||b" gives "a", "" and "b", and an empty text gives one empty field, so
// the result has at least one entry.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(sep, from);
        out.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return out;
        from = at + 1;
    }
}

bool IsDecimal(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole field must be the number: for "5x" the parser reads 5 and stops at the x, so ptr
    // falls short of end and the field is refused.
    return !text.empty() && ec == std::errc() && ptr == end;
}
}  // namespace

void EventNetworkListener::Awake() {
    Receive(EventNetwork::kMessage, [this](const MessageArg& arg) {
        // The pointer form of any_cast gives null for another type, so a message without a string
        // is ignored instead of throwing.
        if (const auto* ev = std::any_cast<std::string>(&arg)) onEventNetworkEventReceived(*ev);
    });
}

void EventNetworkListener::Start() {
    gameObject().DontDestroyOnLoad();
    AdGuard("EventNetworkListener", [&] {
        EventNetwork& network = AdNetworks::Event();
        // The key goes in before Initialize; AdsIds_ZK::Awake must have stored it by now.
        network.SetSdkKey(sdkKey);
        network.Initialize();
        network.LoadRewardedInterstitial();
        network.SetEventReceiver(gameObject().name());
        network.PreloadInterstitial();
    });
}

void EventNetworkListener::onEventNetworkEventReceived(const std::string& ev) {
    if (!Reachability::IsReachable()) return;
    if (const Scene* active = SceneManager::Get().active()) {
        ActiveSceneName = active->name();
        // In the menu scene each LOADFAILED first clears the count and then raises it to 1, so the
        // retry limit does not bind there.
        if (active->buildIndex() == MenuSceneName) count = 0;
    }
    // Searched for, not compared, because an approval carries more fields after its name.
    if (ev.find("REWARDAPPROVEDINFO") != std::string::npos) RewardApproved(ev);
    // The next interstitial is requested while this ad is still on screen.
    if (ev == "DISPLAYEDINTER" || ev == "VIDEOBEGAN") {
        AdGuard("onEventNetworkEventReceived", [] { AdNetworks::Event().PreloadInterstitial(); });
        AudioListener::volume = 0;
    }
    if (ev == "HIDDENINTER" || ev == "VIDEOSTOPPED") AudioListener::volume = 1;
    // A rewarded video that stopped without an approval before it pays nothing later.
    if (ev == "VIDEOSTOPPED") Data_ZK::CloseRequest();
    if (ev == "LOADFAILED" && count < kRetryLimit) {
        ++count;
        AdGuard("onEventNetworkEventReceived",
                [] { AdNetworks::Event().LoadRewardedInterstitial(); });
    }
}

void EventNetworkListener::RewardApproved(const std::string& ev) {
    PrefsStore::Get().SetString(PrefsKeys::A, "rewarded ad is called");
    const std::vector<std::string> fields = Split(ev, '|');
    // Fields are read by position: in "REWARDAPPROVEDINFO|10|Coins" field 1 is the amount and
    // field 2 the currency. The amount is only checked; what is paid depends on
    // GlobalConstant::watchVideo.
    if (fields.size() < 2 || !IsDecimal(fields[1])) {
        Log::Debug("reward approval without an amount: nothing granted");
        return;
    }
    // Sound returns once the amount is valid, even if the missing currency then stops the reward.
    AudioListener::volume = 1;
    if (fields.size() < 3) {
        Log::Debug("reward approval without a currency: nothing granted");
        return;
    }
    Data_ZK::RewardedAdWatched();
    AdGuard("onEventNetworkEventReceived", [] { AdNetworks::Event().LoadRewardedInterstitial(); });
}
