/*
 * Builds the network and ad settings by laying sources over the built-in defaults. Load applies
 * the shipped file, then the user's file, then the environment, and a later source replaces only
 * the fields it gives validly. Apply parses one file's text and hands its two sections to
 * ApplyNetwork and ApplyAds, which keep the earlier value when a text fails its check. The order
 * of these calls is what gives the user's file and the environment their precedence.
 */
#include "engine/platform/NetSettings.h"

#include <fmt/format.h>

#include <array>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "engine/core/ContentFolder.h"
#include "engine/core/JsonObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace {
// One list serves three uses: the field names read from the "ads" section, the keys of the ids
// map, and the source of the environment variable names. A field added here is picked up by all
// three.
constexpr std::array<const char*, 7> kIdFields{
    "locationAppId",         "locationAppSignature", "adAppId",       "requestBannerId",
    "requestInterstitialId", "eventSdkKey",          "placementAppId"};
constexpr size_t kMaxText = 512;

// The view is given its length, 3, because a plain literal would end at the leading NUL and search
// for nothing.
bool OneLine(const std::string& v) {
    return v.size() <= kMaxText &&
           v.find_first_of(std::string_view("\0\r\n", 3)) == std::string::npos;
}

// Applies one file over settings. Returns false when the file is absent.
bool ApplyFile(const std::filesystem::path& path, NetSettings& settings) {
    // A file that exists but cannot be read or parsed still gives true; settings then stay as they
    // were.
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return false;
    JsonReport report(path.string());
    if (const std::optional<std::string> text = JsonText::ReadBytes(path, report))
        NetSettings::Apply(*text, path.string(), settings);
    return true;
}

void ApplyNetwork(JsonObject& net, NetSettings& s) {
    // The text is read into a local first, so a refused value never reaches the setting. The
    // minimum length of 0 lets an empty text through to the check, which decides whether empty
    // means something for that field.
    auto text = [&](const char* field, std::string& out, auto valid, const char* reason) {
        std::string value;
        if (!net.String(field, value, Need::Optional, kMaxText, 0)) return;
        if (!valid(value)) {
            net.report().Fault(net.PathOf(field),
                               fmt::format("{}; the earlier value is kept", reason));
            return;
        }
        out = value;
    };
    text(
        "adServer", s.adServer,
        [](const std::string& v) {
            return v == "local" || v == "none" || NetSettings::IsValidBase(v);
        },
        "expected \"local\", \"none\" or an https:// (or http://127.0.0.1) address");
    text(
        "adServerFile", s.adServerFile,
        [](const std::string& v) {
            // The search for ".." looks at the whole text, so a plain name such as "ads..json" is
            // refused along with "../ads.json".
            const std::filesystem::path p(v);
            return !v.empty() && OneLine(v) && p.is_relative() && v.find("..") == std::string::npos;
        },
        "expected a file name inside the data folder");
    auto url = [](const std::string& v) { return v.empty() || NetSettings::IsValidBase(v); };
    text("reachabilityUrl", s.reachabilityUrl, url, "expected an address or nothing");
    text("remoteConfigUrl", s.remoteConfigUrl, url, "expected an address or nothing");
    net.Float("reachabilitySeconds", s.reachabilitySeconds, Need::Optional, 0.0f, 3600.0f);
    net.Float("requestTimeoutSeconds", s.requestTimeoutSeconds, Need::Optional, 0.1f, 60.0f);
    net.Finish();
}

void ApplyAds(JsonObject& ads, NetSettings& s) {
    for (const char* field : kIdFields) {
        // The value is never written out, not even in a fault line: these are account keys.
        std::string value;
        if (!ads.String(field, value, Need::Optional, kMaxText, 0)) continue;
        if (!OneLine(value)) {
            ads.report().Fault(ads.PathOf(field),
                               "expected a text on one line; the earlier value is kept");
            continue;
        }
        // An empty text is stored too, so a user's file can blank a key that the shipped file set.
        s.ids[field] = std::move(value);
    }
    ads.Int("bannerPosition", s.bannerPosition, Need::Optional, 0, 6);
    ads.Int("bannerSize", s.bannerSize, Need::Optional, 0, 4);
    ads.Finish();
}
}  // namespace

// A field that was never set and one set to an empty text look the same to the caller.
std::string NetSettings::Id(std::string_view field) const {
    const auto it = ids.find(field);
    return it == ids.end() ? std::string() : it->second;
}

void NetSettings::Apply(std::string_view text, const std::string& file, NetSettings& settings) {
    JsonReport report(file);
    const std::optional<nlohmann::json> doc = JsonText::Parse(text, report);
    if (!doc) return;  // its network and ad settings are ignored
    // The other sections of the settings file belong to their own readers.
    JsonObject root(*doc, "", report);
    if (const nlohmann::json* net = root.Object("network", Need::Optional)) {
        JsonObject section(*net, "/network", report);
        ApplyNetwork(section, settings);
    }
    if (const nlohmann::json* ads = root.Object("ads", Need::Optional)) {
        JsonObject section(*ads, "/ads", report);
        ApplyAds(section, settings);
    }
}

// Each capital gets an underscore before it and small letters are raised: "adAppId" becomes
// BREACHLINE_AD_APP_ID. Digits and other characters pass unchanged.
std::string NetSettings::EnvironmentName(std::string_view field) {
    std::string name = "BREACHLINE_";
    for (char c : field) {
        if (c >= 'A' && c <= 'Z') {
            name += '_';
            name += c;
        } else {
            name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        }
    }
    return name;
}

// An empty variable is ignored, unlike an empty text in a file, so it cannot blank a key. A value
// that fails OneLine is skipped without a log line.
void NetSettings::ApplyEnvironment(NetSettings& settings) {
    for (const char* field : kIdFields) {
        const char* value = std::getenv(EnvironmentName(field).c_str());
        if (value && *value && OneLine(value)) settings.ids[field] = value;
    }
}

NetSettings NetSettings::Load() {
    return Load(ContentFolder::Path() / "settings.json", DataFolder::Path() / "settings.json");
}

NetSettings NetSettings::Load(const std::filesystem::path& shipped,
                              const std::filesystem::path& user) {
    NetSettings settings;
    if (!ApplyFile(shipped, settings))
        Log::Error("{}: cannot be read; the network settings keep their defaults",
                   shipped.string());
    // The result is ignored because having no user file is normal.
    ApplyFile(user, settings);
    ApplyEnvironment(settings);
    return settings;
}

bool NetSettings::IsValidBase(std::string_view url) {
    if (url.size() > kMaxText) return false;
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f || c == '"' || c == '<' || c == '>' || c == '\\') return false;
    }
    constexpr std::string_view kLocal = "http://127.0.0.1:";
    if (url.substr(0, 8) == "https://") return url.size() > 8;
    return url.substr(0, kLocal.size()) == kLocal && url.size() > kLocal.size();
}
