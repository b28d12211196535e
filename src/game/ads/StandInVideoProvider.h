#pragma once
// The provider used while no advertising network is built in: never ready, so the mission's
// offers stay open until declined. Showing anyway logs "no video ready" and reports nothing.
#include "game/ads/RewardedVideoProvider.h"

class StandInVideoProvider : public RewardedVideoProvider {
  public:
    const char* name() const override { return "stand-in"; }
    bool IsReady(std::string_view placement) const override;
    void Show(std::string_view placement, ResultHandler onResult) override;
};
