#include "engine/platform/ads/AdCreative.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace {
bool OneLine(const std::string& s) {
    return s.find_first_of(std::string_view("\0\r\n", 3)) == std::string::npos;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb" into 0..1 channels.
bool ParseColour(const std::string& text, std::array<float, 3>& out) {
    if (text.size() != 7 || text[0] != '#') return false;
    for (size_t i = 0; i < 3; ++i) {
        const int hi = Hex(text[1 + 2 * i]);
        const int lo = Hex(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        out[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return true;
}

bool Number(const nlohmann::json& ad, const char* field, float lo, float hi, float& out,
            std::string* why) {
    const auto it = ad.find(field);
    if (it == ad.end()) return true;
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < lo ||
        it->get<double>() > hi) {
        if (why) *why = std::string("/ad/") + field + ": expected a number of seconds in range";
        return false;
    }
    out = it->get<float>();
    return true;
}

bool Text(const nlohmann::json& ad, const char* field, size_t max, bool required, std::string& out,
          std::string* why) {
    const auto it = ad.find(field);
    if (it == ad.end()) {
        if (required && why) *why = std::string("/ad/") + field + ": missing";
        return !required;
    }
    if (!it->is_string() || it->get<std::string>().size() > max ||
        !OneLine(it->get<std::string>())) {
        if (why) *why = std::string("/ad/") + field + ": expected a text on one line";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool Reward(const nlohmann::json& ad, AdCreative& c, std::string* why) {
    const auto it = ad.find("reward");
    if (it == ad.end()) return true;
    auto fail = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (!it->is_object()) return fail("/ad/reward: expected an object");
    if (const auto a = it->find("amount"); a != it->end()) {
        if (!a->is_number_integer() || a->get<long long>() < 0 || a->get<long long>() > 1000000)
            return fail("/ad/reward/amount: expected an integer 0 to 1000000");
        c.rewardAmount = a->get<int>();
    }
    if (const auto cur = it->find("currency"); cur != it->end()) {
        if (!cur->is_string() || cur->get<std::string>().empty() ||
            cur->get<std::string>().size() > 32 ||
            cur->get<std::string>().find_first_of("|\r\n") != std::string::npos)
            return fail("/ad/reward/currency: expected a short name without '|'");
        c.rewardCurrency = cur->get<std::string>();
    }
    return true;
}
}  // namespace

std::optional<AdCreative> AdCreative::ParseFill(std::string_view reply, std::string* why) {
    auto fail = [&](const char* reason) -> std::optional<AdCreative> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (reply.size() > kMaxReplyBytes) return fail("reply too large");
    const nlohmann::json doc = nlohmann::json::parse(reply, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
    const auto fill = doc.find("fill");
    if (fill == doc.end() || !fill->is_boolean()) return fail("/fill: expected true or false");
    if (!fill->get<bool>()) return std::nullopt;
    const auto ad = doc.find("ad");
    if (ad == doc.end() || !ad->is_object()) return fail("/ad: expected an object");
    AdCreative c;
    if (!Text(*ad, "id", 64, true, c.id, why) ||
        !Text(*ad, "title", kMaxTitle, true, c.title, why) ||
        !Text(*ad, "body", kMaxBody, false, c.body, why))
        return std::nullopt;
    if (const auto colour = ad->find("colour"); colour != ad->end()) {
        if (!colour->is_string() || !ParseColour(colour->get<std::string>(), c.colour))
            return fail("/ad/colour: expected #rrggbb");
    }
    if (!Number(*ad, "closeDelay", 0.0f, 30.0f, c.closeDelay, why) ||
        !Number(*ad, "seconds", 0.5f, 60.0f, c.seconds, why) || !Reward(*ad, c, why))
        return std::nullopt;
    return c;
}

const char* AdKindName(AdKind kind) {
    return kind == AdKind::Rewarded ? "rewarded" : "interstitial";
}
