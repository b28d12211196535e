#pragma once
// Where the promotion descriptor comes from and whether the feed writes its informational log
// lines: the "promo" section of the shipped settings file, overridden field by field by the
// user's settings file in the data folder:
//   {"promo": {"configFileUrl": "http://127.0.0.1:8765/Kestrel_SelfCrossPromo.json",
//              "logOn": true, "timeoutSeconds": 10}}
// `set promo.url URL` overrides the address for the rest of the run.
#include <filesystem>
#include <string>
#include <string_view>

struct PromoSettings {
    std::string configFileUrl;
    bool logOn = true;
    float timeoutSeconds = 10.0f;  // each download, whole

    static PromoSettings Load();
    static PromoSettings Load(const std::filesystem::path& shipped,
                              const std::filesystem::path& user);
    // Applies the "promo" section of one settings file's text; file names it in log lines.
    static void Apply(std::string_view text, const std::string& file, PromoSettings& settings);

    // The console's address for this run; empty when none was set.
    static const std::string& UrlOverride();
    // False (nothing changes) for an address the game would not fetch.
    static bool SetUrlOverride(const std::string& url);
    static void ClearUrlOverride();
};
