#pragma once
// Replaces a file as one step: the bytes go to a temporary file beside it, reach the disk, and
// the temporary file is then renamed over the old one. A crash or a full disk leaves the old file
// or the new one, never half of one.
#include <filesystem>
#include <string_view>

class AtomicFile {
  public:
    // False, with a log line naming the file and the reason, when the file could not be
    // replaced; the old file (if any) is then untouched and no temporary file is left.
    static bool Write(const std::filesystem::path& path, std::string_view bytes);

    // The whole file, or false when it cannot be read or is larger than maxBytes.
    static bool Read(const std::filesystem::path& path, std::size_t maxBytes, std::string& out);
};
