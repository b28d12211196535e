#pragma once
// Integers and booleans by key, set remotely so the game can be tuned without a new build.
// Fetched once per run from a configured address (by default the ad server's /config) as a JSON
// object of keys to integers or booleans; the last good reply is cached as JSON in the data
// folder and read back at the next start, so the values of the last run serve until a fetch
// answers. A missing key yields the caller's default. Bad replies change nothing and are logged.
// Game-loop thread only.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

class RemoteConfig {
  public:
    struct Values {
        std::map<std::string, long long, std::less<>> ints;
        std::map<std::string, bool, std::less<>> bools;
    };

    // The address (empty: never fetched) and the cache file, whose values are read now.
    static void Configure(std::string url, std::filesystem::path cacheFile,
                          float timeoutSeconds = 5.0f);
    // Starts the fetch unless it has run (or is running) in this configuration.
    static void Fetch();
    // The fetch has answered or failed, or there is nothing to fetch.
    static bool settled();

    static long long GetInt(std::string_view key, long long fallback);
    static bool GetBool(std::string_view key, bool fallback);

    // Reads a reply or a cache file; false (and a log line naming `file`) when it is not a JSON
    // object of at most kMaxKeys keys. Values that are neither integers nor booleans are skipped.
    static bool Parse(std::string_view text, const std::string& file, Values& out);

    static void Reset();  // forgets the values and the configuration (tests, shutdown)

    static constexpr size_t kMaxBytes = 64 * 1024;
    static constexpr size_t kMaxKeys = 256;
    static constexpr size_t kMaxKeyLength = 128;
};
