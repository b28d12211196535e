/*
 * Maps each saved value to a fixed key and default in PrefsStore: getters pass the default to use
 * when the key is absent, setters write straight through without range checks. The owned-gun list
 * goes through PrefsArrayCodec because it is an array under one key. Awake and OnDestroy maintain
 * the shared Instance pointer, which is null until a copy wakes; DeleteData erases keys so that
 * the defaults apply again.
 */
#include "game/state/GameData.h"

#include "engine/core/GameObject.h"
#include "engine/platform/PrefsStore.h"
#include "game/state/PrefsArrayCodec.h"

namespace {
// These strings are the names in the player's saved data, so their spelling must stay as it is:
// under a changed key an existing save would read as the default.
constexpr const char* kCoins = "coins";
constexpr const char* kPurchasedItem = "PurchasedItem";
constexpr const char* kGunDefult = "gunDefult";
constexpr const char* kCurrentGun = "currentGun";
constexpr const char* kSelectedGun = "SelectedGun";
constexpr const char* kGuns = "Guns";
constexpr const char* kWatchVideo1 = "GetWatchVideo1";
constexpr const char* kWatchVideo2 = "GetWatchVideo2";
constexpr const char* kWatchVideo3 = "GetWatchVideo3";
constexpr const char* kWatchVideo4 = "GetWatchVideo4";
constexpr const char* kGraphicSetting = "GraphicSetting";
constexpr const char* kSoundVolume = "SoundVolume";
constexpr const char* kSenstivity = "senstivity";
constexpr const char* kAmmo = "Ammo";

PrefsStore& Store() {
    return PrefsStore::Get();
}
}  // namespace

void GameData::Awake() {
    if (Instance == nullptr) Instance = this;
}

void GameData::Start() {
    gameObject().DontDestroyOnLoad();
}

void GameData::OnDestroy() {
    // A later copy that never became Instance leaves the pointer alone when destroyed; the holder
    // clears it so that no dangling pointer remains.
    if (Instance == this) Instance = nullptr;
}

int GameData::GetCoins() const {
    return Store().GetInt(kCoins, 0);
}
void GameData::SetCoins(int coins) {
    Store().SetInt(kCoins, coins);
}

std::vector<int> GameData::GetPurchaseItemList() const {
    // A fresh install owns the gun with store index 0.
    return PrefsArrayCodec::GetIntArray(kPurchasedItem, 0, 1);
}
void GameData::SetPurchasedItemList(const std::vector<int>& guns) {
    PrefsArrayCodec::SetIntArray(kPurchasedItem, guns);
}

int GameData::GetDefultGun() const {
    return Store().GetInt(kGunDefult, 0);
}
void GameData::SetDefultGun(int added) {
    Store().SetInt(kGunDefult, added);
}

int GameData::GetCurrentGunIndex() const {
    // Default 1 is the slot of store index 0, the gun a fresh install owns.
    return Store().GetInt(kCurrentGun, 1);
}
void GameData::SetCurrentGunIndex(int slot) {
    Store().SetInt(kCurrentGun, slot);
}

int GameData::GetSelectedGun() const {
    return Store().GetInt(kSelectedGun, 0);
}
void GameData::SetSelectedGun(int gun) {
    Store().SetInt(kSelectedGun, gun);
}

int GameData::GetGuns() const {
    // 0 already names a gun, so -1 stands for no purchase.
    return Store().GetInt(kGuns, -1);
}
void GameData::SetGuns(int gun) {
    Store().SetInt(kGuns, gun);
}

int GameData::GetWatchVideo1() const {
    return Store().GetInt(kWatchVideo1, 0);
}
void GameData::SetWatchVideo1(int count) {
    Store().SetInt(kWatchVideo1, count);
}
int GameData::GetWatchVideo2() const {
    return Store().GetInt(kWatchVideo2, 0);
}
void GameData::SetWatchVideo2(int count) {
    Store().SetInt(kWatchVideo2, count);
}
int GameData::GetWatchVideo3() const {
    return Store().GetInt(kWatchVideo3, 0);
}
void GameData::SetWatchVideo3(int count) {
    Store().SetInt(kWatchVideo3, count);
}
int GameData::GetWatchVideo4() const {
    return Store().GetInt(kWatchVideo4, 0);
}
void GameData::SetWatchVideo4(int count) {
    Store().SetInt(kWatchVideo4, count);
}

int GameData::GetGraphicLevel() const {
    return Store().GetInt(kGraphicSetting, 0);
}
void GameData::SetGraphicLevel(int level) {
    Store().SetInt(kGraphicSetting, level);
}

float GameData::GetVolum() const {
    return Store().GetFloat(kSoundVolume, 1);
}
void GameData::SetVolum(float volume) {
    Store().SetFloat(kSoundVolume, volume);
}

float GameData::GetSenstivty() const {
    return Store().GetFloat(kSenstivity, 3);
}
void GameData::SetSenstivty(float sensitivity) {
    Store().SetFloat(kSenstivity, sensitivity);
}

void GameData::DeleteData() {
    // Deletes the keys instead of writing zeros, so each getter's own default returns: -1 for the
    // last gun bought, not 0. Settings, video counts and the gun selection stay as they are.
    for (const char* key : {kCoins, kGuns, kPurchasedItem, kAmmo}) Store().DeleteKey(key);
}
