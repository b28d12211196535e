/*
 * Keeps linked programs on disk, keyed by what they were built from. The order for a program is
 * Load first; if that fails, PrepareToSave, compile and link from source, then Save. Load and Save
 * meet only through FileFor, which must give both the same path, and through Header, whose size
 * and checksum cover just the bytes behind it. Each entry point asks BinaryFormats or the driver's
 * strings, so a context must be current, and a driver with no binary formats turns loading and
 * saving into no-ops.
 */
#include "engine/render/GlProgramCache.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolder.h"

namespace {
// A saved program: this header, then the driver's binary. Written and read on the same machine,
// so in its own byte order.
struct Header {
    char magic[8];      // kMagic
    uint32_t format;    // the driver's binary format (one of GL_PROGRAM_BINARY_FORMATS)
    uint32_t size;      // bytes of binary after the header
    uint64_t checksum;  // FNV-1a of the binary: a torn or damaged file is not given to the driver
};
// Eight bytes with no terminator, so it is compared and copied by size and not as a C string.
constexpr char kMagic[8] = {'B', 'L', 'G', 'L', 'P', 'R', 'G', '1'};

// FNV-1a, 64 bits.
class Fnv {
  public:
    Fnv& Bytes(std::string_view bytes) {
        // The unsigned type matters: a signed char of 0x80 or more would be sign-extended and flip
        // the upper bits of the hash.
        for (unsigned char c : bytes) {
            value_ ^= c;
            value_ *= 0x100000001b3ull;
        }
        return *this;
    }
    // A null string from the driver counts as empty. The zero byte after each text marks where it
    // ends, so "ab" then "c" does not hash like "a" then "bc".
    Fnv& Text(const GLubyte* text) {
        Bytes(text ? reinterpret_cast<const char*>(text) : "");
        return Bytes(std::string_view("\0", 1));
    }
    uint64_t value() const { return value_; }

  private:
    uint64_t value_ = 0xcbf29ce484222325ull;
};

std::vector<GLint> BinaryFormats() {
    GLint count = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &count);
    std::vector<GLint> formats(static_cast<size_t>(std::max(count, 0)));
    if (!formats.empty()) glGetIntegerv(GL_PROGRAM_BINARY_FORMATS, formats.data());
    return formats;
}

// For files whose contents cannot be used as they are. A binary that is merely out of date for the
// driver is reported at debug level by Load instead.
void Damaged(const std::filesystem::path& file, const char* field, const std::string& reason) {
    Log::Error("{}: {}: {}; the program is compiled again and the file replaced", file.string(),
               field, reason);
}

bool WriteFile(const std::filesystem::path& file, const std::string& bytes, std::string& reason) {
    std::error_code error;
    // A failure here is not checked: the file below then cannot be opened and the write reports
    // it.
    std::filesystem::create_directories(file.parent_path(), error);
    // A name of this process's own: several games (or tests) may save the same program at once.
    const std::filesystem::path temp =
        file.string() + "." + std::to_string(static_cast<long>(::getpid())) + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        // The flush brings out errors that buffering would hide, such as a full disk, before the
        // file is given its final name.
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
            reason = "cannot write " + temp.string();
            std::filesystem::remove(temp, error);
            return false;
        }
    }
    // The stream is closed by now, and the temporary file lies in the same folder, so the rename
    // stays within one file system and replaces an older file in one step. A reader finds the old
    // file or the new one, not a half-written one.
    std::filesystem::rename(temp, file, error);
    if (!error) return true;
    // Copied before the cleanup, which overwrites the error code.
    reason = error.message();
    std::filesystem::remove(temp, error);
    return false;
}
}  // namespace

std::filesystem::path GlProgramCache::FileFor(std::string_view vertexSource,
                                              std::string_view fragmentSource) {
    Fnv key;
    key.Bytes(vertexSource).Bytes(std::string_view("\0", 1)).Bytes(fragmentSource);
    key.Bytes(std::string_view("\0", 1));
    key.Text(glGetString(GL_VENDOR)).Text(glGetString(GL_RENDERER)).Text(glGetString(GL_VERSION));
    char name[32];
    // Sixteen zero-padded hex digits, seven characters of extension and the terminator take 24 of
    // the 32 bytes.
    std::snprintf(name, sizeof name, "%016llx.glprog",
                  static_cast<unsigned long long>(key.value()));
    return DataFolder::Path() / "glprograms" / name;
}

bool GlProgramCache::Load(GLuint program, std::string_view vertexSource,
                          std::string_view fragmentSource) {
    const std::vector<GLint> formats = BinaryFormats();
    if (formats.empty()) return false;
    const std::filesystem::path file = FileFor(vertexSource, fragmentSource);
    std::error_code error;
    // The ordinary case of a first run, so nothing is logged.
    if (!std::filesystem::is_regular_file(file, error)) return false;
    std::string bytes;
    if (!AtomicFile::Read(file, sizeof(Header) + kMaxBinaryBytes, bytes)) {
        Damaged(file, "/",
                fmt::format("cannot be read, or larger than {} bytes",
                            sizeof(Header) + kMaxBinaryBytes));
        return false;
    }
    Header header{};
    if (bytes.size() < sizeof header) {
        Damaged(file, "header", fmt::format("{} bytes, shorter than a header", bytes.size()));
        return false;
    }
    std::memcpy(&header, bytes.data(), sizeof header);
    const std::string_view binary(bytes.data() + sizeof header, bytes.size() - sizeof header);
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0) {
        Damaged(file, "header", "not a saved program");
        return false;
    }
    // The size must account for the whole rest of the file: one of 10,024 bytes, with a 24-byte
    // header, has to say 10,000.
    if (header.size == 0 || header.size != binary.size()) {
        Damaged(
            file, "size",
            fmt::format("says {} bytes of binary, the file holds {}", header.size, binary.size()));
        return false;
    }
    if (Fnv().Bytes(binary).value() != header.checksum) {
        Damaged(file, "checksum", "does not match the binary");
        return false;
    }
    // Asking with a format the driver does not list would raise a GL error, so it is turned away
    // before the call.
    if (std::find(formats.begin(), formats.end(), static_cast<GLint>(header.format)) ==
        formats.end()) {
        Log::Debug("{}: binary format {:#x} is not this driver's; compiling the program",
                   file.string(), header.format);
        return false;
    }
    // This takes the place of compiling and linking, and success shows only in the link status.
    // After a refusal the same program object can still be given shaders and linked.
    glProgramBinary(program, header.format, binary.data(), static_cast<GLsizei>(binary.size()));
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        // The driver's own check of its build: saved by another version of it.
        Log::Debug("{}: the driver does not take this saved program; compiling it", file.string());
        return false;
    }
    return true;
}

// The hint is read at link time, so it has to be set before the program is linked.
void GlProgramCache::PrepareToSave(GLuint program) {
    if (!BinaryFormats().empty())
        glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
}

void GlProgramCache::Save(GLuint program, std::string_view vertexSource,
                          std::string_view fragmentSource) {
    if (BinaryFormats().empty()) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    // Load refuses anything larger, so such a file would only be written again at every start.
    if (length <= 0 || static_cast<uint32_t>(length) > kMaxBinaryBytes) return;
    std::string bytes(sizeof(Header) + static_cast<size_t>(length), '\0');
    GLsizei written = 0;
    GLenum format = 0;
    // The driver writes behind the space left for the header, which is filled in last because
    // format, size and checksum are known only then.
    glGetProgramBinary(program, length, &written, &format, bytes.data() + sizeof(Header));
    if (written <= 0) return;
    // The driver may write less than it announced; the spare bytes are cut off before the checksum
    // so that Load hashes the same ones.
    bytes.resize(sizeof(Header) + static_cast<size_t>(written));
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.format = format;
    header.size = static_cast<uint32_t>(written);
    header.checksum = Fnv().Bytes(std::string_view(bytes).substr(sizeof header)).value();
    std::memcpy(bytes.data(), &header, sizeof header);
    const std::filesystem::path file = FileFor(vertexSource, fragmentSource);
    std::string reason;
    if (WriteFile(file, bytes, reason)) return;
    // One flag for all programs: after the first failure the others fail silently for the rest of
    // the process.
    static bool warned = false;
    if (warned) return;
    warned = true;
    Log::Error("{}: cannot save the linked program ({}); programs are compiled at every start",
               file.string(), reason);
}
