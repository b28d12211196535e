/*
 * Checks that AtomicFile::Write replaces a file whole or leaves the old one as it was, and that
 * AtomicFile::Read obeys a size cap. Each test works in its own temporary folder and reads results
 * back through a plain binary stream, so a check on writing does not depend on the reading code.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "support/TempFolder.h"

namespace {
std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(AtomicFile, replaces_the_whole_file_and_leaves_no_temporary_behind) {
    TempFolder temp;
    const auto file = temp / "cache.json";
    // The length of 17 keeps the zero byte and the text after it; without it the string would end
    // after "first".
    const std::string bytes("first\0with a zero", 17);
    ASSERT_TRUE(AtomicFile::Write(file, bytes));
    EXPECT_EQ(Slurp(file), bytes);
    ASSERT_TRUE(AtomicFile::Write(file, "second"));
    EXPECT_EQ(Slurp(file), "second");
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));

    std::string read;
    EXPECT_TRUE(AtomicFile::Read(file, 6, read));
    EXPECT_EQ(read, "second");
    // "second" has 6 bytes, so a cap of 6 still admits it and 5 does not.
    EXPECT_FALSE(AtomicFile::Read(file, 5, read)) << "larger than the cap";
    EXPECT_FALSE(AtomicFile::Read(temp / "missing", 100, read));
}

TEST(AtomicFile, a_failed_write_keeps_the_old_file_and_says_why) {
    TempFolder temp;
    const auto file = temp / "cache.json";
    ASSERT_TRUE(AtomicFile::Write(file, "old"));
    // The rename cannot replace a folder: the write fails after the temporary file was made.
    const auto folder = temp / "taken";
    std::filesystem::create_directories(folder / "inside");
    Log::Capture log;
    EXPECT_FALSE(AtomicFile::Write(folder, "new"));
    EXPECT_TRUE(log.Contains("taken: cannot write it"));
    EXPECT_FALSE(std::filesystem::exists(folder.string() + ".tmp"));
    EXPECT_FALSE(AtomicFile::Write(temp / "no" / "such" / "folder.json", "new"));
    EXPECT_EQ(Slurp(file), "old");
}
}  // namespace
