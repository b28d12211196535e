#pragma once
// Whether the internet counts as reachable, for the ads and the screens that offer them. A real
// probe: a GET of a configured address (by default the ad server's /ping) whose 2xx answer means
// online. The answer is trusted for a few seconds; asking after that starts a new probe in the
// background and keeps answering with the last result until it returns, so no frame ever waits.
// Before the first answer the device counts as offline.
//
// The console (`net online|offline|auto`) can force either answer for tests and play.
// Game-loop thread only.
#include <string>

class Reachability {
  public:
    enum class Mode { Auto, Online, Offline };

    // The probe address (empty: never online in Auto) and how long an answer is trusted.
    static void Configure(std::string probeUrl, float trustSeconds);
    static void SetMode(Mode mode);
    static Mode mode();

    static bool IsReachable();
    // A forced mode, or a probe has answered at least once.
    static bool known();
    // Starts a probe now unless one is in flight.
    static void Probe();

    static const char* ModeName(Mode mode);
    static void Reset();  // back to Auto, nothing known (tests, shutdown)

    static constexpr float kProbeTimeout = 3.0f;  // seconds
};
