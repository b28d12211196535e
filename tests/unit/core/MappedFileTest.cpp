// Whole files mapped read-only: the bytes are the file's, they stay put when the holder moves
// (a font's parser keeps pointers into them), and anything that is not a readable, non-empty
// regular file is refused.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/MappedFile.h"
#include "support/TempFolder.h"

namespace {
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}
}  // namespace

TEST(MappedFileTest, holds_the_files_bytes_at_one_address_across_moves) {
    TempFolder folder;
    std::string bytes(70000, '\0');  // more than a page, with zero bytes inside
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
    WriteFile(folder / "font.bin", bytes);

    MappedFile file;
    ASSERT_TRUE(file.Open(folder / "font.bin"));
    EXPECT_TRUE(file.mapped());
    ASSERT_EQ(file.size(), bytes.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data()), file.size()), bytes);

    const unsigned char* at = file.data();
    std::vector<MappedFile> held;
    held.push_back(std::move(file));
    held.emplace_back();  // the vector grows and moves the first one
    EXPECT_EQ(held[0].data(), at);
    EXPECT_EQ(held[0].size(), bytes.size());
    EXPECT_EQ(file.data(), nullptr);
    EXPECT_EQ(file.size(), 0u);

    // Opening another file in its place lets the first go.
    WriteFile(folder / "small.bin", "abc");
    ASSERT_TRUE(held[0].Open(folder / "small.bin"));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(held[0].data()), held[0].size()), "abc");
}

TEST(MappedFileTest, refuses_what_is_not_a_readable_non_empty_file) {
    TempFolder folder;
    WriteFile(folder / "empty.bin", "");
    std::filesystem::create_directories(folder / "folder");
    for (const char* name : {"missing.bin", "empty.bin", "folder"}) {
        SCOPED_TRACE(name);
        MappedFile file;
        EXPECT_FALSE(file.Open(folder / name));
        EXPECT_EQ(file.data(), nullptr);
        EXPECT_EQ(file.size(), 0u);
    }
}
