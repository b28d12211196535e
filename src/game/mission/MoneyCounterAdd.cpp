/*
 * Runs the success panel's count-up and pays out the reward. OnEnable sets two timers: one shows
 * the decoration, the other starts the AddCoins coroutine, which writes each amount in steps,
 * reveals the buttons and adds rewardCount to the saved coins. The amounts in addCointList are for
 * display only; the payment comes from the run state.
 */
#include "game/mission/MoneyCounterAdd.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "game/mission/HudText.h"
#include "game/state/GameData.h"
#include "game/state/GlobalConstant.h"

void MoneyCounterAdd::OnEnable() {
    Invoke("StartOn", kStartDelay, [this] { StartOn(); });
    Invoke("ScoreCounter", kCountDelay, [this] { ScoreCounter(); });
}

void MoneyCounterAdd::StartOn() {
    if (startsObj) startsObj->SetActive(true);
}

void MoneyCounterAdd::ScoreCounter() {
    StartCoroutine("AddCoins", AddCoins());
}

Sequence MoneyCounterAdd::AddCoins() {
    HudText::Set(totalKill, std::to_string(GlobalConstant::totalKill));
    if (addCointList.size() > rewradMoneyText.size()) {
        Log::Error("MoneyCounterAdd: {} amounts but only {} texts; the rest count unseen",
                   addCointList.size(), rewradMoneyText.size());
    }
    // By index: the list is read as it stands when each amount starts.
    for (size_t i = 0; i < addCointList.size(); ++i) {
        const int amount = addCointList[i];
        tempMoney = 0;
        const int step = numOfiteration > 0 ? amount / numOfiteration : 0;
        // Integer division drops a remainder, which is added after the last step: 105 in 10 steps
        // shows 10, 20 and so on to 100, then 105. With 0 steps the rest is the whole amount.
        const int rest = amount - step * numOfiteration;
        if (coinsSource) coinsSource->Play();
        for (int n = 0; n < numOfiteration; ++n) {
            tempMoney += step;
            Write(i, tempMoney);
            co_await WaitForSeconds{rate};
        }
        tempMoney += rest;
        Write(i, tempMoney);
        if (coinsSource) coinsSource->Stop();
    }
    if (AllButton) AllButton->SetActive(true);
    if (GameData* progress = GameData::Instance) {
        progress->SetCoins(progress->GetCoins() + GlobalConstant::rewardCount);
    } else {
        Log::Error(
            "MoneyCounterAdd: no GameData in the loaded scenes; the reward of {} coins is lost",
            GlobalConstant::rewardCount);
    }
    // Emptied so that the next opening counts only amounts added since.
    addCointList.clear();
}

void MoneyCounterAdd::Write(size_t index, int value) {
    // An amount without a text of its own is still counted, but nothing is written.
    if (index < rewradMoneyText.size()) HudText::Set(rewradMoneyText[index], std::to_string(value));
}
