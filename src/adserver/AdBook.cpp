#include "adserver/AdBook.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/JsonReport.h"
#include "engine/core/Log.h"

namespace {
bool Seconds(const nlohmann::json& doc, const char* field, double max, double& out,
             const std::string& file) {
    const auto it = doc.find(field);
    if (it == doc.end()) return true;
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0 ||
        it->get<double>() > max) {
        Log::Error("{}: /{}: expected 0 to {} seconds; the default stays", file, field, max);
        return false;
    }
    out = it->get<double>();
    return true;
}

void ReadRates(const nlohmann::json& rates, const std::string& file, AdBook& book) {
    if (!rates.is_object()) {
        Log::Error("{}: /fillRates: expected an object; nothing fills", file);
        return;
    }
    for (const auto& [key, kinds] : rates.items()) {
        if (key.size() != 1 || key[0] < '0' || key[0] >= '0' + AdBook::kProviders) {
            Log::Error("{}: /fillRates/{}: expected a provider 0 to 3; skipped", file,
                       JsonReport::PointerSegment(key));
            continue;
        }
        if (!kinds.is_object()) {
            Log::Error("{}: /fillRates/{}: expected an object; skipped", file, key);
            continue;
        }
        const int provider = key[0] - '0';
        for (const auto& [kind, rate] : kinds.items()) {
            const int k = kind == "interstitial" ? 0 : kind == "rewarded" ? 1 : -1;
            if (k < 0 || !rate.is_number() || !std::isfinite(rate.get<double>()) ||
                rate.get<double>() < 0 || rate.get<double>() > 1) {
                Log::Error(
                    "{}: /fillRates/{}/{}: expected interstitial or rewarded with a rate "
                    "0 to 1; skipped",
                    file, key, JsonReport::PointerSegment(kind));
                continue;
            }
            book.fillRates[static_cast<size_t>(provider)][static_cast<size_t>(k)] =
                rate.get<double>();
        }
    }
}

void ReadCards(const nlohmann::json& cards, const std::string& file, AdBook& book) {
    if (!cards.is_array()) {
        Log::Error("{}: /cards: expected a list; the built-in card serves", file);
        return;
    }
    for (size_t i = 0; i < cards.size() && book.cards.size() < AdBook::kMaxCards; ++i) {
        const nlohmann::json& c = cards[i];
        if (!c.is_object() || !c.contains("title") || !c["title"].is_string() ||
            (c.contains("body") && !c["body"].is_string()) ||
            (c.contains("colour") && !c["colour"].is_string())) {
            Log::Error(
                "{}: /cards/{}: expected an object with a text title (and text body and "
                "colour); skipped",
                file, i);
            continue;
        }
        book.cards.push_back(c);
    }
}
}  // namespace

AdBook AdBook::Parse(std::string_view text, const std::string& file) {
    AdBook book;
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("{}: not a JSON object; the ad server fills nothing", file);
        return book;
    }
    if (const auto it = doc.find("remoteConfig"); it != doc.end()) {
        if (it->is_object()) {
            book.remoteConfig = *it;
        } else {
            Log::Error("{}: /remoteConfig: expected an object; none is served", file);
        }
    }
    if (const auto it = doc.find("fillRates"); it != doc.end()) ReadRates(*it, file, book);
    if (const auto it = doc.find("cards"); it != doc.end()) ReadCards(*it, file, book);
    Seconds(doc, "closeDelay", 30, book.closeDelay, file);
    Seconds(doc, "rewardedSeconds", 60, book.rewardedSeconds, file);
    if (book.rewardedSeconds < 0.5) book.rewardedSeconds = 0.5;
    Seconds(doc, "replyDelaySeconds", 60, book.replyDelaySeconds, file);
    if (const auto it = doc.find("reward"); it != doc.end()) {
        const bool good =
            it->is_object() && it->contains("amount") && (*it)["amount"].is_number_integer() &&
            (*it)["amount"].get<long long>() >= 0 && (*it)["amount"].get<long long>() <= 1000000 &&
            it->contains("currency") && (*it)["currency"].is_string();
        if (good) {
            book.rewardAmount = (*it)["amount"].get<int>();
            book.rewardCurrency = (*it)["currency"].get<std::string>();
        } else {
            Log::Error(
                "{}: /reward: expected {{\"amount\": 0 to 1000000, \"currency\": NAME}}; "
                "the default stays",
                file);
        }
    }
    return book;
}

AdBook AdBook::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("{}: cannot be read; the ad server fills nothing", path);
        return AdBook{};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}
