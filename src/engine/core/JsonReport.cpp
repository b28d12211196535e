/*
 * Logs what is wrong with one outside file as it is found, and keeps a list of it. Fault and
 * Notice both go through Add, but only faults raise the count. The list is capped and the count is
 * not, so the count tells whether the file is usable.
 */
#include "engine/core/JsonReport.h"

#include "engine/core/Log.h"

namespace {
constexpr size_t kEntriesKept = 100;

// Keeps a log line printable whatever bytes the file held.
std::string Printable(std::string_view text, size_t limit) {
    std::string out;
    for (char c : text) {
        if (out.size() >= limit) {
            out += "...";
            break;
        }
        // Where char is signed, UTF-8 bytes from 0x80 up would compare as negative and become '?'
        // without this cast.
        const auto byte = static_cast<unsigned char>(c);
        out += (byte < 0x20 || byte == 0x7f) ? '?' : c;
    }
    return out;
}
}  // namespace

void JsonReport::Fault(std::string_view path, std::string_view reason) {
    Add(path, reason, true);
}

void JsonReport::Notice(std::string_view path, std::string_view reason) {
    Add(path, reason, false);
}

void JsonReport::Add(std::string_view path, std::string_view reason, bool fatal) {
    // Counted before the cap below, so faults that are no longer listed still count.
    if (fatal) ++faultCount_;
    // A damaged file can hold millions of bad values; the first hundred say enough.
    if (entries_.size() >= kEntriesKept) return;
    // The last slot goes to this marker: at most 99 real entries are kept, and the 100th loses its
    // own text.
    if (entries_.size() + 1 == kEntriesKept) {
        Log::Error("{}: /: more faults, not listed", file_);
        entries_.push_back(JsonFault{file_, "/", "more faults, not listed", fatal});
        return;
    }
    JsonFault fault{file_, Printable(path.empty() ? "/" : path, 200), Printable(reason, 300),
                    fatal};
    Log::Error("{}: {}: {}", fault.file, fault.path, fault.reason);
    entries_.push_back(std::move(fault));
}

bool JsonReport::Mentions(std::string_view path, std::string_view reason) const {
    for (const JsonFault& f : entries_) {
        if (f.path.find(path) != std::string::npos && f.reason.find(reason) != std::string::npos)
            return true;
    }
    return false;
}

std::string JsonReport::PointerSegment(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (out.size() >= 64) {
            out += "...";
            break;
        }
        // Escapes are added as whole pairs, so the cut above never splits one: "a/b~c" becomes
        // "a~1b~0c".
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
