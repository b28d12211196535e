/*
 * Runs the free-coins screen from button names and ad results. A click on "watc1" to "watc4" goes
 * to Watch, which notes the slot in GlobalConstant::watchVideo and requests an ad. ReceiveReward
 * brings back a code naming the slot, and WatchSuccess counts the video and pays once the slot's
 * total is met. Counts and coins live in GameData, so the labels are only copies to be refreshed
 * after a change; without a GameData, counts read as 0 and nothing is saved or paid.
 */
#include "game/menu/WatchVideoStore.h"

#include "engine/core/Time.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/ads/AdNetworks.h"
#include "engine/platform/ads/EventNetwork.h"
#include "engine/platform/ads/PlacementNetwork.h"
#include "engine/ui/Text.h"
#include "game/ads/Data_ZK.h"
#include "game/menu/MenuActions.h"
#include "game/state/GameData.h"
#include "game/state/GlobalConstant.h"

namespace {
void SetText(Text* text, const std::string& value) {
    if (text) text->text = value;
}
}  // namespace

bool WatchVideoStore::Online() {
    return Reachability::IsReachable();
}

// Either source is enough: the event network is asked only when the placement network has no
// rewarded video ready.
bool WatchVideoStore::VideoReady() {
    return AdNetworks::Placement().IsReady(PlacementNetwork::kRewardedPlacement) ||
           AdNetworks::Event().IsRewardedInterstitialReady();
}

int WatchVideoStore::SavedCount(int slot) {
    GameData* d = GameData::Instance;
    if (!d) return 0;
    switch (slot) {
        case 1:
            return d->GetWatchVideo1();
        case 2:
            return d->GetWatchVideo2();
        case 3:
            return d->GetWatchVideo3();
        case 4:
            return d->GetWatchVideo4();
        default:
            return 0;
    }
}

void WatchVideoStore::SaveCount(int slot, int count) {
    GameData* d = GameData::Instance;
    if (!d) return;
    switch (slot) {
        case 1:
            d->SetWatchVideo1(count);
            break;
        case 2:
            d->SetWatchVideo2(count);
            break;
        case 3:
            d->SetWatchVideo3(count);
            break;
        case 4:
            d->SetWatchVideo4(count);
            break;
        default:
            break;
    }
}

void WatchVideoStore::Start() {
    for (int slot = 1; slot <= 4; ++slot) {
        // Slots count from 1 and the arrays from 0, so slot 4 uses index 3.
        const size_t i = static_cast<size_t>(slot - 1);
        ShowSlot(slot);
        SetText(TotalWatchVideoText[i], std::to_string(numberOfvideo[i]));
        SetText(rewardText[i], "$" + std::to_string(reward[i]));
    }
    if (GameData::Instance) SetText(money, std::to_string(GameData::Instance->GetCoins()));
    // With the flag down, btnCancel resumes the game and returns to the main panel rather than to
    // the gun store.
    GlobalConstant::isGunStor = false;
    soundmanager = MenuActions::FindSound(*this);
}

void WatchVideoStore::Update() {
    if (GameData::Instance) SetText(money, std::to_string(GameData::Instance->GetCoins()));
    MenuActions::Show(unavailableNotice, !VideoReady());
}

void WatchVideoStore::BtnClick(const std::string& name) {
    // The name must be exactly five characters ending in a digit from 1 to 4: "watc3" gives '3' -
    // '0' = 3, while "watc5" reaches the last branch and does nothing.
    if (name.size() == 5 && name.rfind("watc", 0) == 0 && name[4] >= '1' && name[4] <= '4') {
        Watch(name[4] - '0');
    } else if (name == "BtnWatchVideoPannel") {
        Time::timeScale = 0.0f;
        GlobalConstant::isPause = true;
        MenuActions::Show(videoStore, true);
        MenuActions::Show(mainPannel, false);
        if (GameData::Instance) SetText(money, std::to_string(GameData::Instance->GetCoins()));
    } else if (name == "btnCancel") {
        // On the way back to the gun store only the panels swap; the time scale and the pause flag
        // stay as they are.
        if (GlobalConstant::isGunStor) {
            MenuActions::Show(videoStore, false);
            MenuActions::Show(gunStore, true);
        } else {
            GlobalConstant::isPause = false;
            Time::timeScale = 1.0f;
            MenuActions::Show(videoStore, false);
            MenuActions::Show(mainPannel, true);
        }
    } else if (name == "btnErrorOk") {
        MenuActions::Show(erroPanel, false);
    } else {
        // Names not handled above leave here, before the click sound the other branches share.
        return;
    }
    MenuActions::Click(soundmanager);
}

void WatchVideoStore::Watch(int slot) {
    if (!Online()) {
        MenuActions::Show(erroPanel, true);
        return;
    }
    GlobalConstant::watchVideo = slot;
    ShowRewardedAd();
}

void WatchVideoStore::ShowRewardedAd() {
    // The same request as the mission's: provider 2, then provider 3, else only the click.
    Data_ZK::ShowRewardedAd(&Data_ZK::HandleShowResult);
}

// A code outside 1 to 4 is refused with false, which also keeps the slot - 1 index in WatchSuccess
// inside the four-element arrays.
bool WatchVideoStore::ReceiveReward(int code) {
    if (code < 1 || code > 4) return false;
    WatchSuccess(code);
    return true;
}

// Saves the raised count first, then reads it back for the test. Slot 1 with its default values: a
// saved 2 becomes 3, which equals the 3 needed, so 500 coins are added and the count returns to 0,
// ready to be earned again.
void WatchVideoStore::WatchSuccess(int slot) {
    const size_t i = static_cast<size_t>(slot - 1);
    SaveCount(slot, SavedCount(slot) + 1);
    if (SavedCount(slot) == numberOfvideo[i] && GameData::Instance) {
        GameData::Instance->SetCoins(GameData::Instance->GetCoins() + reward[i]);
        SaveCount(slot, 0);
    }
    ShowSlot(slot);
    if (GameData::Instance) SetText(money, std::to_string(GameData::Instance->GetCoins()));
}

void WatchVideoStore::ShowSlot(int slot) {
    SetText(watchvideoCount[static_cast<size_t>(slot - 1)], std::to_string(SavedCount(slot)));
}
