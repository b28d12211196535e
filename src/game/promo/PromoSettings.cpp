/*
 * Builds the promotion settings in layers: built-in defaults, then the shipped file, then the
 * user's file, each replacing only the fields it supplies with good values. Load runs ApplyFile
 * for both files, and Apply does the parsing and checking of a text. The console's address is kept
 * apart in a variable of this file, so loading the settings again neither changes nor includes it.
 */
#include "game/promo/PromoSettings.h"

#include "engine/core/JsonObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/Http.h"
#include "engine/platform/StoreLinks.h"

namespace {
constexpr std::size_t kMaxUrl = 2048;
std::string gUrlOverride;

void ApplyFile(const std::filesystem::path& path, PromoSettings& settings, bool mustExist) {
    std::error_code error;
    // A missing user file is normal and passes silently; the shipped one goes on to the read,
    // whose report can tell of its absence. The error code form of exists doesn't throw, and a
    // failed query counts as not there.
    if (!mustExist && !std::filesystem::exists(path, error)) return;
    JsonReport report(path.string());
    const auto text = JsonText::ReadBytes(path, report, 1u << 20);
    if (text) PromoSettings::Apply(*text, path.string(), settings);
}
}  // namespace

void PromoSettings::Apply(std::string_view text, const std::string& file, PromoSettings& settings) {
    JsonReport report(file);
    const auto doc = JsonText::Parse(text, report);
    // Text that can't be parsed, or whose top level isn't an object, leaves settings as they were.
    if (!doc || !doc->is_object()) return;
    JsonObject root(*doc, "", report);
    const nlohmann::json* section = root.Object("promo", Need::Optional);
    if (!section) return;
    JsonObject promo(*section, root.PathOf("promo"), report);
    // Read into a copy, so an address that Http refuses never reaches settings and the one from
    // the earlier layer stays.
    std::string url = settings.configFileUrl;
    if (promo.String("configFileUrl", url, Need::Optional, kMaxUrl)) {
        std::string why;
        if (Http::IsAllowedUrl(url, &why))
            settings.configFileUrl = url;
        else
            report.Fault(promo.PathOf("configFileUrl"), why + "; the earlier address is kept");
    }
    // Read whether or not the address was accepted, so one bad field doesn't cost the others.
    promo.Bool("logOn", settings.logOn, Need::Optional);
    promo.Float("timeoutSeconds", settings.timeoutSeconds, Need::Optional, 0.05f, 120.0f);
    promo.Finish();
}

PromoSettings PromoSettings::Load() {
    return Load(StoreLinks::ShippedFile(), StoreLinks::UserFile());
}

PromoSettings PromoSettings::Load(const std::filesystem::path& shipped,
                                  const std::filesystem::path& user) {
    PromoSettings settings;
    // The order gives the user's file the last word; swapping the two calls would let shipped
    // values override the user's.
    ApplyFile(shipped, settings, true);
    ApplyFile(user, settings, false);
    return settings;
}

const std::string& PromoSettings::UrlOverride() {
    return gUrlOverride;
}

bool PromoSettings::SetUrlOverride(const std::string& url) {
    std::string why;
    // An overlong address skips the Http check and leaves why empty, so the log line tests the
    // length again to choose its text.
    if (url.size() > kMaxUrl || !Http::IsAllowedUrl(url, &why)) {
        Log::Error("promo.url: {}", url.size() > kMaxUrl ? "address too long" : why);
        return false;
    }
    gUrlOverride = url;
    return true;
}

void PromoSettings::ClearUrlOverride() {
    gUrlOverride.clear();
}
