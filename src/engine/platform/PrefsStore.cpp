/*
 * Keeps typed key-value preferences in one SQLite table, writing each change as its own committed
 * statement. The getters go through Read, the setters through Write, and changes end in Run, which
 * reports faults and calls the commit hook. EnsureOpen opens the default file on first use; a
 * damaged file is moved aside and replaced, and an unusable one gives way to an in-memory store.
 * The operations share one connection and four prepared statements, so each use must reset its
 * statement before the next one begins.
 */
#include "engine/platform/PrefsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <ctime>
#include <fstream>
#include <functional>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace {
// Shared by the whole process, not held per store.
std::function<void()> gAfterCommit;  // see PrefsStore::SetAfterCommit
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"  // 0 int, 1 float, 2 string
    " value NOT NULL"          // no declared type: SQLite keeps the value as bound
    ") WITHOUT ROWID";
constexpr const char* kMemory = ":memory:";
const std::vector<std::string> kColumns = {"key", "kind", "value"};

// Lock waits longer than this are reported as faults rather than stalling the frame (ms).
constexpr int kBusyTimeoutMs = 2000;

// Extended codes carry the primary code in their low byte. SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xFF is 11, SQLITE_CORRUPT, so the detailed variants count as damage too.
bool IsDamage(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Resets a statement and its bindings when a use of it ends, however it ends.
class Use {
  public:
    explicit Use(sqlite3_stmt* statement) : statement_(statement) {}
    // Without the reset, a SELECT that stopped on a row would keep its read transaction open.
    // Clearing the bindings drops pointers into the caller's strings, which were bound without a
    // copy.
    ~Use() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

  private:
    sqlite3_stmt* statement_;
};

// Runs a statement to its end, collecting the first column of every row as text.
int Collect(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code != SQLITE_OK) return code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        // SQLite returns a null pointer for a NULL column, which a std::string must not be built
        // from.
        const auto* text = sqlite3_column_text(statement, 0);
        rows.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(statement);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

// Local time to the second, so two calls can give the same text; MoveAside handles the clash.
std::string Stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// A file that is there, not empty, and does not start as an SQLite database does. Checked before
// SQLite sees it, since SQLite would open (and reset) a log and index left beside it.
std::optional<std::string> ForeignContent(const std::string& file) {
    // The header is 16 bytes including its final NUL, hence the explicit length.
    constexpr std::string_view kHeader("SQLite format 3\0", 16);
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    char start[16];
    in.read(start, sizeof start);
    const auto got = static_cast<size_t>(in.gcount());
    // A missing or empty file passes, since SQLite can start a new database there. A file shorter
    // than 16 bytes is compared at its own length and so never matches.
    if (got == 0 || std::string_view(start, got) == kHeader) return std::nullopt;
    return "file is not a database";
}

// The limits are tested before rounding because converting an out-of-range double to int is
// undefined. 2.5 gives 3, -2.5 gives -3 and 1e12 gives INT_MAX. NaN passes both tests, so the
// caller must filter it out first.
int ClampToInt(double value) {
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(std::lround(value));
}
}  // namespace

PrefsStore& PrefsStore::Get() {
    static PrefsStore store;
    return store;
}

PrefsStore::~PrefsStore() {
    Release();
}

// False means the file is not in use, not that the store is dead: values may still be kept in
// memory. opened_ is set before the attempt so that EnsureOpen does not retry a failed file on
// every access.
bool PrefsStore::Open(const std::filesystem::path& file) {
    Close();
    file_ = file;
    opened_ = true;
    if (OpenFile()) return true;
    OpenInMemory();
    return false;
}

// The next access after this opens the default file again through EnsureOpen, whatever file was
// open before.
void PrefsStore::Close() {
    Release();
    file_.clear();
    opened_ = false;
    inMemory_ = false;
    mismatchReported_.clear();
}

bool PrefsStore::EnsureOpen() {
    if (!opened_) Open(DataFolder::Path() / "prefs.db");
    return db_ != nullptr;
}

bool PrefsStore::OpenFile() {
    std::string reason;
    Fault fault = TryOpen(file_.string(), reason);
    if (fault == Fault::Damaged) {
        // The connection must be closed before the file and its log are renamed, or SQLite would
        // still hold them. Only one fresh start is tried; a second fault of either kind leads to
        // the in-memory store.
        Release();
        const auto aside = MoveAside();
        if (!aside) return false;
        Log::Error("Saved progress {}: {}; moved it to {} and started a fresh store",
                   file_.string(), reason, aside->string());
        fault = TryOpen(file_.string(), reason);
    }
    if (fault == Fault::None) return true;
    Release();
    Log::Error("Saved progress {}: cannot use it ({}); keeping progress in memory for this run",
               file_.string(), reason);
    return false;
}

// Opens the target, checks it, then prepares the statements. On a fault it may leave db_ and some
// statements set, so the caller must call Release before trying again. Damaged means the file may
// be replaced; Unusable means it must be left where it is, as with a lock or a folder that cannot
// be created.
PrefsStore::Fault PrefsStore::TryOpen(const std::string& target, std::string& reason) {
    const auto fail = [&](int code) {
        reason = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        return IsDamage(code) ? Fault::Damaged : Fault::Unusable;
    };

    const bool inMemory = target == kMemory;
    const std::filesystem::path folder = std::filesystem::path(target).parent_path();
    if (!inMemory && !folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            reason = "cannot create its folder: " + error.message();
            return Fault::Unusable;
        }
    }
    if (!inMemory) {
        if (const auto fault = ForeignContent(target)) {
            reason = *fault;
            return Fault::Damaged;
        }
    }
    int code =
        sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) return fail(code);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Until the file is known to be sound, closing must not fold its log into it or delete the
    // log: a damaged file is moved aside exactly as found.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Checks first, before anything writes to the file.
    std::vector<std::string> rows;
    if ((code = Collect(db_, "PRAGMA quick_check", rows)) != SQLITE_OK) return fail(code);
    // A sound database answers quick_check with the single row "ok"; otherwise the rows describe
    // the problems.
    if (rows.size() != 1 || rows.front() != "ok") {
        reason = "integrity check failed: " + (rows.empty() ? std::string("no result") : rows[0]);
        return Fault::Damaged;
    }
    rows.clear();
    if ((code = Collect(db_, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", rows)) !=
        SQLITE_OK) {
        return fail(code);
    }
    // No rows means the table does not exist yet and is created below. Otherwise the names must
    // match in order, so key, value, kind is refused as well.
    if (!rows.empty() && rows != kColumns) {
        reason = "its prefs table does not have the columns key, kind, value";
        return Fault::Damaged;
    }

    if (!inMemory) {
        // WAL with synchronous=FULL: each commit is synced to storage before the set returns.
        rows.clear();
        if ((code = Collect(db_, "PRAGMA journal_mode=WAL", rows)) != SQLITE_OK) return fail(code);
        if (rows.empty() || rows.front() != "wal") {
            Log::Debug("Saved progress {}: write-ahead log unavailable, using journal mode {}",
                       target, rows.empty() ? "?" : rows.front());
        }
        if ((code = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) !=
            SQLITE_OK) {
            return fail(code);
        }
    }
    if ((code = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return fail(code);
    }
    // The file has passed its checks, so closing may fold the log into it again.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    // Each entry pairs the member to fill with its SQL. Release must finalize the same four
    // members.
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&select_, "SELECT kind, value FROM prefs WHERE key = ?1"},
        {&upsert_,
         "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
         " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
    };
    for (const auto& [statement, sql] : statements) {
        if ((code = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement,
                                       nullptr)) != SQLITE_OK) {
            return fail(code);
        }
    }
    return Fault::None;
}

void PrefsStore::OpenInMemory() {
    // Set before opening so that Run skips the commit hook for changes that never reach a file. If
    // even this store fails, db_ stays null: reads find nothing and writes are dropped.
    inMemory_ = true;
    std::string reason;
    if (TryOpen(kMemory, reason) != Fault::None) {
        Release();
        Log::Error("Saved progress: cannot start an in-memory store ({}); nothing is kept", reason);
    }
}

// Statements go first because sqlite3_close refuses a connection that still has some. Both SQLite
// calls accept null, so this works on a half-opened store and when called twice.
void PrefsStore::Release() {
    for (sqlite3_stmt** statement : {&select_, &upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

std::optional<std::filesystem::path> PrefsStore::MoveAside() {
    const std::string base = file_.string() + ".damaged-" + Stamp();
    std::filesystem::path aside = base;
    std::error_code error;
    // A taken name gets a number: the second file of the same second ends in "-2", the third in
    // "-3".
    for (int n = 2; std::filesystem::exists(aside, error); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    std::filesystem::rename(file_, aside, error);
    if (error) {
        Log::Error("Saved progress {}: damaged but cannot move it aside to {}: {}", file_.string(),
                   aside.string(), error.message());
        return std::nullopt;
    }
    // A log or index left from the old file would be replayed into the fresh one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        // The suffix goes after the new name, so "prefs.db-wal" ends up as the moved file's name
        // plus "-wal". SQLite finds a log by that rule, so the set still belongs together. A
        // companion that cannot be moved is logged but does not fail the move.
        const std::filesystem::path companion = file_.string() + suffix;
        if (!std::filesystem::exists(companion, error)) continue;
        std::filesystem::rename(companion, aside.string() + suffix, error);
        if (error) {
            Log::Error("Saved progress {}: cannot move {} aside: {}", file_.string(),
                       companion.string(), error.message());
        }
    }
    return aside;
}

// Gives nothing for a missing key, a read fault, an unknown kind or a store that did not open, so
// the getters treat them all as absent.
std::optional<PrefsStore::Value> PrefsStore::Read(const std::string& key) {
    if (!EnsureOpen()) return std::nullopt;
    Use use(select_);
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int code = sqlite3_step(select_);
    if (code == SQLITE_DONE) return std::nullopt;
    if (code != SQLITE_ROW) {
        Log::Error("Saved progress {}: cannot read \"{}\": {}", file_.string(), key,
                   sqlite3_errmsg(db_));
        return std::nullopt;
    }
    // The kind column picks the alternative of Value with the same index, which the getters then
    // test by number.
    switch (sqlite3_column_int(select_, 0)) {
        case 0:
            return Value(std::in_place_index<0>, sqlite3_column_int64(select_, 1));
        case 1:
            return Value(std::in_place_index<1>, sqlite3_column_double(select_, 1));
        case 2: {
            // Taking the bytes with their length keeps any NUL inside the text.
            const auto* text = sqlite3_column_blob(select_, 1);
            const int size = sqlite3_column_bytes(select_, 1);
            return Value(std::in_place_index<2>,
                         text != nullptr ? std::string(static_cast<const char*>(text), size) : "");
        }
        default:
            ReportMismatch(key, "a known type");
            return std::nullopt;
    }
}

void PrefsStore::Write(const std::string& key, const ValueRef& value) {
    if (!EnsureOpen()) return;
    Use use(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    // The variant's index is stored as the kind, so the alternatives of ValueRef must stay in the
    // order int, float, string. Reordering them would make Read misinterpret what is saved.
    sqlite3_bind_int(upsert_, 2, static_cast<int>(value.index()));
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(upsert_, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(upsert_, 3, *f);
    } else {
        const auto text = std::get<std::string_view>(value);
        // A null data pointer would bind NULL, which the NOT NULL column refuses. SetString's view
        // comes from a std::string, whose data is never null, so an empty text is stored as empty.
        sqlite3_bind_text(upsert_, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    Run(upsert_, "cannot save \"" + key + "\"");
}

void PrefsStore::Run(sqlite3_stmt* statement, const std::string& what) {
    if (sqlite3_step(statement) != SQLITE_DONE) {
        Log::Error("Saved progress {}: {}: {}", file_.string(), what, sqlite3_errmsg(db_));
        return;
    }
    // No transaction is opened around these statements, so a finished step has already committed.
    // The hook also runs when a delete matched no row.
    if (!inMemory_ && gAfterCommit) gAfterCommit();
}

// Replaces the earlier hook; an empty function turns the call off.
void PrefsStore::SetAfterCommit(std::function<void()> hook) {
    gAfterCommit = std::move(hook);
}

void PrefsStore::ReportMismatch(const std::string& key, const char* wanted) {
    // Logged once per key until Close clears the set, so a value read every frame does not fill
    // the log.
    if (!mismatchReported_.insert(key).second) return;
    Log::Debug("Saved progress: \"{}\" is not stored as {}; reading its default", key, wanted);
}

int PrefsStore::GetInt(const std::string& key, int def) {
    const auto value = Read(key);
    if (!value) return def;
    if (const auto* i = std::get_if<0>(&*value)) {
        // Stored integers are 64-bit, so 5000000000 reads as 2147483647 instead of wrapping round.
        return static_cast<int>(std::clamp<int64_t>(*i, INT_MIN, INT_MAX));
    }
    if (const auto* f = std::get_if<1>(&*value)) return std::isnan(*f) ? def : ClampToInt(*f);
    ReportMismatch(key, "a number");
    return def;
}

float PrefsStore::GetFloat(const std::string& key, float def) {
    const auto value = Read(key);
    if (!value) return def;
    // A float holds whole numbers exactly only up to 16777216, so a larger integer may come back
    // rounded.
    if (const auto* i = std::get_if<0>(&*value)) return static_cast<float>(*i);
    if (const auto* f = std::get_if<1>(&*value)) return static_cast<float>(*f);
    ReportMismatch(key, "a number");
    return def;
}

// Numbers are not turned into text here; a key stored as one gives the default. GetText does
// convert them.
std::string PrefsStore::GetString(const std::string& key, std::string def) {
    auto value = Read(key);
    if (!value) return def;
    if (auto* s = std::get_if<2>(&*value)) return std::move(*s);
    ReportMismatch(key, "a string");
    return def;
}

std::optional<std::string> PrefsStore::GetText(const std::string& key) {
    auto value = Read(key);
    if (!value) return std::nullopt;
    if (const auto* i = std::get_if<0>(&*value)) return std::to_string(*i);
    if (const auto* f = std::get_if<1>(&*value)) {
        char text[32];
        // SetFloat widens its value to double, so 0.1f is stored as about 0.100000001. Narrowing
        // it back before formatting gives the shortest text for the float, "0.1".
        const auto end = std::to_chars(text, text + sizeof text, static_cast<float>(*f)).ptr;
        return std::string(text, end);
    }
    // Read gives only three kinds and two are handled above, so this must be the string.
    return std::move(std::get<2>(*value));
}

void PrefsStore::SetInt(const std::string& key, int value) {
    Write(key, ValueRef(value));
}

void PrefsStore::SetFloat(const std::string& key, float value) {
    Write(key, ValueRef(value));
}

void PrefsStore::SetString(const std::string& key, const std::string& value) {
    Write(key, ValueRef(std::string_view(value)));
}

// Follows Read, so a row of an unknown kind or one that cannot be read counts as absent.
bool PrefsStore::HasKey(const std::string& key) {
    return Read(key).has_value();
}

void PrefsStore::DeleteKey(const std::string& key) {
    if (!EnsureOpen()) return;
    Use use(delete_);
    sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    Run(delete_, "cannot delete \"" + key + "\"");
}

void PrefsStore::DeleteAll() {
    if (!EnsureOpen()) return;
    Use use(deleteAll_);
    Run(deleteAll_, "cannot delete every key");
}
