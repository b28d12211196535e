/*
 * Turns bytes from outside into a JSON document, or into one fault that points at the offending
 * value. ReadFile checks the size, loads the bytes and hands them to Parse, which drives the
 * library's SAX parser through PathTrackingSax. That class forwards each event to the DOM builder
 * and keeps a stack of open containers, from which the fault's path is built. An empty optional
 * means the fault has already been reported.
 */
#include "engine/core/JsonText.h"

#include <fmt/format.h>

#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace {
using Json = nlohmann::json;

// Builds the document with the library's own DOM builder while keeping the path of the value
// being read, for the one fault a parse can end with.
class PathTrackingSax {
  public:
    explicit PathTrackingSax(Json& result) : dom_(result, false) {}

    // Value() runs before the builder sees a scalar, so an enclosing array has counted it by then.
    // Object members need no count, because key() has already named them.
    bool null() { return Value() && dom_.null(); }
    bool boolean(bool value) { return Value() && dom_.boolean(value); }
    bool number_integer(Json::number_integer_t value) {
        return Value() && dom_.number_integer(value);
    }
    bool number_unsigned(Json::number_unsigned_t value) {
        return Value() && dom_.number_unsigned(value);
    }
    bool number_float(Json::number_float_t value, const Json::string_t& text) {
        return Value() && dom_.number_float(value, text);
    }
    bool string(Json::string_t& value) { return Value() && dom_.string(value); }
    bool binary(Json::binary_t& value) { return Value() && dom_.binary(value); }
    bool start_object(std::size_t size) {
        // Counted before the depth test, so the path of a refused container includes its own
        // index. The stack holds one frame per open container: with a limit of 64, opening the
        // 65th level stops the parse.
        Value();
        if (TooDeep()) return false;
        frames_.push_back({false, 0, {}});
        return dom_.start_object(size);
    }
    bool key(Json::string_t& value) {
        // Inside an object the top frame is the object's own, since every nested container has
        // popped its frame by now.
        frames_.back().key = value;
        return dom_.key(value);
    }
    bool end_object() {
        frames_.pop_back();
        return dom_.end_object();
    }
    bool start_array(std::size_t size) {
        Value();
        if (TooDeep()) return false;
        frames_.push_back({true, 0, {}});
        return dom_.start_array(size);
    }
    bool end_array() {
        frames_.pop_back();
        return dom_.end_array();
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
        failure_ = error.what();
        // 406 is the library's out_of_range id for a number that overflows. It is raised before
        // number_float is called, so the path is built with the value not yet started.
        overflow_ = error.id == 406;
        path_ = CurrentPath(false);
        return false;
    }

    const std::string& failure() const { return failure_; }
    const std::string& path() const { return path_; }
    bool overflow() const { return overflow_; }
    bool tooDeep() const { return tooDeep_; }

  private:
    struct Frame {
        bool isArray;
        size_t values;    // values started so far in this array
        std::string key;  // the key being read in this object
    };

    bool TooDeep() {
        if (frames_.size() < JsonText::kMaxDepth) return false;
        tooDeep_ = true;
        path_ = CurrentPath(true);
        return true;
    }

    // `started`: the innermost array has already counted the value being read.
    std::string CurrentPath(bool started) const {
        std::string path;
        for (size_t i = 0; i < frames_.size(); ++i) {
            const Frame& frame = frames_[i];
            const bool last = i + 1 == frames_.size();
            if (frame.isArray) {
                // The failing value of the innermost array has not started yet.
                const size_t index = last && !started ? frame.values : frame.values - 1;
                path += fmt::format("/{}", index);
            } else {
                path += "/" + JsonReport::PointerSegment(frame.key);
            }
        }
        return path;
    }

    bool Value() {
        if (!frames_.empty() && frames_.back().isArray) ++frames_.back().values;
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    std::vector<Frame> frames_;
    std::string failure_;
    std::string path_;
    bool overflow_ = false;
    bool tooDeep_ = false;
};
}  // namespace

std::optional<nlohmann::json> JsonText::Parse(std::string_view text, JsonReport& report) {
    if (text.size() > kMaxBytes) {
        report.Fault("/", fmt::format("larger than {} bytes ({} bytes)", kMaxBytes, text.size()));
        return std::nullopt;
    }
    // Declared before sax because the DOM builder writes into it by reference. After a failed
    // parse it may be half built and is dropped.
    Json result;
    PathTrackingSax sax(result);
    bool parsed = false;
    try {
        parsed = Json::sax_parse(text, &sax);
    } catch (const std::exception& error) {
        report.Fault("/", fmt::format("not valid JSON ({})", error.what()));
        return std::nullopt;
    }
    if (parsed) return result;
    // A depth stop returns false without going through parse_error, so failure() is empty in this
    // case and the flag has to be tested before the general message.
    if (sax.tooDeep()) {
        report.Fault(sax.path(), fmt::format("nested deeper than {} levels", kMaxDepth));
    } else if (sax.overflow()) {
        report.Fault(sax.path(), "not a finite number");
    } else {
        report.Fault(sax.path(), fmt::format("not valid JSON ({})", sax.failure()));
    }
    return std::nullopt;
}

std::optional<std::string> JsonText::ReadBytes(const std::filesystem::path& file,
                                               JsonReport& report, size_t maxBytes) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) {
        report.Fault("/", fmt::format("cannot read the file ({})", error.message()));
        return std::nullopt;
    }
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > maxBytes) {
        report.Fault("/", fmt::format("larger than {} bytes ({} bytes)", maxBytes, size));
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes(static_cast<size_t>(size), '\0');
    // Also covers a stream that did not open and a file that shrank after its size was taken,
    // since a short read sets the fail state. An empty file passes with no bytes; Parse then
    // refuses it.
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        report.Fault("/", "cannot read the file");
        return std::nullopt;
    }
    return bytes;
}

std::optional<nlohmann::json> JsonText::ReadFile(const std::filesystem::path& file,
                                                 JsonReport& report) {
    const std::optional<std::string> bytes = ReadBytes(file, report);
    // ReadBytes has already reported the reason, so nothing is added here.
    if (!bytes) return std::nullopt;
    return Parse(*bytes, report);
}
