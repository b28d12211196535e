#pragma once
// The saved-progress accessor: one get and one set per stored key, so key names and defaults
// live in one place. Holds no data itself; every call goes straight to PrefsStore::Get(), and
// each set is saved before it returns.
//
// Placed in the start-up scene: the first copy to wake becomes Instance and is kept across every
// later scene load; a copy made by loading that scene again leaves Instance alone.
#include <vector>

#include "engine/core/Component.h"

class GameData : public Component {
  public:
    static inline GameData* Instance = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    int GetCoins() const;  // coin balance; 0 on a fresh install
    void SetCoins(int coins);

    // Store indices of the owned guns in the order obtained (repeats possible); (0) when fresh.
    std::vector<int> GetPurchaseItemList() const;
    void SetPurchasedItemList(const std::vector<int>& guns);  // replaces the list whole

    int GetDefultGun() const;  // 1 once the starting gun was added to the owned list, else 0
    void SetDefultGun(int added);

    int GetCurrentGunIndex() const;  // weapon slot at mission start: store index + 1; default 1
    void SetCurrentGunIndex(int slot);

    int GetSelectedGun() const;  // store index last confirmed in the store; default 0
    void SetSelectedGun(int gun);

    int GetGuns() const;  // the gun bought last; -1 before any purchase
    void SetGuns(int gun);

    // Videos watched for each of the four free-coins offers.
    int GetWatchVideo1() const;
    void SetWatchVideo1(int count);
    int GetWatchVideo2() const;
    void SetWatchVideo2(int count);
    int GetWatchVideo3() const;
    void SetWatchVideo3(int count);
    int GetWatchVideo4() const;
    void SetWatchVideo4(int count);

    int GetGraphicLevel() const;  // graphics level 0, 1 or 2
    void SetGraphicLevel(int level);

    float GetVolum() const;  // master volume 0..1; default 1
    void SetVolum(float volume);

    float GetSenstivty() const;  // look sensitivity; default 3
    void SetSenstivty(float sensitivity);

    // Forgets the coins, the last bought gun, the owned list and the ammunition: coins read 0
    // and the owned list (0) again.
    void DeleteData();
};
