/*
 * Checks PrefsStore, a key-value store kept in an SQLite file: typed reads, deletes, reopening,
 * damaged files and a folder that cannot be created. The fixture tests start with an open store in
 * a temporary folder, while the damage tests prepare a bad file first and then open a store on it.
 * Closing and opening again, or opening a second store on the same path, makes values come back
 * from disk. Log lines and the files left in the folder show what recovery did.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PrefsStore.h"
#include "support/TempFolder.h"

namespace {
// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary that closes at the end of the statement, so the bytes are written out
// before a store opens the file.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Files in `folder` whose name starts with `prefix`.
std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& folder,
                                                     const std::string& prefix) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
    }
    return found;
}

class PrefsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(store.Open(file)); }

    // Members are initialised in this order, so `temp` has to stand before `file`, which is built
    // from it. Destruction runs the other way: the store goes before its folder.
    TempFolder temp;
    std::filesystem::path file = temp / "prefs.db";
    PrefsStore store;
};

TEST_F(PrefsStoreTest, reads_convert_between_numbers_and_give_the_default_for_other_types) {
    store.SetInt("int", 7);
    store.SetFloat("float", 2.5f);
    store.SetFloat("negative", -2.6f);
    store.SetFloat("huge", 1e20f);
    // Looks like a number but is stored as text, so the numeric reads below give their defaults
    // instead of 12.
    store.SetString("text", "12");

    EXPECT_EQ(store.GetInt("int"), 7);
    EXPECT_FLOAT_EQ(store.GetFloat("int"), 7.0f);
    EXPECT_EQ(store.GetString("int", "def"), "def");

    EXPECT_FLOAT_EQ(store.GetFloat("float"), 2.5f);
    EXPECT_EQ(store.GetInt("float"), 3);  // nearest, halves away from zero
    // Rounding to nearest gives -3 where cutting off the fraction would give -2. Likewise 2.5
    // above gives 3, where rounding halves to even would give 2.
    EXPECT_EQ(store.GetInt("negative"), -3);
    // 1e20 does not fit an int and a plain cast would be undefined, so the read stops at the
    // largest int.
    EXPECT_EQ(store.GetInt("huge"), INT_MAX);
    EXPECT_EQ(store.GetString("float", "def"), "def");

    EXPECT_EQ(store.GetString("text"), "12");
    // GetText turns numbers into text, where GetString gives its default for them. An absent key
    // gives no value at all, so it can be told from an empty text.
    EXPECT_EQ(store.GetText("int"), "7");
    EXPECT_EQ(store.GetText("float"), "2.5");
    EXPECT_EQ(store.GetText("text"), "12");
    EXPECT_EQ(store.GetText("absent"), std::nullopt);
    EXPECT_EQ(store.GetInt("text", 5), 5);
    EXPECT_FLOAT_EQ(store.GetFloat("text", 0.5f), 0.5f);
}

TEST_F(PrefsStoreTest, absent_keys_give_defaults_and_deletes_remove_keys) {
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_EQ(store.GetInt("coins", 9), 9);
    EXPECT_FLOAT_EQ(store.GetFloat("coins", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("coins", "none"), "none");

    store.SetInt("coins", 10);
    store.SetInt("level", 2);
    store.SetString("name", "x");
    EXPECT_TRUE(store.HasKey("coins"));
    store.DeleteKey("coins");
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_TRUE(store.HasKey("level"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("level"));
    EXPECT_FALSE(store.HasKey("name"));
}

TEST_F(PrefsStoreTest, values_and_their_types_survive_reopening) {
    store.SetInt("coins", 360);
    store.SetFloat("SoundVolume", 0.3f);
    store.SetString("a", "rewarded ad is called");
    store.SetInt("changes", 4);
    // The second set replaces both the value and its type, so GetInt on this key gives its default
    // of -1 after reopening.
    store.SetString("changes", "now text");
    store.Close();

    PrefsStore reopened;
    ASSERT_TRUE(reopened.Open(file));
    EXPECT_EQ(reopened.GetInt("coins"), 360);
    EXPECT_EQ(reopened.GetFloat("SoundVolume"), 0.3f);  // exact: a float survives a double
    EXPECT_EQ(reopened.GetString("a"), "rewarded ad is called");
    EXPECT_EQ(reopened.GetString("changes"), "now text");
    EXPECT_EQ(reopened.GetInt("changes", -1), -1);
}

TEST_F(PrefsStoreTest, keys_and_values_with_quotes_and_sql_are_stored_verbatim) {
    // Each text is used as a key and inside its value, so text pasted into an SQL statement would
    // break on the quotes. The list includes an empty key and a 10-byte text with a zero byte,
    // which must not be cut short to "nul".
    const std::string texts[] = {
        "'; DROP TABLE prefs; --",
        "\" OR 1=1 --",
        "it's",
        "",
        "Game Type",
        "%s %n {}",
        "\xc3\xa9t\xc3\xa9",
        std::string("nul\0inside", 10),
    };
    for (const std::string& text : texts) {
        store.SetString(text, text + "|value");
    }
    store.Close();
    ASSERT_TRUE(store.Open(file));
    // Reading starts only after all texts are stored, so two keys taken for the same one would
    // show as a wrong value.
    for (const std::string& text : texts) {
        EXPECT_TRUE(store.HasKey(text)) << text;
        EXPECT_EQ(store.GetString(text), text + "|value") << text;
    }
    store.DeleteKey("it's");
    EXPECT_FALSE(store.HasKey("it's"));
    EXPECT_TRUE(store.HasKey("'; DROP TABLE prefs; --"));
}

// A store file with a few hundred keys, closed so everything is in the main file.
void MakeFullStore(const std::filesystem::path& file) {
    PrefsStore full;
    full.Open(file);
    // 300 values of 200 bytes make at least 60000 bytes, so the file has plenty of pages past the
    // first to overwrite.
    for (int i = 0; i < 300; ++i) full.SetString("key" + std::to_string(i), std::string(200, 'v'));
}

void MakeOtherDatabase(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // A valid SQLite file whose prefs table has other columns, so SQLite itself finds nothing
    // wrong with it and the store has to notice the mismatch.
    sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, score REAL)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

TEST(PrefsStoreDamage, damaged_file_is_moved_aside_and_a_fresh_store_starts) {
    struct Case {
        const char* name;
        // The lambdas in the table capture nothing, so they convert to this plain function
        // pointer.
        void (*make)(const std::filesystem::path& file);
    } cases[] = {
        {"garbage bytes",
         [](const std::filesystem::path& file) {
             // These bytes lack the header by which SQLite knows its files. The -wal and -shm
             // files have to move along with the main one, or the fresh store would start beside a
             // stale log.
             WriteFile(file, std::string(5000, '\x5a') + "not a database");
             WriteFile(file.string() + "-wal", "stale log");
             WriteFile(file.string() + "-shm", "stale index");
         }},
        {"another program's table",
         [](const std::filesystem::path& file) { MakeOtherDatabase(file); }},
        {"overwritten pages",
         [](const std::filesystem::path& file) {
             MakeFullStore(file);
             std::string bytes = ReadFile(file);
             ASSERT_GT(bytes.size(), 8192u);
             // Starting at byte 4096 leaves the SQLite header intact, so the damage shows only in
             // later pages. The pattern changes from byte to byte: i = 4096 gives 28672, whose low
             // byte is 0, and the next gives 7.
             for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
             WriteFile(file, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const auto file = temp / "prefs.db";
        c.make(file);
        // Read before Open, which moves the file away.
        const std::string original = ReadFile(file);
        const bool hadWal = std::filesystem::exists(file.string() + "-wal");

        Log::Capture capture;
        PrefsStore store;
        // Opening succeeds because a fresh file takes the damaged one's place; falling back to
        // memory would give false, as the unwritable folder test shows.
        EXPECT_TRUE(store.Open(file));
        EXPECT_FALSE(store.InMemory());
        EXPECT_TRUE(capture.Contains(file.string())) << "the error names the file";
        EXPECT_TRUE(capture.Contains("moved it to"));

        const auto aside = FilesStartingWith(temp.path(), "prefs.db.damaged-");
        ASSERT_FALSE(aside.empty());
        std::filesystem::path moved;
        // The prefix also matches the -wal and -shm files that were moved, so the main copy is
        // found by its content.
        for (const auto& path : aside) {
            if (ReadFile(path) == original) moved = path;
        }
        ASSERT_FALSE(moved.empty()) << "the damaged bytes are kept unchanged";
        // prefs.db.damaged-YYYYMMDD-HHMMSS
        EXPECT_EQ(moved.filename().string().size(), std::string("prefs.db.damaged-").size() + 15);
        if (hadWal) {
            EXPECT_EQ(ReadFile(moved.string() + "-wal"), "stale log");
            EXPECT_EQ(ReadFile(moved.string() + "-shm"), "stale index");
        }

        store.SetInt("coins", 5);
        store.Close();
        // Drops the recovery messages, so the check at the end counts only what the second opening
        // logs.
        capture.Clear();
        PrefsStore again;
        EXPECT_TRUE(again.Open(file));
        EXPECT_EQ(again.GetInt("coins"), 5);
        // This key existed in the overwritten store; its absence shows that the fresh store starts
        // empty and takes over no old rows.
        EXPECT_FALSE(again.HasKey("key1"));
        EXPECT_TRUE(capture.Lines().empty()) << "the fresh store opens cleanly";
    }
}

TEST(PrefsStoreDamage, a_second_damage_in_the_same_second_keeps_both_copies) {
    TempFolder temp;
    const auto file = temp / "prefs.db";
    PrefsStore store;
    WriteFile(file, std::string(3000, 'a'));
    store.Open(file);
    store.Close();
    // When this falls in the same second as the first opening, both copies want the same
    // timestamped name. The second must get another name rather than replace the first.
    WriteFile(file, std::string(3000, 'b'));
    store.Open(file);
    store.Close();
    std::vector<std::string> kept;
    for (const auto& path : FilesStartingWith(temp.path(), "prefs.db.damaged-")) {
        kept.push_back(ReadFile(path));
    }
    EXPECT_EQ(kept.size(), 2u);
    EXPECT_NE(std::find(kept.begin(), kept.end(), std::string(3000, 'a')), kept.end());
    EXPECT_NE(std::find(kept.begin(), kept.end(), std::string(3000, 'b')), kept.end());
}

TEST(PrefsStoreFolder, unwritable_folder_keeps_running_in_memory) {
    TempFolder temp;
    // A regular file where the folder should be: no one, root included, can create it.
    WriteFile(temp / "blocked", "a file");
    const auto file = temp / "blocked" / "breachline" / "prefs.db";

    Log::Capture capture;
    PrefsStore store;
    // False reports that no file is in use, yet the store still takes sets, reads and deletes.
    EXPECT_FALSE(store.Open(file));
    EXPECT_TRUE(store.InMemory());
    EXPECT_TRUE(capture.Contains(file.string()));
    EXPECT_TRUE(capture.Contains("in memory"));

    store.SetInt("coins", 720);
    store.SetString("a", "b");
    EXPECT_EQ(store.GetInt("coins"), 720);
    EXPECT_EQ(store.GetString("a"), "b");
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("coins"));
    // The failed attempt to make the folder must not touch the file that stands in its way.
    EXPECT_EQ(ReadFile(temp / "blocked"), "a file");
}

TEST(PrefsStoreFolder, the_shared_store_opens_lazily_in_the_data_folder) {
    TempFolder temp;
    DataFolder::SetOverride(temp / "data");
    PrefsStore& store = PrefsStore::Get();
    // The shared store may still be open from earlier use in this process. Closing it makes the
    // next set open it again, this time under the override.
    store.Close();
    store.SetInt("UnlockLevel", 3);
    EXPECT_EQ(store.FilePath(), temp / "data" / "prefs.db");
    EXPECT_TRUE(std::filesystem::exists(temp / "data" / "prefs.db"));
    store.Close();
    // The read opens the closed store by itself, so the 3 comes from the file.
    EXPECT_EQ(store.GetInt("UnlockLevel"), 3);
    // Closed before the override is cleared, so the next use of the shared store opens in the
    // regular folder and not in this temporary one.
    store.Close();
    DataFolder::ClearOverride();
}
}  // namespace
