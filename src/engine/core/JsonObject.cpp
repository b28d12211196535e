/*
 * Looks up keys in one JSON object, checks type and range, and copies good values out. Keyed reads
 * go through Find, which records the key and faults a missing required one; Finish later compares
 * those records with the document. Several keyed readers first try a quick check that builds no
 * path, and fall back to the static readers, which repeat the checks and word the fault. The
 * object holds pointers into the document and a reference to the report, so both must outlive it.
 */
#include "engine/core/JsonObject.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace {
// A number as a designer would write it: whole numbers in full, others to seven digits (the
// precision of a float, so a float limit of 0.01 shows as 0.01).
std::string Shown(double v) {
    // The size limit keeps very large values out of the full form. 4294967295 is printed whole
    // here, where seven digits would give 4.294967e+09.
    if (v == std::floor(v) && std::fabs(v) < 1e15) return fmt::format("{:.0f}", v);
    return fmt::format("{:.7g}", v);
}

void OutOfRange(JsonReport& report, const std::string& path, double number, double min,
                double max) {
    // When the range starts at zero or above, a negative value gets the shorter message: for 0 to
    // 10, -3 gives "must not be negative (is -3)" and 15 gives "must be from 0 to 10 (is 15)".
    if (number < 0 && min >= 0) {
        report.Fault(path, fmt::format("must not be negative (is {})", Shown(number)));
    } else {
        report.Fault(path, fmt::format("must be from {} to {} (is {})", Shown(min), Shown(max),
                                       Shown(number)));
    }
}

// Any JSON number as a double; the caller has checked that it is one.
double NumberValue(const nlohmann::json& value) {
    // Unsigned is tested first because is_number_integer is true for unsigned values too, and a
    // value above the int64 range would turn negative if read as signed.
    if (value.is_number_unsigned()) return static_cast<double>(value.get<std::uint64_t>());
    if (value.is_number_integer()) return static_cast<double>(value.get<std::int64_t>());
    return value.get<double>();
}

// The value of any JSON number as a double, or false (with a fault) for a non-number.
bool NumberOf(const nlohmann::json& value, const std::string& path, JsonReport& report, double& out,
              const char* expected) {
    if (!value.is_number()) {
        report.Fault(path, expected);
        return false;
    }
    // Written before the finite test, so callers pass a local and copy it to their own out only
    // after success.
    out = NumberValue(value);
    // NaN must stop here: comparisons with it are false, so the callers' "below min or above max"
    // tests would let it through.
    if (!std::isfinite(out)) {
        report.Fault(path, "not a finite number");
        return false;
    }
    return true;
}

// The components of a vector, each a finite number within ±limit, with no fault and no path
// made; false if any one is not, for the caller to read it again the slow way, naming it.
// (Environment and level files hold thousands of vectors, read at every start.)
template <int N>
bool AllWithin(const nlohmann::json& value, float limit, glm::vec<N, float>& out) {
    // Filled locally, so a vector that fails halfway leaves out as it was. The caller must have
    // checked that value is an array of N elements, since the const operator[] does no bounds
    // check.
    glm::vec<N, float> read{};
    for (int i = 0; i < N; ++i) {
        const nlohmann::json& component = value[static_cast<size_t>(i)];
        if (!component.is_number()) return false;
        const double number = NumberValue(component);
        if (!std::isfinite(number) || number < -limit || number > limit) return false;
        read[i] = static_cast<float>(number);
    }
    out = read;
    return true;
}
}  // namespace

// A value that is not an object gives one fault here; object_ then stays null and later reads
// return false or null without adding more faults.
JsonObject::JsonObject(const nlohmann::json& value, std::string path, JsonReport& report)
    : path_(std::move(path)), report_(report) {
    if (value.is_object()) {
        object_ = &value;
    } else {
        report_.Fault(path_, "expected an object");
    }
}

std::string JsonObject::Index(const std::string& path, size_t i) {
    return fmt::format("{}/{}", path, i);
}

bool JsonObject::Has(std::string_view key) const {
    return object_ != nullptr && object_->contains(key);
}

std::string JsonObject::PathOf(std::string_view key) const {
    return path_ + "/" + JsonReport::PointerSegment(key);
}

// The single lookup behind the keyed readers. An absent optional key gives null with no fault.
const nlohmann::json* JsonObject::Find(std::string_view key, Need need) {
    if (object_ == nullptr) return nullptr;
    const auto it = object_->find(key);
    if (it == object_->end()) {
        if (need == Need::Required) report_.Fault(PathOf(key), "missing");
        return nullptr;
    }
    // Recorded before the caller checks the value, so a key with a bad value is not reported as
    // unknown as well. The pointer refers to the key inside the document, which must not be
    // changed while this reader is in use.
    read_.push_back(&it.key());
    return &*it;
}

bool JsonObject::Int(std::string_view key, int& out, Need need, int min, int max) {
    const nlohmann::json* value = Find(key, need);
    if (value == nullptr) return false;
    if (value->is_number()) {
        const double number = NumberValue(*value);
        // Good values return here without building a path string. With a range of 1 to 8, 3.0 is
        // accepted as 3, while 2.5 and 9 fall through to ReadInt, which finds the reason again and
        // reports it.
        if (std::isfinite(number) && number == std::floor(number) && number >= min &&
            number <= max) {
            out = static_cast<int>(number);
            return true;
        }
    }
    return ReadInt(*value, PathOf(key), report_, out, min, max);
}

bool JsonObject::Uint32(std::string_view key, uint32_t& out, Need need) {
    const nlohmann::json* value = Find(key, need);
    // The short circuit matters: an absent key must not reach the dereference, and no path is
    // built for it.
    return value != nullptr && ReadUint32(*value, PathOf(key), report_, out);
}

bool JsonObject::Float(std::string_view key, float& out, Need need, float min, float max) {
    const nlohmann::json* value = Find(key, need);
    if (value == nullptr) return false;
    if (value->is_number()) {
        const double number = NumberValue(*value);
        // The range is checked as a double, before narrowing, because converting a double beyond
        // the range of float is undefined.
        if (std::isfinite(number) && number >= min && number <= max) {
            out = static_cast<float>(number);
            return true;
        }
    }
    return ReadFloat(*value, PathOf(key), report_, out, min, max);
}

bool JsonObject::Double(std::string_view key, double& out, Need need, double min, double max) {
    const nlohmann::json* value = Find(key, need);
    return value != nullptr && ReadDouble(*value, PathOf(key), report_, out, min, max);
}

bool JsonObject::Bool(std::string_view key, bool& out, Need need) {
    const nlohmann::json* value = Find(key, need);
    return value != nullptr && ReadBool(*value, PathOf(key), report_, out);
}

bool JsonObject::String(std::string_view key, std::string& out, Need need, size_t maxLength,
                        size_t minLength) {
    const nlohmann::json* value = Find(key, need);
    if (value == nullptr) return false;
    if (value->is_string()) {
        // Taken by reference, so the text is copied only once its length in bytes has passed.
        const auto& text = value->get_ref<const std::string&>();
        if (text.size() >= minLength && text.size() <= maxLength) {
            out = text;
            return true;
        }
    }
    return ReadString(*value, PathOf(key), report_, out, maxLength, minLength);
}

bool JsonObject::Choice(std::string_view key, std::string& out, Need need,
                        std::initializer_list<std::string_view> choices) {
    return Choice(key, out, need, std::vector<std::string_view>(choices));
}

bool JsonObject::Choice(std::string_view key, std::string& out, Need need,
                        const std::vector<std::string>& choices) {
    // The views point into the caller's strings and are used only during this call.
    return Choice(key, out, need, std::vector<std::string_view>(choices.begin(), choices.end()));
}

bool JsonObject::Choice(std::string_view key, std::string& out, Need need,
                        const std::vector<std::string_view>& choices) {
    std::string read;
    // Uses String's default lengths, so an empty text or one over 256 bytes is faulted there,
    // before the list is searched.
    if (!String(key, read, need)) return false;
    if (std::find(choices.begin(), choices.end(), read) == choices.end()) {
        std::string list;
        for (std::string_view c : choices) list += (list.empty() ? "" : ", ") + std::string(c);
        report_.Fault(PathOf(key), fmt::format("must be one of {} (is \"{}\")", list, read));
        return false;
    }
    out = std::move(read);
    return true;
}

bool JsonObject::Vec3(std::string_view key, glm::vec3& out, Need need, float limit) {
    const nlohmann::json* value = Find(key, need);
    return value != nullptr && ReadVec3(*value, PathOf(key), report_, out, limit);
}

bool JsonObject::Vec2(std::string_view key, glm::vec2& out, Need need, float limit) {
    const nlohmann::json* value = Find(key, need);
    if (value == nullptr) return false;
    // The size must be settled before AllWithin indexes the elements. The second number goes into
    // out.y, though the message calls it z.
    if (!value->is_array() || value->size() != 2) {
        report_.Fault(PathOf(key), "expected [x, z]");
        return false;
    }
    if (AllWithin(*value, limit, out)) return true;
    // Reached when some component is bad. Reading one at a time puts the fault on that element:
    // for [4, "a"] the first passes and the second is reported under the array's path plus "/1".
    glm::vec2 read{};
    for (size_t i = 0; i < 2; ++i) {
        if (!ReadFloat((*value)[i], Index(PathOf(key), i), report_, read[static_cast<int>(i)],
                       -limit, limit)) {
            return false;
        }
    }
    out = read;
    return true;
}

const nlohmann::json* JsonObject::Array(std::string_view key, Need need, size_t minSize,
                                        size_t maxSize) {
    const nlohmann::json* value = Find(key, need);
    if (value == nullptr) return nullptr;
    if (!value->is_array()) {
        report_.Fault(PathOf(key), "expected an array");
        return nullptr;
    }
    if (value->size() < minSize || value->size() > maxSize) {
        // An empty array gets here only if minSize is above zero. With limits of 2 to 4, five
        // entries give "must hold 2 to 4 entries (holds 5)".
        if (value->empty()) {
            report_.Fault(PathOf(key), "must not be empty");
        } else {
            report_.Fault(PathOf(key), fmt::format("must hold {} to {} entries (holds {})", minSize,
                                                   maxSize, value->size()));
        }
        return nullptr;
    }
    return value;
}

// Marks only the key itself as read. Keys inside the returned object need a JsonObject of their
// own, with its own Finish.
const nlohmann::json* JsonObject::Object(std::string_view key, Need need) {
    const nlohmann::json* value = Find(key, need);
    if (value == nullptr) return nullptr;
    if (!value->is_object()) {
        report_.Fault(PathOf(key), "expected an object");
        return nullptr;
    }
    return value;
}

void JsonObject::Finish() {
    // The constructor has already reported this value.
    if (object_ == nullptr) return;
    for (const auto& [key, value] : object_->items()) {
        if (!key.empty() && key[0] == '_') continue;
        // Compares by text, so reading a key twice or in another order than the document's makes
        // no difference.
        if (std::any_of(read_.begin(), read_.end(),
                        [&key](const std::string* read) { return *read == key; }))
            continue;
        // A notice, not a fault.
        report_.Notice(PathOf(key), "unknown key, ignored");
    }
}

bool JsonObject::ReadVec3(const nlohmann::json& value, const std::string& path, JsonReport& report,
                          glm::vec3& out, float limit) {
    if (!value.is_array() || value.size() != 3) {
        report.Fault(path, "expected [x, y, z]");
        return false;
    }
    // Succeeds for good vectors without building element paths; the loop below runs to name the
    // first bad component.
    if (AllWithin(value, limit, out)) return true;
    glm::vec3 read{};
    for (size_t i = 0; i < 3; ++i) {
        if (!ReadFloat(value[i], Index(path, i), report, read[static_cast<int>(i)], -limit,
                       limit)) {
            return false;
        }
    }
    out = read;
    return true;
}

bool JsonObject::ReadInt(const nlohmann::json& value, const std::string& path, JsonReport& report,
                         int& out, int min, int max) {
    double number = 0;
    if (!NumberOf(value, path, report, number, "expected a whole number")) return false;
    // A number written as 5.0 passes as 5; 5.5 is refused rather than rounded.
    if (number != std::floor(number)) {
        report.Fault(path, "expected a whole number");
        return false;
    }
    // Must come before the cast, since converting a double outside the range of int is undefined.
    if (number < min || number > max) {
        OutOfRange(report, path, number, min, max);
        return false;
    }
    out = static_cast<int>(number);
    return true;
}

bool JsonObject::ReadUint32(const nlohmann::json& value, const std::string& path,
                            JsonReport& report, uint32_t& out) {
    double number = 0;
    if (!NumberOf(value, path, report, number, "expected a whole number")) return false;
    if (number != std::floor(number)) {
        report.Fault(path, "expected a whole number");
        return false;
    }
    // The largest uint32_t, which a double holds exactly: 4294967295 is accepted and 4294967296 is
    // out of range.
    if (number < 0 || number > 4294967295.0) {
        OutOfRange(report, path, number, 0, 4294967295.0);
        return false;
    }
    out = static_cast<uint32_t>(number);
    return true;
}

bool JsonObject::ReadFloat(const nlohmann::json& value, const std::string& path, JsonReport& report,
                           float& out, float min, float max) {
    double number = 0;
    // Reads through a local double, so out changes only when type, finiteness and range have all
    // passed.
    if (!ReadDouble(value, path, report, number, min, max)) return false;
    out = static_cast<float>(number);
    return true;
}

bool JsonObject::ReadDouble(const nlohmann::json& value, const std::string& path,
                            JsonReport& report, double& out, double min, double max) {
    double number = 0;
    if (!NumberOf(value, path, report, number, "expected a number")) return false;
    // Both ends of the range are allowed.
    if (number < min || number > max) {
        OutOfRange(report, path, number, min, max);
        return false;
    }
    out = number;
    return true;
}

bool JsonObject::ReadBool(const nlohmann::json& value, const std::string& path, JsonReport& report,
                          bool& out) {
    // Takes only JSON true and false; 0, 1 and "true" are faults.
    if (!value.is_boolean()) {
        report.Fault(path, "expected true or false");
        return false;
    }
    out = value.get<bool>();
    return true;
}

bool JsonObject::ReadString(const nlohmann::json& value, const std::string& path,
                            JsonReport& report, std::string& out, size_t maxLength,
                            size_t minLength) {
    if (!value.is_string()) {
        report.Fault(path, "expected a text");
        return false;
    }
    const auto& text = value.get_ref<const std::string&>();
    // Tested before the general minimum, so an empty text gets its own message. With a minLength
    // of 3, "ab" gives "shorter than 3 characters"; with 0, an empty text is accepted.
    if (text.empty() && minLength > 0) {
        report.Fault(path, "must not be empty");
        return false;
    }
    if (text.size() < minLength) {
        report.Fault(path, fmt::format("shorter than {} characters", minLength));
        return false;
    }
    if (text.size() > maxLength) {
        report.Fault(path, fmt::format("longer than {} characters", maxLength));
        return false;
    }
    out = text;
    return true;
}
