/*
 * Runs the promotion panel as a chain of callbacks: a descriptor is read from the cache or
 * downloaded, missing icons are fetched one by one, then one item is drawn and shown.
 * UpdateDisplay starts the icon chain, FetchIconsFrom and OnIcon alternate until the list ends,
 * and ShowPick closes it. After showing a readable cache, ShowPick starts the descriptor download
 * if none was started in this process, and Refresh then repeats the chain only for a higher
 * version. _currentDesc, forceReplace_ and request_ carry the state between replies.
 */
#include "game/promo/SelfCrossPromotionHandler.h"

#include <fmt/format.h>

#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/JsonObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Http.h"
#include "engine/platform/LinkOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/promo/PromoSettings.h"
#include "game/promo/SelfCrossPromoUtils.h"

namespace {
// The list of this platform's items; the other platform's list sits under "AppsList-iOS".
constexpr const char* kListKey = "AppsList-Android";
constexpr std::size_t kMaxTitle = 200, kMaxUrl = 2048, kMaxId = 255;

bool IsWebAddress(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

// A draw of its own, seeded from the run's seed: whether the feed runs (and how often) must not
// shift the draws the rest of the game makes, or a seeded run would play differently.
int Pick(int count) {
    static std::uint64_t state = 0;
    static std::uint64_t seededWith = ~0ull;
    if (seededWith != Random::seed()) {
        seededWith = Random::seed();
        state = seededWith ^ 0x9E3779B97F4A7C15ull;
    }
    // splitmix64: small, and the same on every platform.
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Scales the upper 32 bits to 0..count-1 without a division: with count 4, an upper half of
    // 0xC0000000 gives 3. count must be positive for the result to be a usable index.
    return static_cast<int>(((z >> 32) * static_cast<std::uint64_t>(count)) >> 32);
}

std::string ErrorText(const HttpResponse& r) {
    return r.error.empty() ? fmt::format("HTTP {}", r.status) : r.error;
}
}  // namespace

void SelfCrossPromotionHandler::Start() {
    if (panel) panel->SetActive(false);  // until a display update has something to show
    if (SelfCrossPromoUtils::ConfigFileExists()) {
        loadConfig();
        cacheUnreadable_ = !_currentDesc;
        UpdateDisplay(false);
        // An unreadable cache would otherwise block the feed for good: start over as on a
        // first start.
        if (cacheUnreadable_) checkForUpdates();
    } else {
        checkForUpdates();
    }
    if (logOn)
        Log::Debug("SelfCrossPromo: data path: {}",
                   SelfCrossPromoUtils::GetSettingsFilePath().string());
}

void SelfCrossPromotionHandler::OnDestroy() {
    // The reply callback holds this, so a download still in flight must not outlive the handler.
    if (request_) Http::Instance().Cancel(request_);
    request_ = 0;
}

std::string SelfCrossPromotionHandler::descriptorUrl() const {
    const std::string& override = PromoSettings::UrlOverride();
    return override.empty() ? configFileUrl : override;
}

void SelfCrossPromotionHandler::checkForUpdates() {
    // Set before the reply is known, so a failed download is not tried again by ShowPick.
    _updatesChecked = true;
    busy_ = true;
    HttpRequest request;
    request.url = descriptorUrl();
    request.timeoutSeconds = timeoutSeconds;
    request.maxBodyBytes = kMaxDescriptorBytes;
    request_ = Http::Instance().Send(std::move(request), [this](const HttpResponse& r) {
        // Cleared before the reply is handled, because OnDescriptor can lead to an icon request
        // that stores its own handle here; clearing afterwards would lose that handle and
        // OnDestroy could not cancel it.
        request_ = 0;
        OnDescriptor(r);
    });
}

void SelfCrossPromotionHandler::loadConfig() {
    _currentDesc.reset();
    const auto path = SelfCrossPromoUtils::GetSettingsFilePath();
    std::string text;
    if (!AtomicFile::Read(path, kMaxDescriptorBytes, text)) {
        Log::Error("SelfCrossPromo: {}: cannot be read or larger than {} bytes", path.string(),
                   kMaxDescriptorBytes);
        return;
    }
    _currentDesc = parseResponse(text, SelfCrossPromoUtils::kDescriptorFile);
}

std::optional<AppItem> SelfCrossPromotionHandler::parseItem(const nlohmann::json& node,
                                                            const std::string& path,
                                                            JsonReport& report) {
    JsonObject item(node, path, report);
    AppItem out;
    bool ok = item.valid();
    // ok stands to the right of &&, so each field is read even after an earlier one failed and the
    // report can cover more than one fault.
    ok = item.String("AppTitle", out.AppTitle, Need::Required, kMaxTitle, 0) && ok;
    ok = item.String("IconUrl", out.IconUrl, Need::Required, kMaxUrl) && ok;
    ok = item.String("Id", out.Id, Need::Required, kMaxId) && ok;
    if (!ok) return std::nullopt;
    return out;
}

// A syntax error, a bad root or a malformed item rejects the whole text, whereas a well-formed
// item with a refused Id or IconUrl is only skipped. The result can therefore hold an empty list,
// which ShowPick handles.
std::optional<CrossPromoDescriptor> SelfCrossPromotionHandler::parseResponse(
    std::string_view json, const std::string& source) {
    JsonReport report(source);
    auto fail = [] {
        Log::Error("SelfCrossPromo: Json parse error");
        return std::nullopt;
    };
    const auto doc = JsonText::Parse(json, report);
    if (!doc) return fail();
    JsonObject root(*doc, "", report);
    CrossPromoDescriptor d;
    if (!root.valid() || !root.Int("Version", d.Version, Need::Required, -2147483647, 2147483647))
        return fail();
    const nlohmann::json* list = root.Array(kListKey, Need::Required);
    if (!list) return fail();
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string path = JsonObject::Index(root.PathOf(kListKey), i);
        std::optional<AppItem> item = parseItem((*list)[i], path, report);
        if (!item) return fail();
        // Both go into an address the game opens or fetches: nothing else may ride along.
        if (!StoreLinks::IsValidApplicationId(item->Id)) {
            report.Fault(path + "/Id",
                         "expected letters, digits, '.' and '_'; the item is left out");
            continue;
        }
        if (!IsWebAddress(item->IconUrl)) {
            report.Fault(path + "/IconUrl", "expected an http(s) address; the item is left out");
            continue;
        }
        d.Items.push_back(std::move(*item));
    }
    // Counts the items kept, not those listed, so indices stay dense and icon file numbers match
    // Items: five listed with the second refused gives AppsCount 4 and icons 0 to 3.
    d.AppsCount = static_cast<int>(d.Items.size());
    return d;
}

void SelfCrossPromotionHandler::OnDescriptor(const HttpResponse& response) {
    if (!response.ok()) {
        Log::Error("SelfCrossPromo: WWW error: {}", ErrorText(response));
        return Finish();
    }
    if (logOn) Log::Debug("SelfCrossPromo: Descriptor downloaded");
    Refresh(response.body);
}

void SelfCrossPromotionHandler::Refresh(const std::string& text) {
    std::optional<CrossPromoDescriptor> downloaded = parseResponse(text, descriptorUrl());
    if (!downloaded) {
        Log::Error("SelfCrossPromo: Error parsing downloaded descriptor file");
        return Finish();
    }
    bool forceReplace = false;
    if (SelfCrossPromoUtils::ConfigFileExists() && _currentDesc) {
        // An equal version also counts as old: cached 3 against downloaded 3 ends here with the
        // panel untouched, while 4 goes on.
        if (_currentDesc->Version >= downloaded->Version) {
            if (logOn) Log::Debug("SelfCrossPromo: Downloaded version is not new.");
            return Finish();
        }
        // Items that left the list take their icons with them.
        for (int i = downloaded->AppsCount; i < _currentDesc->AppsCount; ++i) {
            // An icon that is already gone is no error. Going from five items to three removes
            // icons 3 and 4.
            std::error_code error;
            std::filesystem::remove(SelfCrossPromoUtils::GetImagePath(i), error);
        }
        // The same index may now mean another app, so existing icon files cannot be kept.
        forceReplace = true;
    } else {
        if (logOn) Log::Debug("SelfCrossPromo: First time file load");
        // Icons left beside an unreadable cache may belong to other apps.
        forceReplace = cacheUnreadable_;
    }
    AtomicFile::Write(SelfCrossPromoUtils::GetSettingsFilePath(), text);  // a failure is logged
    cacheUnreadable_ = false;
    _currentDesc = std::move(downloaded);
    UpdateDisplay(forceReplace);
}

void SelfCrossPromotionHandler::UpdateDisplay(bool forceReplace) {
    if (!_currentDesc) {
        Log::Error("SelfCrossPromo: desciptor is NULL");
        return Finish();
    }
    busy_ = true;
    forceReplace_ = forceReplace;
    FetchIconsFrom(0);
}

// Sends at most one request and returns; OnIcon re-enters at the next index. With three items and
// only icon 1 missing, index 0 is skipped, 1 is fetched, 2 is skipped and ShowPick runs. If
// nothing is missing and no replacement is forced, ShowPick runs within the same call.
void SelfCrossPromotionHandler::FetchIconsFrom(int index) {
    for (int i = index; i < _currentDesc->AppsCount; ++i) {
        if (SelfCrossPromoUtils::ImageExists(i) && !forceReplace_) continue;
        HttpRequest request;
        request.url = _currentDesc->Items[static_cast<std::size_t>(i)].IconUrl;
        request.timeoutSeconds = timeoutSeconds;
        request.maxBodyBytes = SelfCrossPromoUtils::kMaxIconBytes;
        request_ = Http::Instance().Send(std::move(request), [this, i](const HttpResponse& r) {
            request_ = 0;
            OnIcon(i, r);
        });
        return;
    }
    ShowPick();
}

// A failed icon does not stop the chain: the next index is tried, and ShowItem hides the panel if
// the item drawn has no file and is not this game.
void SelfCrossPromotionHandler::OnIcon(int index, const HttpResponse& response) {
    const auto path = SelfCrossPromoUtils::GetImagePath(index);
    if (response.ok()) {
        AtomicFile::Write(path, response.body);
    } else {
        Log::Error("SelfCrossPromo: WWW error: {}", ErrorText(response));
        Log::Error("SelfCrossPromo: Failded to load image");
        // An old icon here belonged to the item that had this place before.
        std::error_code error;
        std::filesystem::remove(path, error);
    }
    FetchIconsFrom(index + 1);
}

void SelfCrossPromotionHandler::ShowPick() {
    const CrossPromoDescriptor& d = *_currentDesc;
    if (d.Items.empty()) {
        randomNumberofApps = -1;
        id.clear();
        HidePanel("the descriptor lists no apps");
    } else {
        randomNumberofApps = Pick(static_cast<int>(d.Items.size()));
        ShowItem(d.Items[static_cast<std::size_t>(randomNumberofApps)]);
    }
    // After a display from the cache, busy_ stays true across the hand-over to the download. After
    // a forced replacement, or once a download has been started, the sequence ends here.
    if (!forceReplace_ && !_updatesChecked) return checkForUpdates();
    Finish();
}

void SelfCrossPromotionHandler::ShowItem(const AppItem& item) {
    id = item.Id;
    // When the draw is this game itself, a missing icon file does not hide the panel: title and
    // buttons are set, but shown() returns false.
    const bool self = id == store.applicationId;
    if (!self && !SelfCrossPromoUtils::ImageExists(randomNumberofApps))
        return HidePanel(fmt::format("no icon file for item {}", randomNumberofApps));
    if (panel) panel->SetActive(true);
    if (TitleText) TitleText->text = item.AppTitle;
    if (PromoImage) {
        // The game never shows its own icon; a bad icon file leaves the frame empty.
        PromoImage->sprite = self ? nullptr : SelfCrossPromoUtils::GetSprite(randomNumberofApps);
        PromoImage->gameObject().SetActive(PromoImage->sprite != nullptr);
    }
    SetClickAction(id);
}

void SelfCrossPromotionHandler::SetClickAction(const std::string& storeId) {
    StoreSettings target = store;
    target.applicationId = storeId;
    // Built now and captured by value, so a click does not depend on the item or the descriptor,
    // which a refresh may replace.
    const std::string url = StoreLinks::AppDetailsUrl(target);
    // Each update replaces the action, so one click opens one page.
    auto open = [url] { LinkOpener::Open(url); };
    if (PlayBtn) PlayBtn->onClick = open;
    if (OkBtn) OkBtn->onClick = open;
}

void SelfCrossPromotionHandler::HidePanel(const std::string& why) {
    Log::Error("SelfCrossPromo: {}; the panel is hidden", why);
    if (panel) panel->SetActive(false);
    // Without this the buttons would keep the action of the item shown before.
    if (PlayBtn) PlayBtn->onClick = nullptr;
    if (OkBtn) OkBtn->onClick = nullptr;
}

// An active panel is not enough: the picture must be active and have a sprite, which is not so for
// the game's own entry or for an icon that failed to decode.
bool SelfCrossPromotionHandler::shown() const {
    return panel && panel->activeInHierarchy() && PromoImage &&
           PromoImage->gameObject().activeSelf() && PromoImage->sprite != nullptr;
}

void SelfCrossPromotionHandler::Finish() {
    busy_ = false;
}
