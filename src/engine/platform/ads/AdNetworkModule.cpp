/*
 * Ties the ad providers to the engine's module lifecycle: completions pass straight through to the
 * shared queue, and shut-down clears the providers first, then the server address, the presenter
 * and the network services.
 */
#include "engine/platform/ads/AdNetworkModule.h"

#include "engine/platform/Reachability.h"
#include "engine/platform/RemoteConfig.h"
#include "engine/platform/ads/AdNetworks.h"
#include "engine/platform/ads/AdPresenter.h"

namespace {
class AdNetworkModule : public EngineModule {
  public:
    const char* name() const override { return "ads"; }
    void DeliverCompletions() override { AdNetworks::DeliverCompletions(); }
    void Shutdown() override {
        AdNetworks::Reset();
        AdNetworks::SetServer({});
        AdPresenter::Install(nullptr);
        Reachability::Reset();
        RemoteConfig::Reset();
    }
};
}  // namespace

std::unique_ptr<EngineModule> CreateAdNetworkModule() {
    return std::make_unique<AdNetworkModule>();
}
