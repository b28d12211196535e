#pragma once
// Where the game's network services live and the ad providers' account settings. Read from the
// "network" and "ads" sections of the shipped settings file, overridden field by field by the
// user's settings file in the data folder, and for the provider keys by the environment:
//   {"network": {"adServer": "local", "adServerFile": "ads.json",
//                "reachabilityUrl": "", "remoteConfigUrl": "", "reachabilitySeconds": 5,
//                "requestTimeoutSeconds": 8},
//    "ads": {"eventSdkKey": "...", "placementAppId": "...", ...}}
// adServer is "local" (a server inside this process on a free 127.0.0.1 port), "none" (no ad
// server: nothing ever fills), or a base address (https://host[:port], or http://127.0.0.1:port).
// An empty reachabilityUrl or remoteConfigUrl means the ad server's own /ping and /config.
// Provider keys and ids are secrets: never logged, not even in a fault line.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

struct NetSettings {
    std::string adServer = "local";
    std::string adServerFile = "ads.json";  // in the content folder, for "local"
    std::string reachabilityUrl;
    std::string remoteConfigUrl;
    float reachabilitySeconds = 5.0f;    // how long a probe's answer is trusted, seconds
    float requestTimeoutSeconds = 8.0f;  // a fill or the remote configuration, seconds

    // Provider identifiers and keys by field name (locationAppId, locationAppSignature, adAppId,
    // requestBannerId, requestInterstitialId, eventSdkKey, placementAppId).
    std::map<std::string, std::string, std::less<>> ids;
    int bannerPosition = 0;  // 0 bottom … 6 centre
    int bannerSize = 0;      // 0 standard … 4 leaderboard

    std::string Id(std::string_view field) const;

    // The shipped file, the user's file over it, then the environment over the ids.
    static NetSettings Load();
    static NetSettings Load(const std::filesystem::path& shipped,
                            const std::filesystem::path& user);
    // Applies one settings file's text; file names it in log lines.
    static void Apply(std::string_view text, const std::string& file, NetSettings& settings);
    // BREACHLINE_EVENT_SDK_KEY and friends: the id fields in upper snake case.
    static void ApplyEnvironment(NetSettings& settings);
    static std::string EnvironmentName(std::string_view field);

    static bool IsValidBase(std::string_view url);
};
