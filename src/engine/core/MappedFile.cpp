/*
 * Gives read-only access to a file's bytes, through a mapping when possible and a heap copy
 * otherwise. At most one of the two backs data_ at a time, and Close releases either.
 */
#include "engine/core/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <utility>

MappedFile::~MappedFile() {
    Close();
}

MappedFile::MappedFile(MappedFile&& other) noexcept {
    *this = std::move(other);
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this == &other) return *this;
    // Frees what this object held before taking over; the self-test above keeps it from unmapping
    // its own data.
    Close();
    mapping_ = std::exchange(other.mapping_, nullptr);
    size_ = std::exchange(other.size_, 0);
    copy_ = std::move(other.copy_);
    other.copy_.clear();
    data_ = mapping_ ? static_cast<const unsigned char*>(mapping_) : copy_.data();
    other.data_ = nullptr;
    return *this;
}

void MappedFile::Close() {
    // munmap needs the mapped length, so size_ is cleared only afterwards.
    if (mapping_) munmap(mapping_, size_);
    mapping_ = nullptr;
    copy_.clear();
    copy_.shrink_to_fit();
    data_ = nullptr;
    size_ = 0;
}

bool MappedFile::Open(const std::filesystem::path& path) {
    // The old contents go first, so a failed Open leaves the object empty.
    Close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // Only regular files have a size to rely on here, and mmap refuses a length of zero.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
        ::close(fd);
        return false;
    }
    const size_t size = static_cast<size_t>(st.st_size);
    // A private read-only mapping: a later change to the file on disk may show through, which is
    // the same as reading it then; nothing is written back.
    void* mapping = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    // MAP_FAILED is not null, so mapping_ is set only after this test. The mapping outlives the
    // closed descriptor.
    if (mapping != MAP_FAILED) {
        mapping_ = mapping;
        data_ = static_cast<const unsigned char*>(mapping);
        size_ = size;
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    copy_.resize(size);
    if (!in ||
        !in.read(reinterpret_cast<char*>(copy_.data()), static_cast<std::streamsize>(size))) {
        copy_.clear();
        return false;
    }
    data_ = copy_.data();
    size_ = size;
    return true;
}
