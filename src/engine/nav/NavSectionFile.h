#pragma once
// The frame both navmesh files share (<name>.navcache and <name>.navtiles): a fixed header of
// little-endian fields that ends with a u64 checksum of everything after the header, then a list
// of sections, each a u32 byte count and that many bytes. This reads and writes the frame; what
// a section holds is checked by the file's own class.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class NavSectionFile {
  public:
    static uint32_t Get32(const uint8_t* p) {
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    static uint64_t Get64(const uint8_t* p) {
        return uint64_t(Get32(p)) | uint64_t(Get32(p + 4)) << 32;
    }
    static void Put32(std::vector<uint8_t>& out, uint32_t v);
    static void Put64(std::vector<uint8_t>& out, uint64_t v);

    enum class Fault {
        None,     // read and checked
        Missing,  // no file yet
        Stale,    // made for other input or in another format
        Damaged,  // unreadable, cut short or altered
    };
    // The whole file, refused past `maxBytes` (Missing or Damaged, with `reason`). `kind` names
    // the file in `reason` ("cache", "tile").
    static Fault ReadAll(const std::filesystem::path& file, uintmax_t maxBytes,
                         std::string_view kind, std::vector<uint8_t>& bytes, std::string& reason);

    // `header` (its checksum field at `checksumAt` left zero), then every section with its
    // count, and the checksum of the sections filled in.
    static std::vector<uint8_t> Frame(std::vector<uint8_t> header, size_t checksumAt,
                                      const std::vector<std::vector<uint8_t>>& sections);
    // Whether the checksum at `checksumAt` is that of everything past `headerSize`.
    static bool ChecksumHolds(const uint8_t* data, size_t size, size_t headerSize,
                              size_t checksumAt);

    // Writes beside the target and renames over it, so a crash never leaves half a file under
    // the real name. On failure `reason` says which step failed and nothing is left behind.
    static bool Replace(const std::filesystem::path& file, const std::vector<uint8_t>& bytes,
                        std::string& reason);

    // Walks the section list after the header. Each failure names `kind` ("layer", "tile").
    class Reader {
      public:
        Reader(const uint8_t* data, size_t size, size_t headerSize, std::string_view kind)
            : data_(data), size_(size), at_(headerSize), kind_(kind) {}
        // The next section, of at most `maxBytes`; false with `reason` when the data ends first.
        bool Next(size_t maxBytes, const uint8_t*& section, size_t& bytes, std::string& reason);
        // After the last section: false with `reason` when bytes are left over.
        bool End(std::string& reason) const;

      private:
        const uint8_t* data_;
        size_t size_;
        size_t at_;
        size_t index_ = 0;
        std::string_view kind_;
    };
};
