/*
 * Reads and writes files made of a header and length-prefixed sections, in a byte order that does
 * not depend on the machine. On the way out, Frame builds the bytes and Replace puts them on disk.
 * On the way in, ReadAll loads them, ChecksumHolds tests them, and a Reader steps through the
 * sections until End confirms that nothing is left over. Failures come back as return values;
 * nothing is logged here.
 */
#include "engine/nav/NavSectionFile.h"

#include <fmt/format.h>

#include <fstream>
#include <system_error>

#include "engine/nav/NavHash.h"

// Lowest byte first, so 0x01020304 is stored as 04 03 02 01, which Get32 puts back together.
void NavSectionFile::Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void NavSectionFile::Put64(std::vector<uint8_t>& out, uint64_t v) {
    Put32(out, static_cast<uint32_t>(v));
    Put32(out, static_cast<uint32_t>(v >> 32));
}

NavSectionFile::Fault NavSectionFile::ReadAll(const std::filesystem::path& file, uintmax_t maxBytes,
                                              std::string_view kind, std::vector<uint8_t>& bytes,
                                              std::string& reason) {
    bytes.clear();
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        reason = fmt::format("no {} file yet", kind);
        return Fault::Missing;
    }
    const uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        reason = fmt::format("cannot read its size ({})", error.message());
        return Fault::Damaged;
    }
    // Tested before the resize, so an oversized file costs no memory.
    if (size > maxBytes) {
        reason = fmt::format("{} bytes is too large for a {} file", size, kind);
        return Fault::Damaged;
    }
    bytes.resize(static_cast<size_t>(size));
    std::ifstream in(file, std::ios::binary);
    if (!in ||
        !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        bytes.clear();
        reason = "cannot read the file";
        return Fault::Damaged;
    }
    return Fault::None;
}

std::vector<uint8_t> NavSectionFile::Frame(std::vector<uint8_t> header, size_t checksumAt,
                                           const std::vector<std::vector<uint8_t>>& sections) {
    // Taken before `header` is moved from; it marks where the checksummed bytes begin.
    const size_t headerSize = header.size();
    std::vector<uint8_t> out = std::move(header);
    for (const auto& section : sections) {
        Put32(out, static_cast<uint32_t>(section.size()));
        out.insert(out.end(), section.begin(), section.end());
    }
    const uint64_t sum = NavHash().Bytes(out.data() + headerSize, out.size() - headerSize).value();
    for (size_t i = 0; i < 8; ++i) out[checksumAt + i] = static_cast<uint8_t>(sum >> (8 * i));
    return out;
}

// Needs `size` to be at least `headerSize`, since the unsigned subtraction would wrap;
// NavTileStore::Parse tests this first.
bool NavSectionFile::ChecksumHolds(const uint8_t* data, size_t size, size_t headerSize,
                                   size_t checksumAt) {
    return NavHash().Bytes(data + headerSize, size - headerSize).value() ==
           Get64(data + checksumAt);
}

bool NavSectionFile::Replace(const std::filesystem::path& file, const std::vector<uint8_t>& bytes,
                             std::string& reason) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffered bytes, so a full disk shows up in the test below, before
        // the rename.
        out.close();
        if (!out) {
            reason = "cannot write it";
            std::filesystem::remove(temp, error);
            return false;
        }
    }
    std::filesystem::rename(temp, file, error);
    if (error) {
        // Built first, because the remove below overwrites `error`.
        reason = fmt::format("cannot replace it ({})", error.message());
        std::filesystem::remove(temp, error);
        return false;
    }
    return true;
}

bool NavSectionFile::Reader::Next(size_t maxBytes, const uint8_t*& section, size_t& bytes,
                                  std::string& reason) {
    // As long as the header fits in the data, at_ stays at or below size_ and this subtraction
    // cannot wrap.
    if (size_ - at_ < 4) {
        reason = fmt::format("the file ends inside the {} list", kind_);
        return false;
    }
    const size_t n = Get32(data_ + at_);
    at_ += 4;
    // Comparing with what is left, not adding n to at_, keeps a huge count from overflowing. A
    // count of 0 is valid and gives an empty section.
    if (n > maxBytes || n > size_ - at_) {
        reason = fmt::format("{} {} claims {} bytes", kind_, index_, n);
        return false;
    }
    section = data_ + at_;
    bytes = n;
    at_ += n;
    ++index_;
    return true;
}

bool NavSectionFile::Reader::End(std::string& reason) const {
    if (at_ == size_) return true;
    reason = fmt::format("{} stray bytes after the last {}", size_ - at_, kind_);
    return false;
}
