/*
 * Serves an AdBook over HTTP and decides which fill requests get an ad. Start binds the port and
 * runs the httplib loop on a thread of its own; Stop ends that loop and joins the thread. Handlers
 * run on the library's threads, so mutex_ guards the fill rates and the counters, and the reply
 * delay is atomic. A fill request is checked by its handler, then FillReply deals the fill, picks
 * the next card and builds the JSON.
 */
#include "adserver/AdServer.h"

#include <httplib.h>

#include <chrono>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/ads/AdCreative.h"

namespace {
// Returns the value of a query parameter of 1 to 64 bytes, or empty.
std::string Param(const httplib::Request& req, const char* name) {
    if (!req.has_param(name)) return {};
    std::string v = req.get_param_value(name);
    // An overlong provider, kind or on value is thus refused just like a missing one.
    return v.size() <= 64 ? v : std::string();
}

int Provider(const std::string& text) {
    return text.size() == 1 && text[0] >= '0' && text[0] < '0' + AdBook::kProviders ? text[0] - '0'
                                                                                    : -1;
}

void Refuse(httplib::Response& res, const char* reason) {
    res.status = 400;
    res.set_content(reason, "text/plain");
}
}  // namespace

// The delay is taken from book_, since the parameter has been moved from by then; that relies on
// book_ being declared before delay_ in the class.
AdServer::AdServer(AdBook book) : book_(std::move(book)), delay_(book_.replyDelaySeconds) {}

AdServer::~AdServer() {
    Stop();
}

std::string AdServer::base() const {
    return "http://" + host_ + ":" + std::to_string(port_);
}

// The counts in asked_ stay as they are: rates 1 and 0 fill every request or none whatever the
// count.
void AdServer::SetFill(int provider, bool on) {
    if (provider < 0 || provider >= AdBook::kProviders) return;
    std::lock_guard lock(mutex_);
    book_.fillRates[static_cast<size_t>(provider)] = {on ? 1.0 : 0.0, on ? 1.0 : 0.0};
}

void AdServer::SetReplyDelay(double seconds) {
    delay_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
}

// The handlers that wait call this before they take mutex_, so no request sleeps while holding the
// lock.
void AdServer::Delay() const {
    const double d = delay_;
    if (d > 0) std::this_thread::sleep_for(std::chrono::duration<double>(d));
}

// Neither index is checked here: provider must be 0 to 3 and kind 0 (interstitial) or 1
// (rewarded).
std::string AdServer::FillReply(int provider, int kind, const std::string& location) {
    std::lock_guard lock(mutex_);
    const auto p = static_cast<size_t>(provider);
    const auto k = static_cast<size_t>(kind);
    const double rate = book_.fillRates[p][k];
    // At a rate of 0.25, n = 0, 1 and 2 leave the floor at 0 and n = 3 lifts it to 1, so the 4th,
    // 8th and 12th requests fill.
    long long& n = asked_[p][k];
    // Deals fills evenly: the n-th request fills when it carries the running share past a whole.
    const bool fill =
        std::floor(static_cast<double>(n + 1) * rate) > std::floor(static_cast<double>(n) * rate);
    ++n;
    if (!fill) return R"({"fill":false})";
    static const AdBook::Card kPlain{"Breachline", "Thanks for playing.", "#2a6fdb", {}, 0};
    // served_ moves on only when an ad goes out, and the providers and kinds share it, so they
    // take turns through one list: with 3 cards, served_ = 4 picks cards[1]. The plain card also
    // avoids a remainder by zero.
    const AdBook::Card& card = book_.cards.empty()
                                   ? kPlain
                                   : book_.cards[static_cast<size_t>(served_) % book_.cards.size()];
    nlohmann::json ad{{"id", "card-" + std::to_string(served_ % 1000000)},
                      {"title", card.title},
                      {"body", card.body},
                      {"colour", card.colour}};
    if (!card.picture.empty()) ad["picture"] = std::string(AdCreative::kPicturePath) + card.picture;
    ++served_;
    ad["closeDelay"] = book_.closeDelay;
    ad["seconds"] = book_.rewardedSeconds;
    ad["reward"] = {{"amount", book_.rewardAmount}, {"currency", book_.rewardCurrency}};
    (void)location;
    return nlohmann::json{{"fill", true}, {"ad", ad}}.dump();
}

void AdServer::Routes() {
    httplib::Server& s = *server_;
    s.Get("/ping", [this](const httplib::Request&, httplib::Response& res) {
        Delay();
        res.set_content("ok", "text/plain");
    });
    s.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
        Delay();
        std::lock_guard lock(mutex_);
        res.set_content(book_.remoteConfig.dump(), "application/json");
    });
    s.Get("/fill", [this](const httplib::Request& req, httplib::Response& res) {
        Delay();
        const int provider = Provider(Param(req, "provider"));
        const std::string kind = Param(req, "kind");
        if (provider < 0) return Refuse(res, "provider: expected 0 to 3");
        if (kind != "interstitial" && kind != "rewarded")
            return Refuse(res, "kind: expected interstitial or rewarded");
        res.set_content(FillReply(provider, kind == "rewarded" ? 1 : 0, Param(req, "location")),
                        "application/json");
    });
    // Only the pictures the book loaded, by their checked names: nothing else on disk is reachable.
    s.Get(R"(/pictures/([A-Za-z0-9_.-]{1,80}))",
          [this](const httplib::Request& req, httplib::Response& res) {
              Delay();
              // Read without mutex_, because the pictures do not change after construction.
              const auto it = book_.pictures.find(std::string(req.matches[1]));
              if (it == book_.pictures.end()) {
                  res.status = 404;
                  res.set_content("no such picture", "text/plain");
                  return;
              }
              res.set_content(*it->second, "image/png");
          });
    // Does not call Delay, so fills can be switched at once even while other replies are slowed.
    s.Post("/control/fill", [this](const httplib::Request& req, httplib::Response& res) {
        const int provider = Provider(Param(req, "provider"));
        const std::string on = Param(req, "on");
        if (provider < 0) return Refuse(res, "provider: expected 0 to 3");
        if (on != "1" && on != "0") return Refuse(res, "on: expected 1 or 0");
        SetFill(provider, on == "1");
        res.set_content("ok", "text/plain");
    });
}

int AdServer::Start(const std::string& host, int port) {
    Stop();
    server_ = std::make_unique<httplib::Server>();
    Routes();
    host_ = host;
    // Binding happens here and not in the thread, so the chosen port, or the failure, is known to
    // the caller on return.
    port_ = port == 0 ? server_->bind_to_any_port(host)
                      : (server_->bind_to_port(host, port) ? port : -1);
    if (port_ < 0) {
        Log::Error("ad server: cannot listen on {}:{}", host, port);
        server_.reset();
        return -1;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop before the loop runs would be lost and leave the thread listening for ever.
    for (int i = 0; i < 2000 && !server_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port_;
}

// The order matters: stop makes the loop return, join waits for that, and only then is the server
// destroyed, as the thread uses it until it ends. A second call finds nothing left to do.
void AdServer::Stop() {
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
    port_ = -1;
}
