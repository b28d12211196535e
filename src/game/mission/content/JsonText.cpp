/*
 * Turns JSON text into a document while tracking where the parser stands, so that a failed parse
 * is reported against a path. Parser events go to PathTrackingSax, which keeps a stack of the open
 * arrays and objects and forwards the events to the library's DOM builder. On a fault the stack is
 * flattened into a path, and Parse puts that path and the message into the report.
 */
#include "game/mission/content/JsonText.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace {
using Json = nlohmann::json;

// Builds the document with the library's own DOM builder while keeping the path of the value
// being read, for the one fault a parse can end with.
class PathTrackingSax {
  public:
    explicit PathTrackingSax(Json& result) : dom_(result, false) {}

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
        // Must run before the push, so the new object counts as a value of the array around it.
        Value();
        frames_.push_back({false, 0, {}});
        return dom_.start_object(size);
    }
    bool key(Json::string_t& value) {
        frames_.back().key = value;
        return dom_.key(value);
    }
    bool end_object() {
        frames_.pop_back();
        return dom_.end_object();
    }
    bool start_array(std::size_t size) {
        Value();
        frames_.push_back({true, 0, {}});
        return dom_.start_array(size);
    }
    bool end_array() {
        frames_.pop_back();
        return dom_.end_array();
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
        failure_ = error.what();
        // 406 is the library's id for a number too large to represent, such as 1e999: the syntax
        // is fine, so Parse words this fault differently.
        overflow_ = error.id == 406;
        for (size_t i = 0; i < frames_.size(); ++i) {
            const Frame& frame = frames_[i];
            const bool last = i + 1 == frames_.size();
            if (frame.isArray) {
                // The failing value of the innermost array has not started yet.
                const size_t index = last ? frame.values : frame.values - 1;
                // An outer array has already counted the container being read, hence the minus one
                // above. For [[1],[2,x]] the outer count is 2 and the inner count is 1, which
                // gives /1/1.
                path_ += fmt::format("/{}", index);
            } else {
                path_ += "/" + ContentReport::PointerSegment(frame.key);
            }
        }
        return false;
    }

    const std::string& failure() const { return failure_; }
    const std::string& path() const { return path_; }
    bool overflow() const { return overflow_; }

  private:
    struct Frame {
        bool isArray;
        size_t values;    // values started so far in this array
        std::string key;  // the key being read in this object
    };

    // Returns true so that the && in the callers goes on to the builder. Objects need no count
    // because their key locates the value.
    bool Value() {
        if (!frames_.empty() && frames_.back().isArray) ++frames_.back().values;
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    std::vector<Frame> frames_;
    std::string failure_;
    std::string path_;
    bool overflow_ = false;
};
}  // namespace

std::optional<nlohmann::json> JsonText::Parse(std::string_view text, ContentReport& report) {
    Json result;
    PathTrackingSax sax(result);
    bool parsed = false;
    try {
        parsed = Json::sax_parse(text, &sax);
    } catch (const nlohmann::json::exception& error) {
        report.Fault("/", fmt::format("not valid JSON ({})", error.what()));
        return std::nullopt;
    }
    // After a fault the result may be half built, so it is handed out only on success.
    if (parsed) return result;
    if (sax.overflow()) {
        report.Fault(sax.path(), "not a finite number");
    } else {
        report.Fault(sax.path(), fmt::format("not valid JSON ({})", sax.failure()));
    }
    return std::nullopt;
}
