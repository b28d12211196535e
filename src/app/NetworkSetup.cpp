/*
 * Applies the network settings to the ad networks, the reachability probe and the remote
 * configuration. They share one base address, which comes from the local ad server or the
 * settings, or stays empty.
 */
#include "app/NetworkSetup.h"

#include <filesystem>
#include <memory>

#include "app/LocalAdServer.h"
#include "engine/core/ContentFolder.h"
#include "engine/core/Engine.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/NetSettings.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/RemoteConfig.h"
#include "engine/platform/ads/AdNetworkModule.h"
#include "engine/platform/ads/AdNetworks.h"
#include "engine/platform/ads/AdSlot.h"

namespace {
// A configured URL wins over the base. With neither, the result is empty rather than a bare path
// such as "/ping".
std::string OrDefault(const std::string& configured, const std::string& base, const char* path) {
    if (!configured.empty()) return configured;
    return base.empty() ? std::string() : base + path;
}
}  // namespace

void AddNetworkModules() {
    Engine& engine = Engine::Get();
    const NetSettings settings = NetSettings::Load();
    std::string base;
    // Anything but "local" or "none" is taken as the server's address. With "none", or a local
    // server that fails to start, base stays empty.
    if (settings.adServer == "local") {
        if (auto server = StartLocalAdServer(ContentFolder::Resolve(settings.adServerFile), base))
            engine.AddModule(std::move(server));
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
