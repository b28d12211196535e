// The browser's side of HttpWorker: every transfer is a fetch the browser runs on its own; its
// result is queued for the game thread's next delivery, as natively. There is no worker thread
// and nothing can block, so WaitIdle returns at once: a scripted run in the browser sees replies
// on whichever frame they arrive. The browser follows redirects itself (its own limit and its
// mixed-content rule apply to each hop).
#include "engine/platform/HttpWorker.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <unordered_map>

struct HttpWorker::Transfer {
    HttpWorker* owner = nullptr;
    std::uint64_t id = 0;
    std::size_t maxBodyBytes = 0;
    std::vector<std::string> headerText;      // owns what headerPointers point at
    std::vector<const char*> headerPointers;  // name, value, ..., nullptr
    std::string body;
    emscripten_fetch_t* fetch = nullptr;

    static void Done(emscripten_fetch_t* fetch);  // the browser's answer, success or not
};

namespace {
std::unordered_map<std::uint64_t, HttpWorker::Transfer*>& Live() {
    static std::unordered_map<std::uint64_t, HttpWorker::Transfer*> live;
    return live;
}

}  // namespace

void HttpWorker::Transfer::Done(emscripten_fetch_t* fetch) {
    auto* t = static_cast<HttpWorker::Transfer*>(fetch->userData);
    HttpResponse response;
    response.status = fetch->status;
    if (fetch->status == 0) {
        response.error = fetch->statusText[0] ? fetch->statusText : "no reply";
    } else if (static_cast<std::size_t>(fetch->numBytes) > t->maxBodyBytes) {
        response.error = "body too large";
    } else {
        response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    }
    emscripten_fetch_close(fetch);
    t->fetch = nullptr;
    t->owner->Finish(*t, std::move(response));
}

HttpWorker::HttpWorker() = default;

HttpWorker::~HttpWorker() {
    for (auto& t : running_) {
        if (t->fetch) emscripten_fetch_close(t->fetch);  // aborts it; no callback follows
        Live().erase(t->id);
    }
}

void HttpWorker::Submit(std::uint64_t id, HttpRequest request) {
    auto t = std::make_unique<Transfer>();
    t->owner = this;
    t->id = id;
    t->maxBodyBytes = request.maxBodyBytes;
    t->body = std::move(request.body);
    for (auto& [name, value] : request.headers) {
        t->headerText.push_back(name);
        t->headerText.push_back(value);
    }
    for (const std::string& text : t->headerText) t->headerPointers.push_back(text.c_str());
    t->headerPointers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, request.method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(request.timeoutSeconds * 1000.0f);
    attr.requestHeaders = t->headerPointers.size() > 1 ? t->headerPointers.data() : nullptr;
    if (!t->body.empty()) {
        attr.requestData = t->body.data();
        attr.requestDataSize = t->body.size();
    }
    attr.userData = t.get();
    attr.onsuccess = Transfer::Done;
    attr.onerror = Transfer::Done;
    ++unfinished_;
    Live()[id] = t.get();
    Transfer* raw = t.get();
    running_.push_back(std::move(t));
    raw->fetch = emscripten_fetch(&attr, request.url.c_str());
}

void HttpWorker::Abort(std::uint64_t id) {
    auto it = Live().find(id);
    if (it == Live().end()) return;
    Transfer* t = it->second;
    if (t->fetch) emscripten_fetch_close(t->fetch);
    t->fetch = nullptr;
    Live().erase(it);
    --unfinished_;
    std::erase_if(running_, [t](const std::unique_ptr<Transfer>& r) { return r.get() == t; });
}

std::vector<HttpCompletion> HttpWorker::TakeFinished() {
    return std::exchange(finished_, {});
}

void HttpWorker::WaitIdle(std::chrono::steady_clock::time_point) {}

void HttpWorker::Finish(Transfer& t, HttpResponse response) {
    finished_.push_back({t.id, std::move(response)});
    Live().erase(t.id);
    --unfinished_;
    const Transfer* done = &t;
    std::erase_if(running_, [done](const std::unique_ptr<Transfer>& r) { return r.get() == done; });
}
