#pragma once
// The game's visible texts by key, in one of the languages whose tables sit in the lang folder
// of the shipped data (one JSON file each):
//   {"language": "French", "code": "fr", "strings": {"menu.play": "JOUER", ...}}
// A lookup tries the current language, then English, then the English text the caller gives
// (a level file carries its own), then shows the key itself. A key the current language lacks
// is logged once (per language and key), so a gap in a table is seen without flooding the log.
//
// The shipped tables load when Get is first called; Load replaces them (tests, mods). A bad file,
// or a bad entry in one, is logged with the file, the field and the reason and left out; the game
// keeps its other texts. Game-loop thread only.
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class Localization {
  public:
    static constexpr const char* kEnglish = "English";

    static Localization& Get();

    // The shipped tables: <data>/lang.
    static std::filesystem::path DefaultFolder();

    // Replaces every table with those in folder; the language stays if it is still there, else
    // it goes back to English. False (logged) when the folder holds no English table.
    bool Load(const std::filesystem::path& folder);

    // Chooses a language by its name ("English", "Chinese" ...). An unknown name is logged and
    // changes nothing; the result tells whether the language is now the one asked for.
    bool SetLanguage(std::string_view name);
    const std::string& language() const { return language_; }
    std::vector<std::string> languages() const;  // the names of the loaded tables

    // The text of key in the current language, falling back as described above.
    std::string Text(std::string_view key) const;
    std::string Text(std::string_view key, std::string_view english) const;
    // Whether the current language's own table has key.
    bool Has(std::string_view key) const;

    // Bumped whenever a lookup could give another answer (a load, a language change), so a
    // text shown on screen can tell cheaply that it must be looked up again.
    uint64_t generation() const { return generation_; }

  private:
    Localization() = default;
    using Table = std::map<std::string, std::string, std::less<>>;
    const Table* Find(std::string_view language) const;
    void ReportMissing(std::string_view key) const;

    std::map<std::string, Table, std::less<>> tables_;  // by language name
    std::string language_ = kEnglish;
    uint64_t generation_ = 1;
    mutable std::set<std::string, std::less<>> reported_;  // "language/key" already logged
};
