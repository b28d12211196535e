#include "game/ads/RewardedVideoProvider.h"

#include "game/ads/StandInVideoProvider.h"

namespace {
std::unique_ptr<RewardedVideoProvider>& Slot(VideoNetwork network) {
    static std::unique_ptr<RewardedVideoProvider> placement;
    static std::unique_ptr<RewardedVideoProvider> event;
    auto& slot = network == VideoNetwork::Placement ? placement : event;
    if (!slot) slot = std::make_unique<StandInVideoProvider>();
    return slot;
}
}  // namespace

RewardedVideoProvider& RewardedVideoProvider::For(VideoNetwork network) {
    return *Slot(network);
}

void RewardedVideoProvider::Install(VideoNetwork network,
                                    std::unique_ptr<RewardedVideoProvider> provider) {
    // The assignment destroys the previous provider, so a reference obtained earlier from For must
    // not be used afterwards.
    Slot(network) = provider ? std::move(provider) : std::make_unique<StandInVideoProvider>();
}
