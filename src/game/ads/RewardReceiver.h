#pragma once
// A component that pays some reward codes of a finished rewarded video (the free-coins screen
// codes 1-4, the mission controller 5 and 6). The reward hub finds the active ones in the loaded
// scenes when a reward arrives.
class RewardReceiver {
  public:
    virtual ~RewardReceiver() = default;
    // Pays `code` if it is one of this receiver's; true when it did.
    virtual bool ReceiveReward(int code) = 0;
};
