#include "engine/platform/NetSettings.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/ContentFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace {
constexpr std::array<const char*, 7> kIdFields{
    "locationAppId",         "locationAppSignature", "adAppId",       "requestBannerId",
    "requestInterstitialId", "eventSdkKey",          "placementAppId"};
constexpr size_t kMaxText = 512;

bool OneLine(const std::string& v) {
    return v.size() <= kMaxText &&
           v.find_first_of(std::string_view("\0\r\n", 3)) == std::string::npos;
}

bool ApplyFile(const std::filesystem::path& path, NetSettings& settings) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    NetSettings::Apply(text.str(), path.string(), settings);
    return true;
}

void ApplyNetwork(const nlohmann::json& net, const std::string& file, NetSettings& s) {
    auto text = [&](const char* field, std::string& out, auto valid, const char* reason) {
        const auto it = net.find(field);
        if (it == net.end()) return;
        if (!it->is_string() || !valid(it->template get<std::string>())) {
            Log::Error("{}: /network/{}: {}; the earlier value is kept", file, field, reason);
            return;
        }
        out = it->template get<std::string>();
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
            const std::filesystem::path p(v);
            return !v.empty() && OneLine(v) && p.is_relative() && v.find("..") == std::string::npos;
        },
        "expected a file name inside the data folder");
    auto url = [](const std::string& v) { return v.empty() || NetSettings::IsValidBase(v); };
    text("reachabilityUrl", s.reachabilityUrl, url, "expected an address or nothing");
    text("remoteConfigUrl", s.remoteConfigUrl, url, "expected an address or nothing");
    auto seconds = [&](const char* field, float& out, double lo, double hi) {
        const auto it = net.find(field);
        if (it == net.end()) return;
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < lo ||
            it->get<double>() > hi) {
            Log::Error("{}: /network/{}: expected {} to {} seconds; the earlier value is kept",
                       file, field, lo, hi);
            return;
        }
        out = it->get<float>();
    };
    seconds("reachabilitySeconds", s.reachabilitySeconds, 0, 3600);
    seconds("requestTimeoutSeconds", s.requestTimeoutSeconds, 0.1, 60);
}

void ApplyAds(const nlohmann::json& ads, const std::string& file, NetSettings& s) {
    for (const char* field : kIdFields) {
        const auto it = ads.find(field);
        if (it == ads.end()) continue;
        // The value is never written out: these are account keys.
        if (!it->is_string() || !OneLine(it->get<std::string>())) {
            Log::Error(
                "{}: /ads/{}: expected a text of at most 512 bytes on one line; the "
                "earlier value is kept",
                file, field);
            continue;
        }
        s.ids[field] = it->get<std::string>();
    }
    auto choice = [&](const char* field, int& out, int last) {
        const auto it = ads.find(field);
        if (it == ads.end()) return;
        if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > last) {
            Log::Error("{}: /ads/{}: expected 0 to {}; the earlier value is kept", file, field,
                       last);
            return;
        }
        out = it->get<int>();
    };
    choice("bannerPosition", s.bannerPosition, 6);
    choice("bannerSize", s.bannerSize, 4);
}
}  // namespace

std::string NetSettings::Id(std::string_view field) const {
    const auto it = ids.find(field);
    return it == ids.end() ? std::string() : it->second;
}

void NetSettings::Apply(std::string_view text, const std::string& file, NetSettings& settings) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("{}: not a JSON object; its network settings are ignored", file);
        return;
    }
    if (const auto net = doc.find("network"); net != doc.end()) {
        if (net->is_object()) {
            ApplyNetwork(*net, file, settings);
        } else {
            Log::Error("{}: /network: expected an object; the network settings are ignored", file);
        }
    }
    if (const auto ads = doc.find("ads"); ads != doc.end()) {
        if (ads->is_object()) {
            ApplyAds(*ads, file, settings);
        } else {
            Log::Error("{}: /ads: expected an object; the ad settings are ignored", file);
        }
    }
}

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
