#include "app/NetworkSetup.h"

#include <filesystem>
#include <memory>

#include "adserver/AdServer.h"
#include "engine/core/ContentFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/NetSettings.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/RemoteConfig.h"
#include "engine/platform/ads/AdNetworkModule.h"
#include "engine/platform/ads/AdNetworks.h"
#include "engine/platform/ads/AdSlot.h"

namespace {
// Owns the in-process ad server for the life of the engine.
class LocalAdServerModule : public EngineModule {
  public:
    explicit LocalAdServerModule(const std::filesystem::path& book)
        : server_(AdBook::Load(book.string())) {}
    const char* name() const override { return "adserver"; }
    bool Start() { return server_.Start("127.0.0.1", 0) > 0; }
    std::string base() const { return server_.base(); }
    void Shutdown() override { server_.Stop(); }

  private:
    AdServer server_;
};

std::string OrDefault(const std::string& configured, const std::string& base, const char* path) {
    if (!configured.empty()) return configured;
    return base.empty() ? std::string() : base + path;
}
}  // namespace

void AddNetworkModules() {
    Engine& engine = Engine::Get();
    const NetSettings settings = NetSettings::Load();
    std::string base;
    if (settings.adServer == "local") {
        auto server =
            std::make_unique<LocalAdServerModule>(ContentFolder::Resolve(settings.adServerFile));
        if (server->Start()) {
            base = server->base();
            engine.AddModule(std::move(server));
        } else {
            Log::Error("ad server: the local one could not start; no ad will fill");
        }
    } else if (settings.adServer != "none") {
        base = settings.adServer;
    }
    engine.AddModule(CreateAdNetworkModule());
    AdNetworks::SetServer(base);
    AdSlot::requestTimeout = settings.requestTimeoutSeconds;
    Reachability::Configure(OrDefault(settings.reachabilityUrl, base, "/ping"),
                            settings.reachabilitySeconds);
    RemoteConfig::Configure(OrDefault(settings.remoteConfigUrl, base, "/config"),
                            DataFolder::Path() / "remote_config.json",
                            settings.requestTimeoutSeconds);
}
