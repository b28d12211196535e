#pragma once
// The success panel's reward counter. When the panel opens it shows the kill count, then counts
// each amount it was handed up from zero in `numOfiteration` steps, `rate` game seconds apart,
// with the coin sound; only when the last amount is shown does it reveal the panel's buttons and
// credit the mission reward (run-state `rewardCount`) to the saved coins. Leaving the scene
// before that loses the reward.
#include <vector>

#include "engine/core/Component.h"

class AudioSource;
class Text;

class MoneyCounterAdd : public Component {
  public:
    std::vector<int> addCointList;       // amounts to count, in order: reward, new balance
    int numOfiteration = 10;             // steps per amount (0 writes each amount at once)
    float rate = 0.1f;                   // game seconds after each step
    std::vector<Text*> rewradMoneyText;  // text i shows amount i
    Text* totalKill = nullptr;           // the mission's kill count
    AudioSource* coinsSource = nullptr;  // coin sound while an amount counts
    GameObject* startsObj = nullptr;     // decoration shown shortly after the panel opens
    GameObject* AllButton = nullptr;     // the panel's buttons, hidden until counting ends
    int tempMoney = 0;                   // value shown for the amount being counted

    static constexpr float kStartDelay = 0.5f;  // game seconds before the decoration
    static constexpr float kCountDelay = 1.5f;  // game seconds before the count-up

    void OnEnable() override;
    void StartOn();
    void ScoreCounter();
    Sequence AddCoins();

  private:
    void Write(size_t index, int value);
};
