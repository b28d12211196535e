/*
 * Turns the values of one JSON object into plain C++ values and reports whatever has the wrong
 * type or range. The keyed readers go through Find, which notes the key and looks it up, and most
 * then hand the value to a static reader that checks it. Those static readers also serve values
 * without a key, such as array elements. Outputs are written only after the whole value has
 * passed, so a default set by the caller survives a bad field. Finish compares the noted keys with
 * the object's own and so belongs after the last read.
 */
#include "game/mission/content/ObjectReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
std::string Index(const std::string& path, size_t i) {
    return fmt::format("{}/{}", path, i);
}
}  // namespace

// Keeps a pointer to value and a reference to report, so both must outlive the reader. A value
// that isn't an object is reported once here; object_ then stays null and later reads fail without
// adding faults, even for required keys.
ObjectReader::ObjectReader(const nlohmann::json& value, std::string path, ContentReport& report)
    : path_(std::move(path)), report_(report) {
    if (value.is_object()) {
        object_ = &value;
    } else {
        report_.Fault(path_, "expected an object");
    }
}

// Does not note the key as read, so a key that is merely tested here still turns up in Finish.
bool ObjectReader::Has(std::string_view key) const {
    return object_ != nullptr && object_->contains(key);
}

std::string ObjectReader::PathOf(std::string_view key) const {
    return path_ + "/" + ContentReport::PointerSegment(key);
}

const nlohmann::json* ObjectReader::Find(std::string_view key, Need need) {
    if (object_ == nullptr) return nullptr;
    // Noted before the lookup and whatever the outcome, so a key with a bad value gets its fault
    // but is not also called unknown. The copy is needed because the view may not last until
    // Finish.
    read_.emplace_back(key);
    const auto it = object_->find(key);
    if (it == object_->end()) {
        if (need == Need::Required) report_.Fault(PathOf(key), "missing");
        return nullptr;
    }
    // Points into the caller's document, not to a copy.
    return &*it;
}

bool ObjectReader::Int(std::string_view key, int& out, Need need, int min, int max) {
    const nlohmann::json* value = Find(key, need);
    // A null from Find ends the expression, so an absent key gives no fault beyond the one Find
    // makes for a required key.
    return value != nullptr && ReadInt(*value, PathOf(key), report_, out, min, max);
}

bool ObjectReader::Float(std::string_view key, float& out, Need need, float min, float max) {
    const nlohmann::json* value = Find(key, need);
    return value != nullptr && ReadFloat(*value, PathOf(key), report_, out, min, max);
}

bool ObjectReader::Bool(std::string_view key, bool& out, Need need) {
    const nlohmann::json* value = Find(key, need);
    if (value == nullptr) return false;
    // Numbers are not converted: 0 or 1 is a fault.
    if (!value->is_boolean()) {
        report_.Fault(PathOf(key), "expected true or false");
        return false;
    }
    out = value->get<bool>();
    return true;
}

bool ObjectReader::String(std::string_view key, std::string& out, Need need, size_t maxLength) {
    const nlohmann::json* value = Find(key, need);
    return value != nullptr && ReadString(*value, PathOf(key), report_, out, maxLength);
}

bool ObjectReader::Vec3(std::string_view key, glm::vec3& out, Need need) {
    const nlohmann::json* value = Find(key, need);
    return value != nullptr && ReadVec3(*value, PathOf(key), report_, out);
}

bool ObjectReader::Vec2(std::string_view key, glm::vec2& out, Need need) {
    const nlohmann::json* value = Find(key, need);
    if (value == nullptr) return false;
    if (!value->is_array() || value->size() != 2) {
        report_.Fault(PathOf(key), "expected [x, z]");
        return false;
    }
    // Filled first and copied at the end, so a bad second number doesn't leave out half changed.
    glm::vec2 read{};
    for (size_t i = 0; i < 2; ++i) {
        if (!ReadFloat((*value)[i], Index(PathOf(key), i), report_, read[static_cast<int>(i)],
                       -1e6f, 1e6f)) {
            return false;
        }
    }
    out = read;
    return true;
}

// Only the container's type is checked; its elements are left to the caller. An empty array is
// returned like any other, so null never means empty.
const nlohmann::json* ObjectReader::Array(std::string_view key, Need need) {
    const nlohmann::json* value = Find(key, need);
    if (value == nullptr) return nullptr;
    if (!value->is_array()) {
        report_.Fault(PathOf(key), "expected an array");
        return nullptr;
    }
    return value;
}

const nlohmann::json* ObjectReader::Object(std::string_view key, Need need) {
    const nlohmann::json* value = Find(key, need);
    if (value == nullptr) return nullptr;
    if (!value->is_object()) {
        report_.Fault(PathOf(key), "expected an object");
        return nullptr;
    }
    return value;
}

void ObjectReader::Finish() {
    if (object_ == nullptr) return;
    for (const auto& [key, value] : object_->items()) {
        // The test for an empty key comes first so that key[0] looks at a real character.
        if (!key.empty() && key[0] == '_') continue;
        if (std::find(read_.begin(), read_.end(), key) != read_.end()) continue;
        // A notice rather than a fault, as an unknown key spoils none of the values read.
        report_.Notice(PathOf(key), "unknown key, ignored");
    }
}

bool ObjectReader::ReadVec3(const nlohmann::json& value, const std::string& path,
                            ContentReport& report, glm::vec3& out) {
    if (!value.is_array() || value.size() != 3) {
        report.Fault(path, "expected [x, y, z]");
        return false;
    }
    // Collected apart from out, so a fault in any element leaves the caller's vector whole.
    glm::vec3 read{};
    for (size_t i = 0; i < 3; ++i) {
        // A million metres is far beyond any level; larger values are typing slips.
        if (!ReadFloat(value[i], Index(path, i), report, read[static_cast<int>(i)], -1e6f, 1e6f)) {
            return false;
        }
    }
    out = read;
    return true;
}

bool ObjectReader::ReadInt(const nlohmann::json& value, const std::string& path,
                           ContentReport& report, int& out, int min, int max) {
    if (!value.is_number()) {
        report.Fault(path, "expected a whole number");
        return false;
    }
    double number = 0;
    // Must come before the signed test, because the library counts unsigned numbers as integers
    // too, and a value above the signed 64-bit range would be misread as negative. Very large
    // integers lose digits as doubles, but they are far outside the range of int and are refused
    // below anyway.
    if (value.is_number_unsigned()) {
        number = static_cast<double>(value.get<std::uint64_t>());
    } else if (value.is_number_integer()) {
        number = static_cast<double>(value.get<std::int64_t>());
    } else {
        number = value.get<double>();
        if (!std::isfinite(number)) {
            report.Fault(path, "not a finite number");
            return false;
        }
        // A number written with a fraction passes if it is whole: 3.0 is read as 3, while 3.5 is a
        // fault.
        if (number != std::floor(number)) {
            report.Fault(path, "expected a whole number");
            return false;
        }
    }
    // Both limits are allowed values. The test precedes the cast below, which is undefined for a
    // double that doesn't fit an int.
    if (number < min || number > max) {
        // With limits 0 to 10, -3 is called negative and 12 gets the range wording. With limits -5
        // to 5, -9 gets the range wording too, since negative values are allowed there.
        if (number < 0 && min >= 0) {
            report.Fault(path, fmt::format("must not be negative (is {})", number));
        } else {
            report.Fault(path, fmt::format("must be from {} to {} (is {})", min, max, number));
        }
        return false;
    }
    out = static_cast<int>(number);
    return true;
}

bool ObjectReader::ReadFloat(const nlohmann::json& value, const std::string& path,
                             ContentReport& report, float& out, float min, float max) {
    if (!value.is_number()) {
        report.Fault(path, "expected a number");
        return false;
    }
    // Checked as a double and narrowed last, so a value too large for a float, such as 1e300, is
    // compared with the limits as written instead of as infinity.
    const double number = value.get<double>();
    if (!std::isfinite(number)) {
        report.Fault(path, "not a finite number");
        return false;
    }
    if (number < min || number > max) {
        if (number < 0 && min >= 0) {
            report.Fault(path, fmt::format("must not be negative (is {})", number));
        } else {
            report.Fault(path, fmt::format("must be from {} to {} (is {})", min, max, number));
        }
        return false;
    }
    out = static_cast<float>(number);
    return true;
}

bool ObjectReader::ReadString(const nlohmann::json& value, const std::string& path,
                              ContentReport& report, std::string& out, size_t maxLength) {
    if (!value.is_string()) {
        report.Fault(path, "expected a text");
        return false;
    }
    const auto& text = value.get_ref<const std::string&>();
    // An empty text is a fault even under an optional key; to keep the default, the key has to be
    // left out.
    if (text.empty()) {
        report.Fault(path, "must not be empty");
        return false;
    }
    // size() counts bytes, so a letter outside ASCII takes up more than one of the maxLength. A
    // text of exactly maxLength passes.
    if (text.size() > maxLength) {
        report.Fault(path, fmt::format("longer than {} characters", maxLength));
        return false;
    }
    out = text;
    return true;
}
