#include "engine/platform/RemoteConfig.h"

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/JsonReport.h"
#include "engine/core/Log.h"
#include "engine/platform/Http.h"

namespace {
struct State {
    std::string url;
    std::filesystem::path cache;
    float timeout = 5.0f;
    RemoteConfig::Values values;
    bool started = false;
    bool settled = false;
    std::uint64_t inFlight = 0;
};

State& S() {
    static State state;
    return state;
}

void WriteCache(const std::string& text) {
    const std::filesystem::path& file = S().cache;
    if (file.empty()) return;
    // Written aside and renamed over, so a crash mid-write never leaves half a file.
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            Log::Error("{}: cannot be written; the remote values are not cached", temp.string());
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) Log::Error("{}: cannot be replaced: {}", file.string(), ec.message());
}

void Answered(const HttpResponse& reply) {
    State& s = S();
    s.inFlight = 0;
    s.settled = true;
    if (!reply.ok()) {
        Log::Debug("remote configuration: no answer ({}); the cached values stay",
                   reply.error.empty() ? "status " + std::to_string(reply.status) : reply.error);
        return;
    }
    RemoteConfig::Values values;
    if (!RemoteConfig::Parse(reply.body, s.url, values)) return;
    s.values = std::move(values);
    WriteCache(reply.body);
}
}  // namespace

bool RemoteConfig::Parse(std::string_view text, const std::string& file, Values& out) {
    if (text.size() > kMaxBytes) {
        Log::Error("{}: larger than {} bytes; ignored", file, kMaxBytes);
        return false;
    }
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("{}: not a JSON object; ignored", file);
        return false;
    }
    if (doc.size() > kMaxKeys) {
        Log::Error("{}: more than {} keys; ignored", file, kMaxKeys);
        return false;
    }
    Values values;
    for (const auto& [key, value] : doc.items()) {
        if (key.empty() || key.size() > kMaxKeyLength) {
            Log::Error("{}: a key of {} bytes: expected 1 to {}; skipped", file, key.size(),
                       kMaxKeyLength);
        } else if (value.is_boolean()) {
            values.bools[key] = value.get<bool>();
        } else if (value.is_number_integer()) {
            values.ints[key] =
                value.is_number_unsigned() &&
                        value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)
                    ? INT64_MAX
                    : value.get<long long>();
        } else {
            Log::Error("{}: /{}: expected an integer or a boolean; skipped", file,
                       JsonReport::PointerSegment(key));
        }
    }
    out = std::move(values);
    return true;
}

void RemoteConfig::Configure(std::string url, std::filesystem::path cacheFile,
                             float timeoutSeconds) {
    Reset();
    State& s = S();
    s.timeout = timeoutSeconds;
    s.url = std::move(url);
    s.cache = std::move(cacheFile);
    if (s.cache.empty()) return;
    std::ifstream in(s.cache, std::ios::binary);
    if (!in) return;
    std::ostringstream text;
    text << in.rdbuf();
    Parse(text.str(), s.cache.string(), s.values);
}

void RemoteConfig::Fetch() {
    State& s = S();
    if (s.started) return;
    s.started = true;
    if (s.url.empty()) {
        s.settled = true;
        return;
    }
    HttpRequest request;
    request.url = s.url;
    request.timeoutSeconds = s.timeout;
    request.maxBodyBytes = kMaxBytes;
    s.inFlight = Http::Instance().Send(std::move(request), Answered);
}

bool RemoteConfig::settled() {
    return S().settled;
}

long long RemoteConfig::GetInt(std::string_view key, long long fallback) {
    const auto& ints = S().values.ints;
    const auto it = ints.find(key);
    return it == ints.end() ? fallback : it->second;
}

bool RemoteConfig::GetBool(std::string_view key, bool fallback) {
    const auto& bools = S().values.bools;
    const auto it = bools.find(key);
    return it == bools.end() ? fallback : it->second;
}

void RemoteConfig::Reset() {
    State& s = S();
    if (s.inFlight) Http::Instance().Cancel(s.inFlight);
    s = State{};
}
