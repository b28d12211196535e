/*
 * Adds console commands for testing ads: one overrides whether the network counts as reachable,
 * the other tells the ad server which providers to fill. Register ties both handlers and two
 * readable variables to the console. Each handler checks its arguments before changing anything
 * and answers bad input with the usage text.
 */
#include "game/ads/AdsCommands.h"

#include <fmt/format.h>

#include <optional>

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
    Console& c = Console::Get();
    if (a.empty()) {
        return Print(fmt::format("net {}: {}", Reachability::ModeName(Reachability::mode()),
                                 Reachability::IsReachable() ? "reachable" : "not reachable"));
    }
    if (!Console::Count(a, 1)) return c.Usage("net");
    const std::string& mode = a[0];
    if (mode == "online") {
        Reachability::SetMode(Reachability::Mode::Online);
    } else if (mode == "offline") {
        Reachability::SetMode(Reachability::Mode::Offline);
    } else if (mode == "auto") {
        Reachability::SetMode(Reachability::Mode::Auto);
        // Probes at once, rather than leaving the result to whenever the next probe happens.
        Reachability::Probe();
    } else {
        return c.Usage("net", "expected online, offline or auto");
    }
    Print(fmt::format("net {}", mode));
}

void Fill(const Console::Args& a) {
    Console& c = Console::Get();
    if (!Console::Count(a, 3)) return c.Usage("ads");
    if (a[0] != "fill") return c.Usage("ads", "expected 'fill'");
    const std::optional<int> provider = Console::Int(a, 1, 0, 3);
    const std::optional<bool> on = Console::Bool(a, 2);
    // Either value is empty when it fails to parse or, for the provider, lies outside 0 to 3.
    if (!provider || !on) return c.Usage("ads");
    const std::string& server = AdNetworks::server();
    if (server.empty()) return Print("ads fill: no ad server is set");
    HttpRequest request;
    request.method = "POST";
    // For example, "ads fill 2 on" posts to /control/fill?provider=2&on=1.
    request.url = fmt::format("{}/control/fill?provider={}&on={}", server, *provider, *on ? 1 : 0);
    request.timeoutSeconds = 5.0f;
    const std::string what = fmt::format("ads fill {} {}", *provider, *on ? "on" : "off");
    // The label is captured by value, so it stays valid if the reply comes after this function
    // returns. Only a failure prints from here, with the HTTP status standing in when there is no
    // error text.
    Http::Instance().Send(std::move(request), [what](const HttpResponse& reply) {
        if (!reply.ok())
            Print(fmt::format("{}: the ad server refused ({})", what,
                              reply.error.empty() ? std::to_string(reply.status) : reply.error));
    });
    // Printed whatever the reply turns out to be, so this line confirms the request and not its
    // success.
    Print(what);
}
}  // namespace

void AdsCommands::Register() {
    Console& c = Console::Get();
    c.Register("net", "net [online|offline|auto]",
               "forces the network to count as reachable or not, or back to the real probe", Net);
    c.Register("ads", "ads fill N on|off",
               "asks the ad server to fill every request of provider N (0-3), or none", Fill);
    // The lambdas read the current value when called, not a copy taken at registration.
    c.RegisterVar("ads.count", [] { return std::to_string(AdsIds_ZK::adsCount); });
    c.RegisterVar("ads.shown", [] { return AdNetworks::lastShown(); });
}
