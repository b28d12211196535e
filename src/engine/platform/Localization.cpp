/*
 * Loads the JSON tables of a folder into one map per language and answers text lookups from them.
 * Load fills the maps through ReadTable; Text reads them through Find and falls back step by step,
 * while ReportMissing keeps a gap from being logged twice. Get loads the shipped folder before it
 * first returns the instance, so lookups have tables to work on. Load and SetLanguage raise the
 * generation counter, which tells a caller that a text it kept may be stale.
 */
#include "engine/platform/Localization.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "engine/core/ContentFolder.h"
#include "engine/core/JsonObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

namespace {
constexpr size_t kMaxText = 4096;  // bytes of one text

// Reads one table file; every fault is logged with the file and the field, and a file without a
// usable "language" name gives nothing.
bool ReadTable(const std::filesystem::path& path, std::string& language,
               std::map<std::string, std::string, std::less<>>& strings) {
    JsonReport report("lang/" + path.filename().string());
    const std::optional<nlohmann::json> doc = JsonText::ReadFile(path, report);
    if (!doc) return false;  // the table is left out
    JsonObject root(*doc, "", report);
    if (!root.String("language", language, Need::Required, 64)) return false;
    std::string code;  // the language's short code, for designers ("en"); not used here
    root.String("code", code, Need::Optional, 16);
    const nlohmann::json* entries = root.Object("strings", Need::Required);
    root.Finish();
    // A file that names its language but has no usable strings still counts as a table, an empty
    // one. The language can be chosen, and its lookups fall through to English.
    if (entries == nullptr) return true;
    for (const auto& [key, value] : entries->items()) {
        std::string text;
        const std::string at = "/strings/" + JsonReport::PointerSegment(key);
        // An empty text is allowed: some keys stand for nothing in some languages.
        if (JsonObject::ReadString(value, at, report, text, kMaxText, 0)) strings[key] = text;
    }
    return true;
}
}  // namespace

Localization& Localization::Get() {
    // The instance is never deleted, so objects destroyed at program exit can still look texts up
    // through it.
    static Localization* instance = [] {
        auto* l = new Localization();
        l->Load(DefaultFolder());
        return l;
    }();
    return *instance;
}

std::filesystem::path Localization::DefaultFolder() {
    return ContentFolder::Path() / "lang";
}

bool Localization::Load(const std::filesystem::path& folder) {
    // The old tables go before the folder is read, so a folder that cannot be listed leaves no
    // tables at all. Clearing reported_ as well lets gaps in the new tables be logged afresh.
    tables_.clear();
    reported_.clear();
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    if (error) Log::Error("lang: cannot list {}: {}", folder.string(), error.message());
    // Directory order is unspecified. Sorting settles which file wins when two name the same
    // language: a.json is kept and b.json is refused.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::string language;
        Table strings;
        if (!ReadTable(path, language, strings)) continue;
        if (tables_.count(language)) {
            Log::Error("lang/{}: a second table for {}; the first one is kept",
                       path.filename().string(), language);
            continue;
        }
        tables_.emplace(language, std::move(strings));
    }
    if (!tables_.count(language_)) language_ = kEnglish;
    // Raised even when English is missing, because the earlier tables are gone either way.
    ++generation_;
    const bool haveEnglish = tables_.count(kEnglish) != 0;
    if (!haveEnglish)
        Log::Error("lang: {} has no English table; texts show their keys", folder.string());
    return haveEnglish;
}

bool Localization::SetLanguage(std::string_view name) {
    // Asking for the current language succeeds without a table check and leaves the generation
    // alone, so kept texts stay valid.
    if (name == language_) return true;
    if (!tables_.count(name)) {
        Log::Error("lang: no table for the language '{}'; staying with {}", name, language_);
        return false;
    }
    language_ = std::string(name);
    ++generation_;
    Log::Debug("lang: language is now {}", language_);
    return true;
}

std::vector<std::string> Localization::languages() const {
    std::vector<std::string> out;
    for (const auto& [name, table] : tables_) out.push_back(name);
    return out;
}

const Localization::Table* Localization::Find(std::string_view language) const {
    auto it = tables_.find(language);
    return it == tables_.end() ? nullptr : &it->second;
}

void Localization::ReportMissing(std::string_view key) const {
    std::string id = language_ + "/" + std::string(key);
    if (!reported_.insert(std::move(id)).second) return;
    Log::Error("lang: the {} table has no text for '{}'; showing the English text", language_, key);
}

bool Localization::Has(std::string_view key) const {
    const Table* table = Find(language_);
    return table && table->count(key) != 0;
}

std::string Localization::Text(std::string_view key) const {
    return Text(key, {});
}

// With French chosen and "menu.play" only in the English table, this logs the gap once and returns
// the English entry. With English chosen, a missing key and "Dock" as the caller's text, it
// returns "Dock" and logs nothing.
std::string Localization::Text(std::string_view key, std::string_view english) const {
    if (const Table* table = Find(language_)) {
        if (auto it = table->find(key); it != table->end()) return it->second;
    }
    // The English text a caller carries (a level file's name) is English itself, not a gap.
    if (language_ != kEnglish || english.empty()) ReportMissing(key);
    if (language_ != kEnglish) {
        if (const Table* table = Find(kEnglish)) {
            if (auto it = table->find(key); it != table->end()) return it->second;
        }
    }
    if (!english.empty()) return std::string(english);
    return std::string(key);
}
