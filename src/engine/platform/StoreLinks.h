#pragma once
// Links to the platform's app store: this application's details page and its publisher's page.
// The host, the application id and the publisher's name are settings, read from the shipped
// settings file and overridden field by field by the user's settings file in the data folder:
//   {"store": {"host": "store.example.com", "applicationId": "com.example.game",
//              "publisherName": "Example Studio"}}
// Other sections of the files belong to other readers and are left alone. A bad value is logged
// with the file, the field and the reason (never the value: these files also hold secrets) and
// the value from before is kept.
#include <filesystem>
#include <string>
#include <string_view>

struct StoreSettings {
    std::string host;           // the store's host name, optionally with ":port"
    std::string applicationId;  // this application's package id
    std::string publisherName;  // the publisher's developer name as the store knows it

    bool complete() const {
        return !host.empty() && !applicationId.empty() && !publisherName.empty();
    }
};

class StoreLinks {
  public:
    // The shipped settings file and the user's one (in the data folder).
    static std::filesystem::path ShippedFile();
    static std::filesystem::path UserFile();

    // The shipped file, then the user's file over it. A missing user file is normal; a missing
    // shipped file is logged.
    static StoreSettings Load();
    static StoreSettings Load(const std::filesystem::path& shipped,
                              const std::filesystem::path& user);

    // Applies the "store" section of one settings file's text over settings; file names the
    // file in log lines.
    static void Apply(std::string_view text, const std::string& file, StoreSettings& settings);

    // https://HOST/store/apps/details?id=APPLICATION_ID; empty when the settings lack a value.
    static std::string AppDetailsUrl(const StoreSettings& settings);
    // https://HOST/store/apps/developer?id=PUBLISHER_NAME; empty when the settings lack a value.
    static std::string DeveloperUrl(const StoreSettings& settings);

    // Percent-encodes everything but the unreserved characters (RFC 3986), byte by byte.
    static std::string EncodeQueryValue(std::string_view value);
    static bool IsValidHost(std::string_view host);
    static bool IsValidApplicationId(std::string_view id);
};
