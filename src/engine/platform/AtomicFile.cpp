/*
 * Replaces a file in one step and reads whole files up to a size limit. Write fills a temporary
 * file beside the target, flushes and closes it, then renames it over the target, so a failure
 * before the rename leaves the old content in place.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes) {
    const std::string temp = path.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("{}: cannot write it ({})", path.string(), std::strerror(errno));
        return false;
    }
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    int failure = 0;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        // Interrupted before writing anything: try again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A zero return sets no errno, so EIO stands in.
            failure = n < 0 ? errno : EIO;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // On disk before the rename, so the new name never points at blocks still in the cache.
    if (!failure && ::fsync(fd) != 0) failure = errno;
    // Closed even after a failure, but the first error is the one reported.
    if (::close(fd) != 0 && !failure) failure = errno;
    std::error_code error;
    if (!failure) {
        std::filesystem::rename(temp, path, error);
        if (!error) return true;
    }
    Log::Error("{}: cannot write it ({})", path.string(),
               failure ? std::strerror(failure) : error.message());
    // Reuses error, so it must come after the log line.
    std::filesystem::remove(temp, error);
    return false;
}

bool AtomicFile::Read(const std::filesystem::path& path, std::size_t maxBytes, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure. Up to here out is unchanged.
    if (size < 0 || static_cast<std::uintmax_t>(size) > maxBytes) return false;
    in.seekg(0);
    out.assign(static_cast<std::size_t>(size), '\0');
    in.read(out.data(), size);
    return static_cast<bool>(in) || size == 0;
}
