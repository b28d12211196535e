/*
 * Holds the state the four providers share in one object created on first use, and runs the queue
 * that carries their results back to the game. Anything queued through Later waits until
 * DeliverCompletions finds its time reached, so a callback never runs inside the call that queued
 * it. Present hands an ad to the installed presenter, sends the outcome through the same queue and
 * records what was last shown.
 */
#include "engine/platform/ads/AdNetworks.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/ads/AdPictures.h"
#include "engine/platform/ads/AdPresenter.h"
#include "engine/platform/ads/EventNetwork.h"
#include "engine/platform/ads/LocationNetwork.h"
#include "engine/platform/ads/PlacementNetwork.h"
#include "engine/platform/ads/RequestNetwork.h"

namespace {
struct Pending {
    double due;  // unscaled seconds
    std::function<void()> call;
};

struct Shared {
    std::string server;
    std::vector<Pending> pending;
    std::string lastShown = "none";
    int shown = 0;
    LocationNetwork location;
    RequestNetwork request;
    PlacementNetwork placement;
    EventNetwork event;
};

// Never destroyed: slots may have requests out when the process ends.
Shared& S() {
    static Shared* shared = new Shared;
    return *shared;
}
}  // namespace

LocationNetwork& AdNetworks::Location() {
    return S().location;
}
RequestNetwork& AdNetworks::Request() {
    return S().request;
}
PlacementNetwork& AdNetworks::Placement() {
    return S().placement;
}
EventNetwork& AdNetworks::Event() {
    return S().event;
}

// Trailing slashes are dropped because the fill and picture requests append paths that begin with
// one.
void AdNetworks::SetServer(std::string base) {
    while (!base.empty() && base.back() == '/') base.pop_back();
    S().server = std::move(base);
}

const std::string& AdNetworks::server() {
    return S().server;
}

void AdNetworks::Later(float seconds, std::function<void()> call) {
    S().pending.push_back({Time::unscaledTime + seconds, std::move(call)});
}

void AdNetworks::DeliverCompletions() {
    // Calls may queue more; those wait for a later delivery.
    std::vector<Pending> due;
    // Due entries are moved out before any of them is called, since a call may push to this vector
    // and invalidate its iterators. They run in the order they were queued, not by due time.
    auto& pending = S().pending;
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->due <= Time::unscaledTime) {
            due.push_back(std::move(*it));
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& p : due) p.call();
}

void AdNetworks::Present(const AdCreative& ad, std::function<void(ShowResult)> done) {
    AdPresenter* presenter = AdPresenter::Current();
    auto report = [done](ShowResult result) {
        if (done) Later([done, result] { done(result); });
    };
    // Tested left to right, so Present is called only on an installed, idle presenter; its own
    // refusal counts as a failure too.
    if (!presenter || presenter->showing() || !presenter->Present(ad, report)) {
        Log::Debug("ad {} ({}): nothing can show it now", ad.provider, AdKindName(ad.kind));
        report(ShowResult::Failed);
        return;
    }
    S().lastShown = std::to_string(ad.provider) + " " + AdKindName(ad.kind);
    ++S().shown;
}

std::string AdNetworks::lastShown() {
    return S().lastShown;
}

int AdNetworks::shownCount() {
    return S().shown;
}

// The server address is kept; a caller that wants it gone clears it with SetServer.
void AdNetworks::Reset() {
    Shared& s = S();
    s.pending.clear();
    s.lastShown = "none";
    s.shown = 0;
    s.location.Reset();
    s.request.Reset();
    s.placement.Reset();
    s.event.Reset();
    AdPictures::Reset();
}
