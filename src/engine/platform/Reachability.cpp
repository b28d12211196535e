/*
 * Answers from one process-wide state that an asynchronous HTTP GET keeps up to date. IsReachable
 * returns at once from the stored answer and starts a Probe when there is none or it has outlived
 * the trust time; the reply callback writes result and time back into the same state. A forced
 * mode skips the stored answer without clearing it.
 */
#include "engine/platform/Reachability.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Http.h"

namespace {
struct State {
    std::string url;
    float trust = 5.0f;
    Reachability::Mode mode = Reachability::Mode::Auto;
    bool known = false;
    bool online = false;
    double answeredAt = 0.0;  // unscaled seconds
    std::uint64_t inFlight = 0;
};

State& S() {
    static State state;
    return state;
}
}  // namespace

void Reachability::Configure(std::string probeUrl, float trustSeconds) {
    State& s = S();
    s.url = std::move(probeUrl);
    s.trust = trustSeconds;
    s.known = false;
    s.online = false;
}

void Reachability::SetMode(Mode mode) {
    S().mode = mode;
}

Reachability::Mode Reachability::mode() {
    return S().mode;
}

bool Reachability::known() {
    return S().mode != Mode::Auto || S().known;
}

bool Reachability::IsReachable() {
    State& s = S();
    if (s.mode != Mode::Auto) return s.mode == Mode::Online;
    // With a trust of 5 seconds, an answer from 10.0 still serves at 15.0 and is renewed just
    // after.
    if (!s.known || Time::unscaledTime - s.answeredAt > s.trust) Probe();
    return s.known && s.online;
}

void Reachability::Probe() {
    State& s = S();
    if (s.inFlight != 0 || s.url.empty()) return;
    s.inFlight = Http::Instance().Get(
        s.url,
        [](const HttpResponse& reply) {
            State& st = S();
            st.inFlight = 0;
            const bool online = reply.ok();
            // The first answer is not logged, as there is no earlier one to differ from.
            if (st.known && online != st.online)
                Log::Debug("network: {}", online ? "reachable" : "not reachable");
            st.online = online;
            st.known = true;
            st.answeredAt = Time::unscaledTime;
        },
        kProbeTimeout);
}

const char* Reachability::ModeName(Mode mode) {
    switch (mode) {
        case Mode::Online:
            return "online";
        case Mode::Offline:
            return "offline";
        case Mode::Auto:
            break;
    }
    return "auto";
}

void Reachability::Reset() {
    State& s = S();
    // A late reply would otherwise mark the fresh state as known.
    if (s.inFlight) Http::Instance().Cancel(s.inFlight);
    s = State{};
}
