/*
 * Fault and Notice both pass through Add, which cleans and shortens the text, logs it and stores
 * the entry; only faults raise the count that parsers compare to see whether something went wrong.
 */
#include "game/mission/content/ContentReport.h"

#include "engine/core/Log.h"

namespace {
// Keeps a log line printable whatever bytes the file held.
std::string Printable(std::string_view text, size_t limit) {
    std::string out;
    for (char c : text) {
        // The limit counts bytes before the dots, so a path cut at 200 ends up 203 long.
        if (out.size() >= limit) {
            out += "...";
            break;
        }
        const auto byte = static_cast<unsigned char>(c);
        out += (byte < 0x20 || byte == 0x7f) ? '?' : c;
    }
    return out;
}
}  // namespace

void ContentReport::Fault(std::string_view path, std::string_view reason) {
    Add(path, reason, true);
}

void ContentReport::Notice(std::string_view path, std::string_view reason) {
    Add(path, reason, false);
}

void ContentReport::Add(std::string_view path, std::string_view reason, bool fatal) {
    ContentFault fault{file_, Printable(path.empty() ? "/" : path, 200), Printable(reason, 300),
                       fatal};
    Log::Error("{}: {}: {}", fault.file, fault.path, fault.reason);
    if (fatal) ++faultCount_;
    entries_.push_back(std::move(fault));
}

std::string ContentReport::PointerSegment(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (out.size() >= 64) {
            out += "...";
            break;
        }
        // JSON Pointer reserves both characters: the key "a/b~c" becomes "a~1b~0c", so a slash
        // inside a key is not taken for a new level.
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            const auto byte = static_cast<unsigned char>(c);
            out += (byte < 0x20 || byte == 0x7f) ? '?' : c;
        }
    }
    return out;
}
