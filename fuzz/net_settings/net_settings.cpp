// Feeds arbitrary bytes to the network settings reader as a user's settings file. Whatever the
// bytes, it returns without throwing or crashing, and every field it leaves is one the game can
// use: a known ad server kind or a checked address, a file name inside the data folder, finite
// times in their ranges, banner choices in range and provider ids of one short line.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "../FuzzCheck.h"
#include "engine/core/Log.h"
#include "engine/platform/NetSettings.h"

namespace {
bool Address(const std::string& url) {
    return url.empty() || NetSettings::IsValidBase(url);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLogs();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    NetSettings s;
    NetSettings::Apply(text, "fuzz.json", s);
    Need(s.adServer == "local" || s.adServer == "none" || NetSettings::IsValidBase(s.adServer));
    Need(!s.adServerFile.empty() && std::filesystem::path(s.adServerFile).is_relative() &&
         s.adServerFile.find("..") == std::string::npos);
    Need(Address(s.reachabilityUrl) && Address(s.remoteConfigUrl));
    Need(std::isfinite(s.reachabilitySeconds) && s.reachabilitySeconds >= 0 &&
         s.reachabilitySeconds <= 3600);
    Need(std::isfinite(s.requestTimeoutSeconds) && s.requestTimeoutSeconds >= 0.1f &&
         s.requestTimeoutSeconds <= 60);
    Need(s.bannerPosition >= 0 && s.bannerPosition <= 6 && s.bannerSize >= 0 && s.bannerSize <= 4);
    for (const auto& [field, id] : s.ids)
        Need(id.size() <= 512 && id.find_first_of(std::string_view("\0\r\n", 3)) == id.npos);
    return 0;
}
