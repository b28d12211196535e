#pragma once
// The local ad network's server: answers the providers' fill requests, the remote configuration
// and the reachability probe over HTTP on cpp-httplib. The game runs one inside its own process
// by default; breachline-adserver runs the same server on its own.
//   GET  /ping                                   200 "ok"
//   GET  /config                                 the remote configuration (JSON object)
//   GET  /fill?provider=N&kind=K&location=L      {"fill": false} or {"fill": true, "ad": {...}}
//   GET  /pictures/NAME.png                      a card's picture (image/png), 404 if unknown
//   POST /control/fill?provider=N&on=1|0         fill every request of N, or none
// Bad requests get 400 with a one-line reason.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "adserver/AdBook.h"

namespace httplib {
class Server;
}

class AdServer {
  public:
    explicit AdServer(AdBook book);
    ~AdServer();
    AdServer(const AdServer&) = delete;
    AdServer& operator=(const AdServer&) = delete;

    // Listens on host:port (0: a free port) in a thread of its own. Returns the port, or -1 when
    // it cannot listen.
    int Start(const std::string& host = "127.0.0.1", int port = 0);
    void Stop();
    int port() const { return port_; }
    std::string base() const;  // http://HOST:PORT

    // Fills every request of `provider` (on) or none (off), both kinds.
    void SetFill(int provider, bool on);
    void SetReplyDelay(double seconds);

    // The reply to one fill request (also what the fuzz target feeds the client).
    std::string FillReply(int provider, int kind, const std::string& location);

  private:
    void Routes();
    void Delay() const;

    AdBook book_;
    mutable std::mutex mutex_;
    std::array<std::array<long long, 2>, AdBook::kProviders> asked_{};
    long long served_ = 0;
    std::atomic<double> delay_{0.0};
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::string host_;
    int port_ = -1;
};
