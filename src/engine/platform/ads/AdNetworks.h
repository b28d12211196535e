#pragma once
// The four ad providers of the local ad network, told apart by their id (0-3; 4 is a reserved
// slot with nobody behind it), and what they share: the ad server's address, the queue of
// results and events delivered between frames, and the record of the last ad shown.
//
// The providers stand in for the providers' SDKs: each asks the ad server over HTTP for fills,
// keeps them as its SDK would, and shows them through the game's AdPresenter. They are ready only
// while the network is reachable. Game-loop thread only.
#include <functional>
#include <string>

#include "engine/platform/ads/AdCreative.h"

class LocationNetwork;
class RequestNetwork;
class PlacementNetwork;
class EventNetwork;

class AdNetworks {
  public:
    static LocationNetwork& Location();    // 0
    static RequestNetwork& Request();      // 1
    static PlacementNetwork& Placement();  // 2
    static EventNetwork& Event();          // 3

    // The ad server's base address (http://127.0.0.1:PORT or https://…); empty: none, so no
    // provider ever has an ad.
    static void SetServer(std::string base);
    static const std::string& server();

    // Runs `call` in the completion phase of a later frame, at least `seconds` of unscaled time
    // from now (0: the next delivery).
    static void Later(float seconds, std::function<void()> call);
    static void Later(std::function<void()> call) { Later(0.0f, std::move(call)); }
    // Frame phase 2.
    static void DeliverCompletions();

    // Hands `ad` to the presenter; done hears the result between frames. With no presenter, or
    // one busy, the show fails.
    static void Present(const AdCreative& ad, std::function<void(ShowResult)> done);
    // "PROVIDER KIND" of the last ad put on screen ("2 rewarded"), or "none".
    static std::string lastShown();
    static int shownCount();

    // Every provider back to its state at process start; pending deliveries dropped.
    static void Reset();
};
