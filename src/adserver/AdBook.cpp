/*
 * Turns the ad server's JSON text into a checked AdBook, one section at a time, then reads the
 * picture files its cards name. Parse starts from a book of defaults and the Read functions fill
 * in what passes their checks, so one bad entry costs that entry and not the book. The sections
 * share one JsonReport, which receives faults under their JSON paths. Load is Parse followed by
 * LoadPictures, which has to come second because it works from the cards Parse kept.
 */
#include "adserver/AdBook.h"

#include <fmt/format.h>

#include <limits>
#include <optional>

#include "engine/core/JsonObject.h"
#include "engine/core/JsonReport.h"
#include "engine/core/JsonText.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/ads/AdCreative.h"

namespace {
using nlohmann::json;

// The eight bytes that open a PNG file. LoadPictures compares nothing beyond them, so a damaged
// picture with a good start is still served.
constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

void ReadConfig(JsonObject& root, AdBook& book) {
    const json* config = root.Object("remoteConfig", Need::Optional);
    if (!config) return;
    const std::string path = root.PathOf("remoteConfig");
    JsonReport& report = root.report();
    for (const auto& [key, value] : config->items()) {
        const std::string at = path + "/" + JsonReport::PointerSegment(key);
        // Counts the entries kept, not those seen, so refused keys use up no room. The loop stops
        // here, which gives one fault for the whole surplus instead of one per key.
        if (book.remoteConfig.size() >= AdBook::kMaxConfigKeys) {
            report.Fault(at, fmt::format("more than {} keys; left out", AdBook::kMaxConfigKeys));
            break;
        }
        // The game reads integers and booleans by key; anything else would reach it as a fault.
        const bool number = value.is_number_integer() &&
                            value.get<long long>() >= std::numeric_limits<int>::min() &&
                            value.get<long long>() <= std::numeric_limits<int>::max();
        if (key.empty() || (!number && !value.is_boolean())) {
            report.Fault(at, "expected a whole number or true or false under a name; left out");
            continue;
        }
        book.remoteConfig[key] = value;
    }
}

// A provider or kind the file leaves out keeps the 0 that fillRates starts with, and a rate of 0
// never fills.
void ReadRates(JsonObject& root, AdBook& book) {
    const json* rates = root.Object("fillRates", Need::Optional);
    if (!rates) return;
    const std::string path = root.PathOf("fillRates");
    for (const auto& [key, kinds] : rates->items()) {
        const std::string at = path + "/" + JsonReport::PointerSegment(key);
        // The key must be a single digit below kProviders, because it becomes the array index
        // further down: "2" gives index 2, while "4", "02" and "" are reported and skipped.
        if (key.size() != 1 || key[0] < '0' || key[0] >= '0' + AdBook::kProviders) {
            root.report().Fault(at, "expected a provider 0 to 3; left out");
            continue;
        }
        JsonObject rate(kinds, at, root.report());
        if (!rate.valid()) continue;
        auto& provider = book.fillRates[static_cast<size_t>(key[0] - '0')];
        rate.Double("interstitial", provider[0], Need::Optional, 0.0, 1.0);
        rate.Double("rewarded", provider[1], Need::Optional, 0.0, 1.0);
        rate.Finish();
    }
}

// Reads one text and says whether the card may still be used: an absent optional text passes, but
// one that is present and refused does not, even when optional.
bool ReadLine(JsonObject& card, const char* key, size_t max, Need need, size_t min,
              std::string& out) {
    if (!card.String(key, out, need, max, min)) return need == Need::Optional && !card.Has(key);
    if (AdCreative::IsOneLine(out)) return true;
    card.report().Fault(card.PathOf(key), "expected a text on one line");
    return false;
}

// One card; false (reported) leaves it out.
bool ReadCard(const json& value, const std::string& path, JsonReport& report, AdBook::Card& out) {
    JsonObject card(value, path, report);
    if (!card.valid()) return false;
    bool ok = ReadLine(card, "title", AdCreative::kMaxTitle, Need::Required, 1, out.title);
    // The call stands before `&& ok` so that the body is read, and its faults reported, even when
    // the title has already failed.
    ok = ReadLine(card, "body", AdCreative::kMaxBody, Need::Optional, 0, out.body) && ok;
    std::array<float, 3> colour{};
    if (card.String("colour", out.colour, Need::Optional, 16) &&
        !AdCreative::ParseColour(out.colour, colour)) {
        report.Fault(card.PathOf("colour"), "expected a colour \"#rrggbb\"");
        ok = false;
    }
    // The name is later joined to a folder path and to a URL path, so it has to be a plain file
    // name before the card is kept.
    if (card.String("picture", out.picture, Need::Optional, AdCreative::kMaxPictureName + 4) &&
        !AdCreative::IsPictureName(out.picture)) {
        report.Fault(card.PathOf("picture"),
                     "expected a file name of letters, digits, '_' and '-' ending in .png");
        ok = false;
    }
    card.Finish();
    return ok;
}

void ReadCards(JsonObject& root, AdBook& book) {
    const json* cards = root.Array("cards", Need::Optional);
    if (!cards) return;
    for (size_t i = 0; i < cards->size(); ++i) {
        const std::string at = JsonObject::Index(root.PathOf("cards"), i);
        if (book.cards.size() >= AdBook::kMaxCards) {
            root.report().Fault(
                at, fmt::format("more than {} cards; the rest are left out", AdBook::kMaxCards));
            break;
        }
        AdBook::Card card;
        // The place in the file, which differs from the place in book.cards once a card is
        // refused: if entry 0 is dropped, entry 1 becomes cards[0] but keeps index 1, and its
        // picture faults point at /cards/1/picture.
        card.index = i;
        if (ReadCard((*cards)[i], at, root.report(), card)) book.cards.push_back(std::move(card));
    }
}

void ReadReward(JsonObject& root, AdBook& book) {
    const json* value = root.Object("reward", Need::Optional);
    if (!value) return;
    JsonObject reward(*value, root.PathOf("reward"), root.report());
    int amount = book.rewardAmount;
    std::string currency;
    bool ok = reward.Int("amount", amount, Need::Required, 0, AdCreative::kMaxRewardAmount);
    if (reward.String("currency", currency, Need::Required, AdCreative::kMaxCurrency)) {
        // The length 4 is spelled out so that the NUL is part of the set; without it the view
        // would end before that byte.
        if (currency.find_first_of(std::string_view("|\r\n\0", 4)) != std::string::npos) {
            // Provider 3 reports the reward as "REWARDAPPROVEDINFO|AMOUNT|CURRENCY".
            root.report().Fault(reward.PathOf("currency"), "must not hold '|' or line breaks");
            ok = false;
        }
    } else {
        ok = false;
    }
    reward.Finish();
    if (!ok) return;  // the default reward stays whole, never half of each
    book.rewardAmount = amount;
    book.rewardCurrency = std::move(currency);
}
}  // namespace

AdBook AdBook::Parse(std::string_view text, const std::string& file) {
    AdBook book;
    JsonReport report(file);
    const std::optional<json> doc = JsonText::Parse(text, report);
    if (!doc) return book;  // nothing fills
    JsonObject root(*doc, "", report);
    if (!root.valid()) return book;
    ReadConfig(root, book);
    ReadRates(root, book);
    ReadCards(root, book);
    root.Double("closeDelay", book.closeDelay, Need::Optional, 0.0, 30.0);
    root.Double("rewardedSeconds", book.rewardedSeconds, Need::Optional, 0.5, 60.0);
    root.Double("replyDelaySeconds", book.replyDelaySeconds, Need::Optional, 0.0, 60.0);
    ReadReward(root, book);
    root.Finish();
    return book;
}

AdBook AdBook::Load(const std::filesystem::path& path) {
    JsonReport report(path.filename().string());
    const std::optional<std::string> text = JsonText::ReadBytes(path, report);
    if (!text) return AdBook{};
    AdBook book = Parse(*text, report.file());
    book.LoadPictures(path.parent_path() / kPictureFolder, report);
    return book;
}

// Afterwards a card's picture name is either empty or a key of `pictures`, so FillReply can offer
// a picture whenever the name is set and the picture route will find it.
void AdBook::LoadPictures(const std::filesystem::path& folder, JsonReport& report) {
    for (Card& card : cards) {
        // Cards that share a picture share one copy of it. A picture that failed is not in the
        // map, so a further card naming it tries again and reports its own fault.
        if (card.picture.empty() || pictures.count(card.picture)) continue;
        const std::string at = JsonObject::Index("/cards", card.index) + "/picture";
        const std::string shown = std::string(kPictureFolder) + "/" + card.picture;
        std::string bytes;
        if (!AtomicFile::Read(folder / card.picture, AdCreative::kMaxPictureBytes, bytes)) {
            report.Fault(at, fmt::format("{} is missing, unreadable or larger than {} bytes; the "
                                         "card shows its colour alone",
                                         shown, AdCreative::kMaxPictureBytes));
            card.picture.clear();
        } else if (std::string_view(bytes).substr(0, kPngSignature.size()) != kPngSignature) {
            report.Fault(
                at, fmt::format("{} is not a PNG file; the card shows its colour alone", shown));
            card.picture.clear();
        } else {
            pictures.emplace(card.picture, std::make_shared<const std::string>(std::move(bytes)));
        }
    }
}
