/*
 * Keeps remotely tuned integers and flags in one process-wide state that the getters read.
 * Configure clears that state and loads the cache file; Fetch then sends one request, whose reply
 * replaces the values and the cache only once Parse accepts it. The cache holds the reply text as
 * received, so both sources go through the same checks. Configure must come before Fetch: a Fetch
 * without an address settles at once, and later calls do nothing until a reset.
 */
#include "engine/platform/RemoteConfig.h"

#include <fmt/format.h>

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "engine/core/JsonReport.h"
#include "engine/core/JsonText.h"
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
        // The inner scope ends before the rename, so the stream has flushed and closed the file by
        // then.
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
    // Set before the reply is examined, so code waiting on settled() is released by a failure too.
    s.settled = true;
    if (!reply.ok()) {
        Log::Debug("remote configuration: no answer ({}); the cached values stay",
                   reply.error.empty() ? "status " + std::to_string(reply.status) : reply.error);
        return;
    }
    RemoteConfig::Values values;
    if (!RemoteConfig::Parse(reply.body, s.url, values)) return;
    // Replaced as a whole, not merged: a key missing from the new reply goes back to the caller's
    // fallback even if the cache had it.
    s.values = std::move(values);
    WriteCache(reply.body);
}
}  // namespace

// Failure has two levels. A document that is too large, malformed or of the wrong shape returns
// false and leaves out untouched; a single bad entry is reported and skipped while the rest still
// count. An empty object is valid and gives empty tables.
bool RemoteConfig::Parse(std::string_view text, const std::string& file, Values& out) {
    JsonReport report(file);
    if (text.size() > kMaxBytes) {
        report.Fault(
            "/", fmt::format("larger than {} bytes ({} bytes); ignored", kMaxBytes, text.size()));
        return false;
    }
    const std::optional<nlohmann::json> doc = JsonText::Parse(text, report);
    if (!doc) return false;
    if (!doc->is_object()) {
        report.Fault("/", "expected an object of keys to integers or booleans; ignored");
        return false;
    }
    if (doc->size() > kMaxKeys) {
        report.Fault("/", fmt::format("more than {} keys ({}); ignored", kMaxKeys, doc->size()));
        return false;
    }
    Values values;
    for (const auto& [key, value] : doc->items()) {
        const std::string path = "/" + JsonReport::PointerSegment(key);
        if (key.empty() || key.size() > kMaxKeyLength) {
            report.Fault(path, fmt::format("a key of {} bytes: expected 1 to {}; skipped",
                                           key.size(), kMaxKeyLength));
        } else if (value.is_boolean()) {
            values.bools[key] = value.get<bool>();
        } else if (value.is_number_unsigned() &&
                   value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
            // The JSON library stores non-negative literals as unsigned and also reports them as
            // integers, so this test must precede the next one. 9223372036854775808, one above the
            // signed maximum, would otherwise turn negative in the conversion.
            report.Fault(path, "larger than a 64-bit integer; skipped");
        } else if (value.is_number_integer()) {
            values.ints[key] = value.get<std::int64_t>();
        } else {
            // Floats end up here even when whole: 2.0 is not an integer to the JSON library.
            report.Fault(path, "expected an integer or a boolean; skipped");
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
    std::error_code error;
    // Without a cache file the values stay empty, so the getters give their fallbacks until a
    // fetch succeeds.
    if (s.cache.empty() || !std::filesystem::exists(s.cache, error)) return;
    JsonReport report(s.cache.string());
    if (const std::optional<std::string> text = JsonText::ReadBytes(s.cache, report, kMaxBytes))
        Parse(*text, s.cache.string(), s.values);
}

void RemoteConfig::Fetch() {
    State& s = S();
    // Stays set after a failed fetch as well, so there is no retry until Reset or Configure clears
    // it.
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
    // The maps compare with std::less<>, so a string_view is looked up without building a
    // std::string.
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
    // Cancelled before the state is replaced, because Answered would write the old request's
    // values into the new configuration.
    if (s.inFlight) Http::Instance().Cancel(s.inFlight);
    s = State{};
}
