#pragma once
// Web requests on libcurl. One worker thread runs every transfer; finished requests wait in a
// queue until the game thread collects them in the frame's completion phase, so callbacks never
// run on the worker and may touch the scene freely.
//
// Only https:// addresses are fetched from other machines; plain http:// is allowed to 127.0.0.1
// alone (the local ad and promotion servers). Redirects are followed by hand so each hop passes
// the same rule. A refused address completes with an error in the next delivery, like any other.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct HttpRequest {
    std::string url;
    std::string method = "GET";  // GET or POST
    std::string body;            // POST body
    std::vector<std::pair<std::string, std::string>> headers;
    float timeoutSeconds = 10.0f;         // whole request, redirects included
    std::size_t maxBodyBytes = 4u << 20;  // larger reply: error "body too large"
    int maxRedirects = 3;
};

struct HttpResponse {
    int status = 0;  // 0 when no reply
    std::string body;
    std::string error;  // empty on a reply; the reason otherwise
    bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

class Http {
  public:
    using Callback = std::function<void(const HttpResponse&)>;

    static Http& Instance();
    ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    // Returns the request's id (never 0). Callable from the game thread only.
    std::uint64_t Send(HttpRequest request, Callback done);
    std::uint64_t Get(const std::string& url, Callback done, float timeoutSeconds = 10.0f);
    void Cancel(std::uint64_t id);  // its callback never runs

    // Runs the callbacks of every finished request (frame phase 2).
    void DeliverCompletions();

    // On under --fixed-dt: delivery first waits for the requests in flight (each bounded by its
    // own timeout), so a scripted run sees every reply after the same number of frames.
    void SetWaitForReplies(bool wait);

    // Requests sent whose callback has not run yet (cancelled ones excluded).
    std::size_t InFlight() const;

    // Stops the worker and forgets every request: no callback runs after this. The next Send
    // starts a fresh worker (tests run many engines in one process).
    void Shutdown();

    // Whether a request may go to this address; the reason in *why when it may not.
    static bool IsAllowedUrl(const std::string& url, std::string* why = nullptr);

  private:
    Http();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
