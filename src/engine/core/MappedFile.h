#pragma once
// A whole file, read-only, mapped into memory rather than copied onto the heap: only the pages
// that are read become resident, and those are the page cache's, dropped under pressure and
// shared with every other process reading the same file. A font of several megabytes of which a
// run touches a few tables and glyphs costs tens of kilobytes this way, not its whole size.
// Where the file cannot be mapped it is read into memory instead, with the same interface.
// Meant for files nobody rewrites in place while the game runs (installed fonts and content):
// a file cut short under a mapping faults on the pages it lost.
#include <cstddef>
#include <filesystem>
#include <vector>

class MappedFile {
  public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // False when the file cannot be opened or read, or is empty.
    bool Open(const std::filesystem::path& path);

    const unsigned char* data() const { return data_; }
    size_t size() const { return size_; }
    bool mapped() const { return mapping_ != nullptr; }  // false: a heap copy

  private:
    void Close();

    const unsigned char* data_ = nullptr;
    size_t size_ = 0;
    void* mapping_ = nullptr;          // the mmap'd region, or null
    std::vector<unsigned char> copy_;  // the read file when it could not be mapped
};
