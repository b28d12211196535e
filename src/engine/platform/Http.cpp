/*
 * Tracks each request from Send to its callback. Send records the callback under a new id, then
 * either hands the request to the worker or puts a ready-made error in the refused list;
 * DeliverCompletions merges both sources, sorts them by id and runs the callbacks. The pending map
 * decides what is still wanted: Cancel and Shutdown erase entries from it, and a completion
 * without an entry is dropped. The map has no lock, so these calls belong on one thread.
 */
#include "engine/platform/Http.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>

#include "engine/platform/HttpUrl.h"
#include "engine/platform/HttpWorker.h"

struct Http::Impl {
    struct Pending {
        Callback done;
        float timeoutSeconds = 0.0f;
    };

    std::unique_ptr<HttpWorker> worker;  // started by the first request
    std::unordered_map<std::uint64_t, Pending> pending;
    std::vector<HttpCompletion> refused;  // completed on the game thread, delivered next
    std::uint64_t nextId = 1;
    bool waitForReplies = false;
};

Http& Http::Instance() {
    static Http http;
    return http;
}

Http::Http() : impl_(std::make_unique<Impl>()) {}

Http::~Http() {
    Shutdown();
}

bool Http::IsAllowedUrl(const std::string& url, std::string* why) {
    auto refuse = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    std::string s, h;
    const bool parsed = SplitHttpUrl(url, s, h);
    if (!parsed) return refuse("not a web address");
    if (s == "https") return true;
    // The host is compared as text, so "localhost" does not pass even where it names this machine.
    if (s == "http" && h == "127.0.0.1") return true;
    if (s == "http") return refuse("plain http is allowed only to 127.0.0.1");
    return refuse("only http and https addresses are fetched");
}

std::uint64_t Http::Send(HttpRequest request, Callback done) {
    const std::uint64_t id = impl_->nextId++;
    // Registered before the checks, so a refused request is found in pending at delivery and its
    // callback gets the error.
    impl_->pending[id] = {std::move(done), request.timeoutSeconds};
    std::string why;
    if (request.method != "GET" && request.method != "POST") {
        impl_->refused.push_back({id, {0, {}, "unsupported method " + request.method}});
    } else if (!IsAllowedUrl(request.url, &why)) {
        impl_->refused.push_back({id, {0, {}, "refused " + request.url + ": " + why}});
    } else {
        if (!impl_->worker) impl_->worker = std::make_unique<HttpWorker>();
        impl_->worker->Submit(id, std::move(request));
    }
    return id;
}

std::uint64_t Http::Get(const std::string& url, Callback done, float timeoutSeconds) {
    HttpRequest request;
    request.url = url;
    request.timeoutSeconds = timeoutSeconds;
    return Send(std::move(request), std::move(done));
}

void Http::Cancel(std::uint64_t id) {
    if (impl_->pending.erase(id) == 0) return;
    if (impl_->worker) impl_->worker->Abort(id);
}

void Http::DeliverCompletions() {
    if (impl_->pending.empty()) return;
    if (impl_->waitForReplies && impl_->worker) {
        float longest = 0.0f;
        // The transfers overlap, so the longest timeout bounds them all: with 3 s and 10 s
        // pending, the wait lasts 12 s at most.
        for (const auto& [id, p] : impl_->pending) longest = std::max(longest, p.timeoutSeconds);
        // Each transfer ends by its own timeout; the margin only covers a worker that is stuck.
        const auto bound = std::chrono::duration<float>(longest + 2.0f);
        impl_->worker->WaitIdle(std::chrono::steady_clock::now() +
                                std::chrono::duration_cast<std::chrono::milliseconds>(bound));
    }
    // Emptied before any callback runs: a callback that sends a request which is refused adds to
    // the new list, and that error waits for the next delivery.
    std::vector<HttpCompletion> done = std::exchange(impl_->refused, {});
    if (impl_->worker) {
        auto finished = impl_->worker->TakeFinished();
        done.insert(done.end(), std::make_move_iterator(finished.begin()),
                    std::make_move_iterator(finished.end()));
    }
    // Ids grow with each Send, so replies that came in together run in the order they were asked.
    std::sort(done.begin(), done.end(),
              [](const HttpCompletion& a, const HttpCompletion& b) { return a.id < b.id; });
    for (HttpCompletion& c : done) {
        auto it = impl_->pending.find(c.id);
        if (it == impl_->pending.end()) continue;  // cancelled, or dropped by a shutdown
        // The callback is moved out and its entry erased before the call, because it may call
        // Send, Cancel or Shutdown and so change the map; the iterator is not used afterwards.
        Callback callback = std::move(it->second.done);
        impl_->pending.erase(it);
        if (callback) callback(c.response);
    }
}

void Http::SetWaitForReplies(bool wait) {
    impl_->waitForReplies = wait;
}

std::size_t Http::InFlight() const {
    return impl_->pending.size();
}

void Http::Shutdown() {
    impl_->worker.reset();
    impl_->pending.clear();
    impl_->refused.clear();
}
