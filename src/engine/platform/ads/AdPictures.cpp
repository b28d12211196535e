/*
 * Fetches card pictures over HTTP and remembers the outcomes in one shared map. A known path is
 * answered from the map before Fetch returns; an unknown one goes out as a request, whose reply
 * may add an entry before done runs.
 */
#include "engine/platform/ads/AdPictures.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/platform/Http.h"
#include "engine/platform/ads/AdCreative.h"

namespace {
// Known pictures by path; a null entry is one the server refused.
std::map<std::string, AdPictures::Bytes>& Known() {
    static auto* known = new std::map<std::string, AdPictures::Bytes>;
    return *known;
}
}  // namespace

std::uint64_t AdPictures::Fetch(const std::string& server, const std::string& path,
                                float timeoutSeconds, Done done) {
    // The key is the path alone, so a hit ignores which server is given. A remembered refusal is a
    // hit as well and hands over null.
    if (const auto it = Known().find(path); it != Known().end()) {
        done(it->second);
        return 0;
    }
    HttpRequest request;
    request.url = server + path;
    request.timeoutSeconds = timeoutSeconds;
    request.maxBodyBytes = AdCreative::kMaxPictureBytes;
    return Http::Instance().Send(std::move(request), [path, done](const HttpResponse& reply) {
        if (reply.ok()) {
            // The map and the caller share one immutable copy, so Reset can drop the entry while
            // an ad still holds its bytes.
            Bytes bytes = std::make_shared<const std::string>(reply.body);
            Known()[path] = bytes;
            done(std::move(bytes));
            return;
        }
        // A refusal holds for the run; a lost connection may not.
        const bool refused = reply.status >= 400 || reply.error == "body too large";
        if (refused) Known()[path] = nullptr;
        Log::Error("ad server: picture {}: {}; the card shows its colour and text", path,
                   reply.error.empty() ? "status " + std::to_string(reply.status) : reply.error);
        done(nullptr);
    });
}

void AdPictures::Reset() {
    Known().clear();
}
