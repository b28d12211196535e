#include "game/ads/AdsCommands.h"

#include <fmt/format.h>

#include "engine/core/Console.h"
#include "engine/platform/Http.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/ads/AdNetworks.h"
#include "game/ads/AdsIds_ZK.h"

namespace {
void Print(std::string line) {
    Console::Get().Print(std::move(line));
}

void Net(const Console::Args& a) {
    if (a.empty()) {
        return Print(fmt::format("net {}: {}", Reachability::ModeName(Reachability::mode()),
                                 Reachability::IsReachable() ? "reachable" : "not reachable"));
    }
    if (a.size() == 1 && a[0] == "online") {
        Reachability::SetMode(Reachability::Mode::Online);
    } else if (a.size() == 1 && a[0] == "offline") {
        Reachability::SetMode(Reachability::Mode::Offline);
    } else if (a.size() == 1 && a[0] == "auto") {
        Reachability::SetMode(Reachability::Mode::Auto);
        Reachability::Probe();
    } else {
        return Print("net: expected online, offline or auto");
    }
    Print(fmt::format("net {}", a[0]));
}

void Fill(const Console::Args& a) {
    if (a.size() != 3 || a[0] != "fill" || a[1].size() != 1 || a[1][0] < '0' || a[1][0] > '3' ||
        (a[2] != "on" && a[2] != "off"))
        return Print("ads: expected 'ads fill N on|off' with a provider N from 0 to 3");
    const std::string& server = AdNetworks::server();
    if (server.empty()) return Print("ads fill: no ad server is set");
    HttpRequest request;
    request.method = "POST";
    request.url = server + "/control/fill?provider=" + a[1] + "&on=" + (a[2] == "on" ? "1" : "0");
    request.timeoutSeconds = 5.0f;
    const std::string what = fmt::format("ads fill {} {}", a[1], a[2]);
    Http::Instance().Send(std::move(request), [what](const HttpResponse& reply) {
        if (!reply.ok())
            Print(fmt::format("{}: the ad server refused ({})", what,
                              reply.error.empty() ? std::to_string(reply.status) : reply.error));
    });
    Print(what);
}
}  // namespace

void AdsCommands::Register() {
    Console& c = Console::Get();
    c.Register("net", "net [online|offline|auto]",
               "forces the network to count as reachable or not, or back to the real probe", Net);
    c.Register("ads", "ads fill N on|off",
               "asks the ad server to fill every request of provider N (0-3), or none", Fill);
    c.RegisterVar("ads.count", [] { return std::to_string(AdsIds_ZK::adsCount); });
    c.RegisterVar("ads.shown", [] { return AdNetworks::lastShown(); });
}
