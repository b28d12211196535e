/*
 * Runs the gun shop around index, the gun on display, which selects the entry used from every
 * per-gun table. SelectedGun changes it, swaps the model and picture, and then refreshes the
 * buttons; Update rewrites the texts from it each frame. Ownership is read from GameData into
 * purchasedItemList by ReadOwned, and ShowOwnedState and Owns see only that copy, so ReadOwned has
 * to run first after any change to the saved list.
 */
#include "game/menu/Store.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Localization.h"
#include "engine/platform/PrefsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menu/MenuActions.h"
#include "game/state/GameData.h"
#include "game/state/GlobalConstant.h"
#include "game/state/PrefsKeys.h"

namespace {
// Gives a pointer into the table, or null when i is negative or past the end, so a table shorter
// than Items means a missing entry and not a bad read.
template <typename T>
const T* At(const std::vector<T>& table, int i) {
    return i >= 0 && i < static_cast<int>(table.size()) ? &table[static_cast<size_t>(i)] : nullptr;
}
}  // namespace

// Runs before Start on the first activation and again each time the store is reopened, bringing
// back the saved gun. It goes through SelectedGun, so it also plays the click.
void Store::OnEnable() {
    if (GameData::Instance) SelectedGun(GameData::Instance->GetSelectedGun());
}

void Store::Start() {
    GameData* data = GameData::Instance;
    // A stored 0 marks a save that has not had its free gun yet. Setting it to 1 makes the grant
    // happen once; otherwise the gun would be appended to the owned list at every start.
    if (data && data->GetDefultGun() == 0) {
        data->SetDefultGun(1);
        std::vector<int> owned = data->GetPurchaseItemList();
        owned.push_back(unlockGunDefult);
        data->SetPurchasedItemList(owned);
    }
    if (Xpbar)
        Xpbar->SetValue(static_cast<float>(
            PrefsStore::Get().GetInt(PrefsKeys::UnlockLevel, PrefsKeys::UnlockLevelDefault)));
    // The gun the enable step put on display stays the one named, priced and bought, so the
    // texts and the Buy and Select buttons always belong to the model that is shown.
    if (item_name) item_name->text = At(ItemName, index) ? *At(ItemName, index) : std::string();
    if (imageDetail) {
        const auto* sprite = At(sprit_Detail, index);
        imageDetail->sprite = sprite ? *sprite : nullptr;
    }
    GlobalConstant::isbuyItem = false;
    if (totalCoins && data) totalCoins->text = std::to_string(data->GetCoins());
    // Comes after the grant above so the owned list it reads includes the free gun.
    ResetItem();
}

void Store::Update() {
    // Restarts a stopped clock, while any positive scale is left as it is.
    if (Time::timeScale <= 0.0f) Time::timeScale = 1.0f;
    if (totalCoins && GameData::Instance)
        totalCoins->text = std::to_string(GameData::Instance->GetCoins());
    Localization& texts = Localization::Get();
    if (item_name) {
        const std::string* name = At(ItemName, index);
        const std::string* key = At(ItemNameKey, index);
        // The text key is used only when it exists and is not empty; otherwise the English name is
        // shown directly.
        item_name->text = name ? (key && !key->empty() ? texts.Text(*key, *name) : *name) : "";
    }
    if (item_detail) {
        const std::string* detail = At(ItemDetail, index);
        const std::string* key = At(ItemDetailKey, index);
        const std::string english = detail ? *detail : std::string();
        item_detail->text = key && !key->empty() ? texts.Text(*key, english) : english;
    }
    if (ammo) ammo->text = std::to_string(GlobalConstant::ammoCount);
}

void Store::SelectedGun(int gunItem) {
    // An empty store must leave here, because last would be -1 and std::clamp needs its lower
    // bound to be no greater than its upper.
    if (Items.empty()) {
        Log::Error("Store: there are no guns to show");
        return;
    }
    // Clamped before it is saved, so the current gun always names a weapon slot that exists.
    const int last = gunCount() - 1;
    // With 8 guns, a request for 12 shows gun 7 and saves 8 as the current gun.
    index = std::clamp(gunItem, 0, last);
    if (index != gunItem)
        Log::Debug("Store: gun {} does not exist; showing gun {}", gunItem, index);
    if (GameData::Instance) GameData::Instance->SetCurrentGunIndex(index + 1);
    if (imageDetail) {
        const auto* sprite = At(sprit_Detail, index);
        imageDetail->sprite = sprite ? *sprite : nullptr;
    }
    // Everything is hidden and every selector reset first, so the previous gun needs no tracking
    // and only the new one ends up shown and highlighted.
    HideModels();
    for (Image* image : allGunsBtnImage)
        if (image) image->sprite = normalImageGunBtn;
    if (Image* const* selector = At(allGunsBtnImage, index); selector && *selector)
        (*selector)->sprite = hoverImageGunBtn;
    if (GameObject* const* model = At(Items, index); model && *model) (*model)->SetActive(true);
    ReadOwned();
    ShowOwnedState();
    Click();
}

// Takes the price, records the gun as owned and swaps Buy for Select without changing the gun on
// display. Without game data or a price entry it only clicks.
void Store::Buy() {
    GameData* data = GameData::Instance;
    const int* cost = At(price, index);
    if (!data || !cost) {
        Click();
        return;
    }
    const int coins = data->GetCoins();
    // Exactly enough is accepted: 500 coins buy a gun priced 500 and leave 0.
    if (coins < *cost) {
        MenuActions::Show(errorPannel, true);
        Click();
        return;
    }
    data->SetCoins(coins - *cost);
    MenuActions::Show(buyButton, false);
    MenuActions::Show(pricePannel, false);
    data->SetGuns(index);
    MenuActions::Show(selectButton, true);
    // The getter's list is edited as a local copy, so the purchase is recorded only when it is
    // handed back.
    std::vector<int> owned = data->GetPurchaseItemList();
    owned.push_back(index);
    data->SetPurchasedItemList(owned);
    GlobalConstant::isbuyItem = true;
    // Refreshes the local copy, so Owns agrees with the purchase straight away.
    ReadOwned();
    Click();
}

void Store::CancelBtn() {
    MenuActions::Show(errorPannel, false);
    Click();
}

void Store::SelectBtn() {
    // Saved as the plain store index, not the index + 1 given to SetCurrentGunIndex, because
    // OnEnable passes the selected gun straight to SelectedGun.
    if (GameData::Instance) GameData::Instance->SetSelectedGun(index);
    HideModels();
    MenuActions::Show(weaponMenu, false);
    MenuActions::Show(levelSelection, true);
    Click();
}

void Store::Close() {
    // The models are switched off individually, so their visibility does not depend on weaponMenu
    // being hidden.
    HideModels();
    MenuActions::Show(weaponMenu, false);
    MenuActions::Show(MainControl, true);
    if (mainBg) mainBg->sprite = gunSlectionBg;
    Click();
}

void Store::WatchVideo() {
    MenuActions::Show(WatchVideoPannel, true);
    GlobalConstant::isGunStor = true;
    MenuActions::Show(gunStor, false);
    Click();
}

void Store::ResetItem() {
    ReadOwned();
    // A gun that was only being looked at gives way to gun 0. SelectedGun refreshes the buttons
    // itself, hence the early return; if gun 0 is not owned either, it is simply shown with its
    // price.
    if (!Owns(index)) {
        SelectedGun(0);
        return;
    }
    ShowOwnedState();
}

bool Store::Owns(int gun) const {
    return std::find(purchasedItemList.begin(), purchasedItemList.end(), gun) !=
           purchasedItemList.end();
}

void Store::ReadOwned() {
    // Without game data, gun 0 counts as owned, so the store still offers something to select.
    purchasedItemList =
        GameData::Instance ? GameData::Instance->GetPurchaseItemList() : std::vector<int>{0};
    purcaseItemindexList = purchasedItemList;
}

void Store::ShowOwnedState() {
    const bool owned = Owns(index);
    MenuActions::Show(buyButton, !owned);
    MenuActions::Show(pricePannel, !owned);
    MenuActions::Show(selectButton, owned);
    // The price text is left stale for an owned gun, since its panel has just been hidden. An
    // unowned gun without a price entry shows an empty text.
    if (!owned && priceText) {
        const int* cost = At(price, index);
        priceText->text = cost ? std::to_string(*cost) : std::string();
    }
}

void Store::HideModels() {
    for (GameObject* model : Items)
        if (model) model->SetActive(false);
}

void Store::Click() {
    MenuActions::Click(soundmanager);
}
