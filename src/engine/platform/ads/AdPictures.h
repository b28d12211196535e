#pragma once
// The card pictures the providers have fetched from the ad server, kept for the run by their
// path so each picture crosses the network once, the way an SDK caches its creatives. A picture
// the server refused (not found, too large) is remembered as missing and logged once; a picture
// lost to a dropped connection or a timeout is asked for again with the next ad that names it.
// Game-loop thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class AdPictures {
  public:
    using Bytes = std::shared_ptr<const std::string>;
    using Done = std::function<void(Bytes)>;  // null: no picture

    // Hands `done` the bytes of `path` ("/pictures/NAME.png") on `server`: at once when they are
    // known, otherwise between frames when the fetch ends. Returns the id of the request it sent
    // (0 when it needed none), so a caller that goes away can cancel it.
    static std::uint64_t Fetch(const std::string& server, const std::string& path,
                               float timeoutSeconds, Done done);
    static void Reset();
};
