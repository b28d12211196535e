#pragma once
// One ad a provider keeps ready: empty, loading (a fill request is out at the ad server) or
// ready. A load is refused while the network is known to be unreachable and when no ad server is
// set; a refused or failed load reports after kFailDelay seconds, the way an SDK backs off, so
// callers that retry on failure do not hammer the server.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/ads/AdCreative.h"

class AdSlot {
  public:
    enum class State { Empty, Loading, Ready };
    using Done = std::function<void(bool filled)>;

    AdSlot(int provider, AdKind kind, std::string location = {});
    AdSlot(const AdSlot&) = delete;
    AdSlot& operator=(const AdSlot&) = delete;

    // Asks the ad server for an ad, and for its picture, unless one is ready or on its way; done
    // (may be empty) runs between frames when the load ends. A load already out keeps its own done.
    void Load(Done done = {});
    bool ready() const { return state_ == State::Ready; }
    State state() const { return state_; }
    // The ready ad, leaving the slot empty.
    std::optional<AdCreative> Take();
    // Seconds of unscaled time since the last load failed (large when none has).
    double SinceFailure() const;
    void Reset();

    static constexpr float kFailDelay = 1.0f;   // seconds before a failed load reports
    static inline float requestTimeout = 8.0f;  // seconds; from the settings

  private:
    void FetchPicture(AdCreative ad);
    void Finish(std::optional<AdCreative> ad, const std::string& why);

    int provider_;
    AdKind kind_;
    std::string location_;
    State state_ = State::Empty;
    std::optional<AdCreative> ad_;
    Done done_;
    std::uint64_t request_ = 0;
    double failedAt_ = -1e9;
};
