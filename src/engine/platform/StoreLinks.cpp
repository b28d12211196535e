/*
 * Builds the two store page links from settings gathered in layers. Load starts with empty
 * settings and runs Apply on the shipped file and then on the user's, so a valid field in the
 * second wins over the first. Apply checks each field by itself before storing it, which lets one
 * bad field leave its neighbours in force. The link builders test only for empty values and rely
 * on those earlier checks for the host's form.
 */
#include "engine/platform/StoreLinks.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "engine/core/ContentFolder.h"
#include "engine/core/JsonObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace {
constexpr size_t kMaxHost = 253;  // the longest DNS name
constexpr size_t kMaxId = 255;
constexpr size_t kMaxPublisher = 200;

// Compares ASCII ranges directly, so the result does not depend on the locale and bytes from 0x80
// up are never unreserved.
bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Applies one file over settings. Returns false when the file is absent.
bool ApplyFile(const std::filesystem::path& path, StoreSettings& settings) {
    // With an error_code, exists does not throw; a path that cannot be examined gives false and
    // counts as absent.
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return false;
    JsonReport report(path.string());
    if (const std::optional<std::string> text = JsonText::ReadBytes(path, report))
        StoreLinks::Apply(*text, path.string(), settings);
    // True means the file is there, even if its text could not be read or used.
    return true;
}
}  // namespace

void StoreLinks::Apply(std::string_view text, const std::string& file, StoreSettings& settings) {
    JsonReport report(file);
    const std::optional<nlohmann::json> doc = JsonText::Parse(text, report);
    if (!doc) return;  // its settings are ignored
    // The other sections of the settings file belong to their own readers.
    JsonObject root(*doc, "", report);
    const nlohmann::json* section = root.Object("store", Need::Optional);
    if (section == nullptr) return;
    JsonObject store(*section, "/store", report);
    // Reads into a local first, so an absent or rejected field leaves out as the earlier file set
    // it. The cap of 1024 lies above the fields' own limits (253, 255 and 200), so a value only
    // slightly too long still reaches its validator and gets that field's reason.
    auto read = [&](const char* field, std::string& out, auto valid, const char* reason) {
        std::string value;
        if (!store.String(field, value, Need::Optional, 1024)) return;
        if (!valid(value)) {
            report.Fault(store.PathOf(field), fmt::format("{}; the earlier value is kept", reason));
            return;
        }
        out = value;
    };
    read("host", settings.host, IsValidHost,
         "expected a host name (letters, digits, '-', '.', an optional :port)");
    read("applicationId", settings.applicationId, IsValidApplicationId,
         "expected a package id (letters, digits, '.', '_')");
    read(
        "publisherName", settings.publisherName,
        [](const std::string& v) {
            // The explicit length 3 matters: the literal begins with a NUL, and a view built
            // without a length would be empty and match nothing.
            return !v.empty() && v.size() <= kMaxPublisher &&
                   v.find_first_of(std::string_view("\0\r\n", 3)) == std::string::npos;
        },
        "expected a name of 1 to 200 bytes on one line");
    store.Finish();
}

std::filesystem::path StoreLinks::ShippedFile() {
    return ContentFolder::Path() / "settings.json";
}

std::filesystem::path StoreLinks::UserFile() {
    return DataFolder::Path() / "settings.json";
}

StoreSettings StoreLinks::Load() {
    return Load(ShippedFile(), UserFile());
}

StoreSettings StoreLinks::Load(const std::filesystem::path& shipped,
                               const std::filesystem::path& user) {
    StoreSettings settings;
    if (!ApplyFile(shipped, settings))
        Log::Error("{}: cannot be read; store links stay unset", shipped.string());
    ApplyFile(user, settings);
    return settings;
}

std::string StoreLinks::AppDetailsUrl(const StoreSettings& s) {
    if (s.host.empty() || s.applicationId.empty()) return {};
    // The host goes in unencoded, since encoding would turn the colon before a port into %3A.
    return fmt::format("https://{}/store/apps/details?id={}", s.host,
                       EncodeQueryValue(s.applicationId));
}

std::string StoreLinks::DeveloperUrl(const StoreSettings& s) {
    if (s.host.empty() || s.publisherName.empty()) return {};
    return fmt::format("https://{}/store/apps/developer?id={}", s.host,
                       EncodeQueryValue(s.publisherName));
}

std::string StoreLinks::EncodeQueryValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char ch : value) {
        // Taken as unsigned so that each byte is 0 to 255 and fits two hex digits: a space becomes
        // %20, and a two-byte UTF-8 character becomes two escapes, such as %C3%A9.
        const auto c = static_cast<unsigned char>(ch);
        if (Unreserved(c)) {
            out += ch;
        } else {
            out += fmt::format("%{:02X}", c);
        }
    }
    return out;
}

// Checks the form only, not whether the name resolves. "shop-1.example:8080" passes;
// "-shop.example", "shop.example." and "shop.example:" do not. Slashes and '@' are refused, so the
// setting cannot reach into other parts of the link.
bool StoreLinks::IsValidHost(std::string_view host) {
    if (host.empty() || host.size() > kMaxHost) return false;
    const size_t colon = host.find(':');
    // Without a colon the count is npos, and substr then takes the whole text.
    const std::string_view name = host.substr(0, colon);
    if (name.empty() || name.front() == '.' || name.front() == '-' || name.back() == '.' ||
        name.back() == '-')
        return false;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
              c == '-' || c == '.'))
            return false;
    }
    if (colon == std::string_view::npos) return true;
    const std::string_view port = host.substr(colon + 1);
    // Five digits at most keep value within 99999, so the sum below cannot overflow an int. A
    // second colon lands in this part and fails the digit test.
    if (port.empty() || port.size() > 5) return false;
    int value = 0;
    for (char c : port) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // Five digits can still be too many: "70000" is refused here, as is "0".
    return value >= 1 && value <= 65535;
}

bool StoreLinks::IsValidApplicationId(std::string_view id) {
    if (id.empty() || id.size() > kMaxId || id.front() == '.' || id.back() == '.') return false;
    for (char c : id) {
        const auto u = static_cast<unsigned char>(c);
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
              c == '.' || c == '_'))
            return false;
    }
    return true;
}
