#pragma once
// The gun store: one gun on display at a time as a 3D model the player turns with a finger, its
// name, detail picture and text, and either its price with Buy (not owned) or Select (owned).
// Buying spends saved coins and adds the gun to the saved owned list; Select saves the gun and
// moves on to level selection. Putting a gun on display saves it as the mission's starting
// weapon (store index + 1, slot 0 being the empty hands).
//
// Every per-gun table (Items, ItemName, ItemNameKey, ItemDetail, ItemDetailKey, price,
// sprit_Detail, allGunsBtnImage) has one entry per gun, in store order.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

class GameObject;
class Image;
class Slider;
class SoundManager;
class Sprite;
class Text;

class Store : public Component {
  public:
    std::vector<GameObject*> Items;                     // the 3D model of each gun
    std::vector<std::string> ItemName;                  // English name of each gun
    std::vector<std::string> ItemNameKey;               // its text key (may be empty)
    std::vector<std::string> ItemDetail;                // English detail text of each gun
    std::vector<std::string> ItemDetailKey;             // its text key (may be empty)
    std::vector<int> price;                             // coins
    std::vector<std::shared_ptr<Sprite>> sprit_Detail;  // detail picture of each gun
    int index = 0;                                      // store index of the gun on display
    GameObject* errorPannel = nullptr;                  // "not enough coins"
    GameObject* buyButton = nullptr;
    GameObject* pricePannel = nullptr;
    GameObject* selectButton = nullptr;
    Text* totalCoins = nullptr;
    Text* priceText = nullptr;
    Text* item_name = nullptr;
    Text* item_detail = nullptr;  // the detail text of the gun on display
    Text* ammo = nullptr;
    Image* imageDetail = nullptr;
    GameObject* weaponMenu = nullptr;      // the store panel itself
    GameObject* MainControl = nullptr;     // the main menu, shown by Close
    GameObject* levelSelection = nullptr;  // shown by Select
    GameObject* WatchVideoPannel = nullptr;
    GameObject* gunStor = nullptr;
    Slider* Xpbar = nullptr;  // shows the unlock count
    SoundManager* soundmanager = nullptr;
    std::vector<Image*> allGunsBtnImage;  // each gun's selector button
    std::shared_ptr<Sprite> hoverImageGunBtn, normalImageGunBtn;
    Image* mainBg = nullptr;
    std::shared_ptr<Sprite> gunSlectionBg;
    int unlockGunDefult = 1;                // granted on the first run
    std::vector<int> purcaseItemindexList;  // working copy of the owned list
    std::vector<int> purchasedItemList;     // the same as last read

    void OnEnable() override;
    void Start() override;
    void Update() override;

    // Puts gun gunItem on display (clamped to the guns there are).
    void SelectedGun(int gunItem);
    void Buy();
    void CancelBtn();
    void SelectBtn();
    void Close();
    void WatchVideo();
    // Brings the buy or select state of the gun on display up to date (the main menu's Play).
    void ResetItem();

    int gunCount() const { return static_cast<int>(Items.size()); }
    bool Owns(int gun) const;

  private:
    void ReadOwned();
    void ShowOwnedState();
    void HideModels();
    void Click();
};
