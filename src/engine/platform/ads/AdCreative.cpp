/*
 * Turns an ad server's reply into a checked card or into nothing. ParseFill limits the size,
 * parses the JSON, stops at a reply without a fill, then runs the field checks, which write into
 * the card being built. An absent optional field keeps the card's default, while a present but
 * wrong one rejects the whole card. Only the picture's path is handled here; its bytes, the
 * provider and the kind keep their defaults for the caller to fill.
 */
#include "engine/platform/ads/AdCreative.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonObject.h"
#include "engine/core/JsonText.h"

namespace {
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Line(JsonObject& ad, const char* field, size_t max, Need need, size_t min, std::string& out) {
    std::string text;
    // A false from String can mean absent or bad, and Has tells them apart: only an absent
    // optional field passes, with out unchanged.
    if (!ad.String(field, text, need, max, min)) return need == Need::Optional && !ad.Has(field);
    if (!AdCreative::IsOneLine(text)) {
        ad.report().Fault(ad.PathOf(field), "expected a text on one line");
        return false;
    }
    out = std::move(text);
    return true;
}

bool Colour(JsonObject& ad, AdCreative& c) {
    std::string text;
    if (!ad.String("colour", text, Need::Optional, 16)) return !ad.Has("colour");
    if (AdCreative::ParseColour(text, c.colour)) return true;
    ad.report().Fault(ad.PathOf("colour"), "expected a colour \"#rrggbb\"");
    return false;
}

bool Picture(JsonObject& ad, AdCreative& c) {
    std::string path;
    // The 4 is the length of ".png", so the longest path is 10 + 64 + 4 = 78 bytes.
    const size_t max = AdCreative::kPicturePath.size() + AdCreative::kMaxPictureName + 4;
    if (!ad.String("picture", path, Need::Optional, max)) return !ad.Has("picture");
    const std::string_view prefix = AdCreative::kPicturePath;
    // The prefix test must come first: substr throws when the path is shorter than the prefix, and
    // the short circuit prevents that.
    if (path.compare(0, prefix.size(), prefix) != 0 ||
        !AdCreative::IsPictureName(std::string_view(path).substr(prefix.size()))) {
        ad.report().Fault(ad.PathOf("picture"), "expected /pictures/NAME.png on the ad server");
        return false;
    }
    c.picture = std::move(path);
    return true;
}

bool Reward(JsonObject& ad, AdCreative& c) {
    const nlohmann::json* value = ad.Object("reward", Need::Optional);
    if (!value) return !ad.Has("reward");
    JsonObject reward(*value, ad.PathOf("reward"), ad.report());
    // A bad amount does not return at once, so the currency is still checked and both faults can
    // be reported.
    bool ok = !reward.Has("amount") ||
              reward.Int("amount", c.rewardAmount, Need::Optional, 0, AdCreative::kMaxRewardAmount);
    std::string currency;
    if (reward.Has("currency")) {
        if (!reward.String("currency", currency, Need::Optional, AdCreative::kMaxCurrency)) {
            ok = false;
        } else if (currency.find_first_of(std::string_view("|\r\n\0", 4)) != std::string::npos) {
            // Provider 3 reports the reward as "REWARDAPPROVEDINFO|AMOUNT|CURRENCY".
            reward.report().Fault(reward.PathOf("currency"), "must not hold '|' or line breaks");
            ok = false;
        } else {
            c.rewardCurrency = std::move(currency);
        }
    }
    return ok;
}
}  // namespace

std::optional<AdCreative> AdCreative::ParseFill(std::string_view reply, JsonReport& report) {
    if (reply.size() > kMaxReplyBytes) {
        report.Fault("/", "larger than " + std::to_string(kMaxReplyBytes) + " bytes");
        return std::nullopt;
    }
    const std::optional<nlohmann::json> doc = JsonText::Parse(reply, report);
    if (!doc) return std::nullopt;
    JsonObject root(*doc, "", report);
    bool fill = false;
    // Decided before "ad" is asked for, because a reply with no fill need not carry a card and the
    // lookup below requires one.
    if (!root.valid() || !root.Bool("fill", fill, Need::Required) || !fill) return std::nullopt;
    const nlohmann::json* body = root.Object("ad", Need::Required);
    if (!body) return std::nullopt;
    JsonObject ad(*body, root.PathOf("ad"), report);
    AdCreative c;
    // The chain stops at the first bad field, so later fields are neither read nor reported. The
    // Has tests let an absent number through with its default.
    const bool ok =
        Line(ad, "id", 64, Need::Required, 1, c.id) &&
        Line(ad, "title", kMaxTitle, Need::Required, 1, c.title) &&
        Line(ad, "body", kMaxBody, Need::Optional, 0, c.body) && Colour(ad, c) && Picture(ad, c) &&
        (!ad.Has("closeDelay") ||
         ad.Float("closeDelay", c.closeDelay, Need::Optional, 0.0f, 30.0f)) &&
        (!ad.Has("seconds") || ad.Float("seconds", c.seconds, Need::Optional, 0.5f, 60.0f)) &&
        Reward(ad, c);
    if (!ok) return std::nullopt;
    return c;
}

bool AdCreative::ParseColour(std::string_view text, std::array<float, 3>& out) {
    if (text.size() != 7 || text[0] != '#') return false;
    std::array<float, 3> colour{};
    for (size_t i = 0; i < 3; ++i) {
        // The digit pairs sit at 1-2, 3-4 and 5-6. "#ff8000" gives 255, 128 and 0, which become
        // 1.0, about 0.502 and 0.0.
        const int hi = Hex(text[1 + 2 * i]);
        const int lo = Hex(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        colour[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = colour;
    return true;
}

bool AdCreative::IsPictureName(std::string_view name) {
    constexpr std::string_view kExtension = ".png";
    // The length test also protects the subtraction after it, which would wrap round for a name
    // shorter than the extension. ".png" alone is refused; "a.png" is the shortest form that
    // passes.
    if (name.size() <= kExtension.size() || name.size() > kMaxPictureName + kExtension.size() ||
        name.substr(name.size() - kExtension.size()) != kExtension)
        return false;
    // Dots and slashes are refused in the stem, so neither "../a.png" nor "a.b.png" passes.
    for (char ch : name.substr(0, name.size() - kExtension.size())) {
        const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                           (ch >= '0' && ch <= '9') || ch == '_' || ch == '-';
        if (!plain) return false;
    }
    return true;
}

// Empty text passes; a minimum length is left to the caller, as Line does through min.
bool AdCreative::IsOneLine(std::string_view text) {
    return text.find_first_of(std::string_view("\0\r\n", 3)) == std::string_view::npos;
}

const char* AdKindName(AdKind kind) {
    return kind == AdKind::Rewarded ? "rewarded" : "interstitial";
}
