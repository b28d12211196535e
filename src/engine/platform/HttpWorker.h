#pragma once
// The thread behind Http: runs every transfer at once on one curl multi handle and queues the
// results for the game thread. Nothing here ever calls game code.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

#include "engine/platform/Http.h"

struct HttpCompletion {
    std::uint64_t id = 0;
    HttpResponse response;
};

class HttpWorker {
  public:
    HttpWorker();
    ~HttpWorker();  // stops the thread, drops every transfer unreported
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    void Submit(std::uint64_t id, HttpRequest request);
    void Abort(std::uint64_t id);  // its result is never queued
    std::vector<HttpCompletion> TakeFinished();

    // Blocks until every submitted request has finished (or was aborted), or the deadline passes.
    void WaitIdle(std::chrono::steady_clock::time_point deadline);

    struct Transfer;  // one request on its way (public for curl's callbacks)

  private:
    void Run();
    void StartQueued();
    void DropAborted();
    void Collect();
    void Finish(Transfer& t, HttpResponse response);
    bool Redirect(Transfer& t, int status, const char* location);

    void* multi_ = nullptr;  // CURLM*, created before the thread starts so wake-ups always land
    std::thread thread_;

    mutable std::mutex mutex_;
    std::condition_variable idle_;
    bool stopping_ = false;
    std::deque<std::pair<std::uint64_t, HttpRequest>> queued_;
    std::unordered_set<std::uint64_t> aborted_;
    std::vector<HttpCompletion> finished_;
    std::size_t unfinished_ = 0;  // queued + running, under mutex_

    std::vector<std::unique_ptr<Transfer>> running_;  // worker thread only
};
