/*
 * Carries one ad from request to ready. Load sends a fill request, the reply is parsed, a named
 * picture is fetched, and Finish settles the state as Ready or Empty. Take then empties the slot
 * so that it can load again. The callbacks capture the slot itself, so it has to outlive its
 * request or be Reset, which cancels the one in flight.
 */
#include "engine/platform/ads/AdSlot.h"

#include "engine/core/JsonReport.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Http.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/ads/AdNetworks.h"
#include "engine/platform/ads/AdPictures.h"

namespace {
// Percent-encodes every byte outside the unreserved URL characters, so a location can sit in a
// query string: the space in "Main Menu" is 0x20, giving "Main%20Menu".
std::string Encode(const std::string& value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so a byte of 0x80 or above yields a high digit of 8 to 15 rather than a negative
    // index.
    for (unsigned char c : value) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}
}  // namespace

AdSlot::AdSlot(int provider, AdKind kind, std::string location)
    : provider_(provider), kind_(kind), location_(std::move(location)) {}

void AdSlot::Load(Done done) {
    // A slot that is loading or ready ignores the call, and the done passed here is dropped
    // without being run.
    if (state_ != State::Empty) return;
    const std::string& server = AdNetworks::server();
    // Before the first probe answers the load goes ahead: the request finds out for itself.
    const bool offline = Reachability::known() && !Reachability::IsReachable();
    if (server.empty() || offline) {
        // Nothing to ask: the load fails, reported later like any failure.
        failedAt_ = Time::unscaledTime;
        // The state stays Empty during the delay, so another Load can be made before this report
        // arrives.
        if (done) AdNetworks::Later(kFailDelay, [done] { done(false); });
        return;
    }
    state_ = State::Loading;
    done_ = std::move(done);
    HttpRequest request;
    request.url = server + "/fill?provider=" + std::to_string(provider_) +
                  "&kind=" + AdKindName(kind_) + "&location=" + Encode(location_);
    request.timeoutSeconds = requestTimeout;
    request.maxBodyBytes = AdCreative::kMaxReplyBytes;
    request_ = Http::Instance().Send(std::move(request), [this](const HttpResponse& reply) {
        // This request is over; clearing its id first keeps Reset from cancelling one that has
        // already ended.
        request_ = 0;
        if (!reply.ok()) {
            Finish(std::nullopt,
                   reply.error.empty() ? "status " + std::to_string(reply.status) : reply.error);
            return;
        }
        JsonReport report("ad server: fill for provider " + std::to_string(provider_) + " (" +
                          AdKindName(kind_) + ")");
        std::optional<AdCreative> ad = AdCreative::ParseFill(reply.body, report);
        if (ad && !ad->picture.empty()) return FetchPicture(std::move(*ad));
        Finish(std::move(ad), {});  // a faulty reply is logged by its report
    });
}

void AdSlot::FetchPicture(AdCreative ad) {
    // The ad counts as loaded once its picture is here, or known to be missing: a card never
    // waits for the network while it is on screen.
    auto pending = std::make_shared<AdCreative>(std::move(ad));
    const std::string path = pending->picture;
    // Cleared before the fetch, because a known picture finishes the load inside Fetch itself.
    request_ = 0;
    const std::uint64_t id = AdPictures::Fetch(AdNetworks::server(), path, requestTimeout,
                                               [this, pending](AdPictures::Bytes bytes) {
                                                   request_ = 0;
                                                   // Null bytes are accepted: an ad whose picture is
                                                   // missing still makes the slot Ready.
                                                   pending->pictureBytes = std::move(bytes);
                                                   Finish(std::move(*pending), {});
                                               });
    if (id != 0) request_ = id;  // 0: the picture was known and the load has finished
}

void AdSlot::Finish(std::optional<AdCreative> ad, const std::string& why) {
    Done done = std::move(done_);
    // A moved-from std::function has an unspecified value, hence the explicit null. Emptying the
    // member before done runs also lets the callback start a new load with its own done.
    done_ = nullptr;
    if (ad) {
        ad->provider = provider_;
        ad->kind = kind_;
        ad_ = std::move(ad);
        state_ = State::Ready;
        if (done) done(true);
        return;
    }
    // An empty reason means the fault has been logged already.
    if (!why.empty())
        Log::Error("ad server: fill for provider {} ({}): {}", provider_, AdKindName(kind_), why);
    state_ = State::Empty;
    failedAt_ = Time::unscaledTime;
    // Only failure is delayed; success runs done directly from the reply.
    if (done) AdNetworks::Later(kFailDelay, [done] { done(false); });
}

std::optional<AdCreative> AdSlot::Take() {
    if (state_ != State::Ready) return std::nullopt;
    state_ = State::Empty;
    std::optional<AdCreative> ad = std::move(ad_);
    // Moving out of an optional leaves it engaged, so it has to be reset by hand.
    ad_.reset();
    return ad;
}

// failedAt_ starts at -1e9, so a slot that has never failed reports about a billion seconds and
// passes a retry wait of a few seconds at once.
double AdSlot::SinceFailure() const {
    return Time::unscaledTime - failedAt_;
}

// The waiting done is dropped without being called. A failure report already queued in AdNetworks
// is not withdrawn here.
void AdSlot::Reset() {
    if (request_) Http::Instance().Cancel(request_);
    request_ = 0;
    state_ = State::Empty;
    ad_.reset();
    done_ = nullptr;
    failedAt_ = -1e9;
}
