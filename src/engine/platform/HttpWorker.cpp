#include "engine/platform/HttpWorker.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>

struct HttpWorker::Transfer {
    std::uint64_t id = 0;
    HttpRequest request;
    std::string url;  // the current hop
    int redirects = 0;
    std::chrono::steady_clock::time_point deadline;

    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() { Release(); }
    void Release() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
        easy = nullptr;
        headers = nullptr;
    }
};

namespace {
using Clock = std::chrono::steady_clock;

CURLM* Multi(void* m) {
    return static_cast<CURLM*>(m);
}

// libcurl's global set-up counts its callers, so each worker takes and gives back one share.
CURLM* StartCurl() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return curl_multi_init();
}

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpWorker::Transfer*>(user);
    const size_t bytes = size * count;
    if (t->body.size() + bytes > t->request.maxBodyBytes) {
        t->tooLarge = true;
        return 0;  // curl stops the transfer with a write error
    }
    t->body.append(data, bytes);
    return bytes;
}

long RemainingMs(const HttpWorker::Transfer& t) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(t.deadline - Clock::now());
    return std::max<long>(1, static_cast<long>(left.count()));
}

// Configures a fresh easy handle for the transfer's current hop.
void Configure(HttpWorker::Transfer& t) {
    t.Release();
    t.body.clear();
    t.tooLarge = false;
    t.errorText[0] = '\0';
    CURL* e = curl_easy_init();
    t.easy = e;
    curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);  // each hop is checked here instead
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // A proxy from the environment must never see the local servers' traffic.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "127.0.0.1");
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, RemainingMs(t));
    // Plain http goes only to this machine's own servers (see Http): their replies cross no
    // wire, so compressing them would cost both ends CPU for nothing.
    if (!t.url.starts_with("http://")) curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Breachline");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.request.maxBodyBytes));
    for (const auto& [name, value] : t.request.headers)
        t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
    if (t.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    if (t.request.method == "POST") {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.request.body.data());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(t.request.body.size()));
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
}

bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}
}  // namespace

HttpWorker::HttpWorker() : multi_(StartCurl()) {
    // A few connections per server, as browsers do; more requests wait their turn inside curl
    // (their timeouts still run). Small local servers drop connections past a short backlog.
    curl_multi_setopt(Multi(multi_), CURLMOPT_MAX_HOST_CONNECTIONS, 4L);
    thread_ = std::thread([this] { Run(); });
}

HttpWorker::~HttpWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    curl_multi_wakeup(Multi(multi_));
    thread_.join();
    curl_multi_cleanup(Multi(multi_));
    curl_global_cleanup();
}

void HttpWorker::Submit(std::uint64_t id, HttpRequest request) {
    {
        std::lock_guard lock(mutex_);
        queued_.emplace_back(id, std::move(request));
        ++unfinished_;
    }
    curl_multi_wakeup(Multi(multi_));
}

void HttpWorker::Abort(std::uint64_t id) {
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(queued_.begin(), queued_.end(),
                               [id](const auto& q) { return q.first == id; });
        if (it != queued_.end()) {
            queued_.erase(it);
            --unfinished_;
        } else {
            aborted_.insert(id);
        }
        std::erase_if(finished_, [id](const HttpCompletion& c) { return c.id == id; });
        if (unfinished_ == 0) idle_.notify_all();
    }
    curl_multi_wakeup(Multi(multi_));
}

std::vector<HttpCompletion> HttpWorker::TakeFinished() {
    std::lock_guard lock(mutex_);
    return std::exchange(finished_, {});
}

void HttpWorker::WaitIdle(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    idle_.wait_until(lock, deadline, [this] { return unfinished_ == 0; });
}

void HttpWorker::Run() {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
        }
        StartQueued();
        DropAborted();
        int active = 0;
        curl_multi_perform(Multi(multi_), &active);
        Collect();
        // Sleeps until a socket is ready, a transfer's timer fires, or Submit/Abort wake it.
        curl_multi_poll(Multi(multi_), nullptr, 0, 1000, nullptr);
    }
    for (auto& t : running_) curl_multi_remove_handle(Multi(multi_), t->easy);
    running_.clear();
}

void HttpWorker::StartQueued() {
    std::deque<std::pair<std::uint64_t, HttpRequest>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(queued_);
    }
    for (auto& [id, request] : batch) {
        auto t = std::make_unique<Transfer>();
        t->id = id;
        t->url = request.url;
        const auto timeout = std::chrono::duration<float>(std::max(0.001f, request.timeoutSeconds));
        t->deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(timeout);
        t->request = std::move(request);
        Configure(*t);
        curl_multi_add_handle(Multi(multi_), t->easy);
        running_.push_back(std::move(t));
    }
}

void HttpWorker::DropAborted() {
    std::lock_guard lock(mutex_);
    if (aborted_.empty()) return;
    std::erase_if(running_, [&](const std::unique_ptr<Transfer>& t) {
        if (!aborted_.count(t->id)) return false;
        curl_multi_remove_handle(Multi(multi_), t->easy);
        --unfinished_;
        return true;
    });
    aborted_.clear();  // ids not running any more finished before the abort reached here
    if (unfinished_ == 0) idle_.notify_all();
}

void HttpWorker::Collect() {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(Multi(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        const CURLcode code = msg->data.result;
        curl_multi_remove_handle(Multi(multi_), t->easy);

        HttpResponse response;
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
            char* location = nullptr;
            curl_easy_getinfo(t->easy, CURLINFO_REDIRECT_URL, &location);
            if (IsRedirect(static_cast<int>(status)) && location &&
                Redirect(*t, static_cast<int>(status), location))
                continue;
            response.status = static_cast<int>(status);
            if (t->errorText[0])
                response.error = t->errorText;  // a redirect that may not be followed
            else
                response.body = std::move(t->body);
        } else if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            response.error = "body too large";
        } else {
            response.error = t->errorText[0] ? t->errorText : curl_easy_strerror(code);
        }
        Finish(*t, std::move(response));
    }
}

// Starts the next hop on the same transfer, or records why it may not go there. True when the
// transfer goes on.
bool HttpWorker::Redirect(Transfer& t, int status, const char* location) {
    std::string why;
    if (t.redirects >= t.request.maxRedirects) {
        std::snprintf(t.errorText, sizeof t.errorText, "too many redirects (limit %d)",
                      t.request.maxRedirects);
        return false;
    }
    if (!Http::IsAllowedUrl(location, &why)) {
        std::snprintf(t.errorText, sizeof t.errorText, "redirect refused: %s", why.c_str());
        return false;
    }
    ++t.redirects;
    t.url = location;
    // As browsers do: 303, and 301/302 after a POST, go on as a GET without the body.
    if (status == 303 || ((status == 301 || status == 302) && t.request.method == "POST")) {
        t.request.method = "GET";
        t.request.body.clear();
    }
    Configure(t);
    curl_multi_add_handle(Multi(multi_), t.easy);
    return true;
}

void HttpWorker::Finish(Transfer& t, HttpResponse response) {
    const std::uint64_t id = t.id;
    std::erase_if(running_, [&](const std::unique_ptr<Transfer>& r) { return r.get() == &t; });
    std::lock_guard lock(mutex_);
    --unfinished_;
    if (!aborted_.count(id)) finished_.push_back({id, std::move(response)});
    if (unfinished_ == 0) idle_.notify_all();
}
