#pragma once
// The persistent key-value store: one flat namespace of keys, each holding an int, a float or a
// string, kept in one SQLite file (prefs.db in the data folder).
//
// Durability: every set is its own committed transaction in WAL mode with synchronous=FULL, so a
// value is on storage when the set returns and survives the process being killed at any moment.
// Faults never reach the caller: a damaged file is moved aside (never deleted) and a fresh store
// started; a folder that cannot be written makes the store run in memory for this run. Both are
// logged with the path and the reason. Nothing here throws.
//
// Game-loop thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

class PrefsStore {
  public:
    // The process-wide store, opened at DataFolder::Path() / "prefs.db" on first use.
    static PrefsStore& Get();

    PrefsStore() = default;
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Opens the store file at `file` (closing any open one). Returns true when the file is in use,
    // false when the store fell back to memory.
    bool Open(const std::filesystem::path& file);
    // Closes the store; the next call opens it again at the data folder.
    void Close();

    // Reads return `def` when the key is absent. A number stored as the other numeric type is
    // converted (a float read as int rounds to nearest, clamped to the int range); a string read
    // as a number, or a number read as a string, gives `def`.
    int GetInt(const std::string& key, int def = 0);
    float GetFloat(const std::string& key, float def = 0);
    std::string GetString(const std::string& key, std::string def = "");

    // The stored value as text whatever its type (for the console): ints in decimal, floats in
    // the shortest form that reads back exactly, strings as they are. Nullopt when absent.
    std::optional<std::string> GetText(const std::string& key);

    // Each set replaces the key's value and type.
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    bool HasKey(const std::string& key);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Called after every committed change to the store file, for hosts whose file system needs
    // its own flush to make the change last (the browser build copies it to the browser's
    // storage). Not called while the store runs in memory.
    static void SetAfterCommit(std::function<void()> hook);

    // True while the store runs in memory (nothing saved beyond this run).
    bool InMemory() const { return inMemory_; }
    // The store file in use (or the one that could not be used, while in memory).
    const std::filesystem::path& FilePath() const { return file_; }

  private:
    // The type code stored beside each value (0 int, 1 float, 2 string) is the variant index.
    using Value = std::variant<int64_t, double, std::string>;
    using ValueRef = std::variant<int, float, std::string_view>;
    enum class Fault { None, Damaged, Unusable };

    bool EnsureOpen();
    bool OpenFile();
    Fault TryOpen(const std::string& target, std::string& reason);
    void OpenInMemory();
    void Release();
    std::optional<std::filesystem::path> MoveAside();
    std::optional<Value> Read(const std::string& key);
    void Write(const std::string& key, const ValueRef& value);
    void Run(sqlite3_stmt* statement, const std::string& what);
    void ReportMismatch(const std::string& key, const char* wanted);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::filesystem::path file_;
    bool opened_ = false;    // Open() ran or the lazy open did; false again after Close()
    bool inMemory_ = false;  // running on ":memory:" after a fault
    std::unordered_set<std::string> mismatchReported_;  // keys already logged once
};
