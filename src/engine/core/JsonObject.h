#pragma once
// Reads the fields of one JSON object into plain values, checking type and range, and reports
// each bad field to the file's JsonReport with its JSON pointer. Every read remembers its key;
// Finish() then reports the keys nobody asked for (typos, fields of another format version).
// Keys starting with "_" are notes for designers and are skipped silently. Usage: JsonText.h.
//
// Numbers are narrowed only after a range check; a float is always finite. A bad value is a
// fault and leaves `out` unchanged, so the caller's default (the built-in value) stays.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/JsonReport.h"

enum class Need { Required, Optional };

class JsonObject {
  public:
    // A million metres is far beyond any level; larger coordinates are typing slips.
    static constexpr float kMaxCoordinate = 1e6f;

    JsonObject(const nlohmann::json& value, std::string path, JsonReport& report);

    bool valid() const { return object_ != nullptr; }  // false: the value was not an object
    bool Has(std::string_view key) const;
    std::string PathOf(std::string_view key) const;
    const std::string& path() const { return path_; }
    JsonReport& report() { return report_; }
    const nlohmann::json* json() const { return object_; }

    // Each returns true when the key held a good value (written to out); false when it was
    // absent (out keeps its default; a fault when Required) or bad (a fault, out unchanged).
    bool Int(std::string_view key, int& out, Need need, int min, int max);
    bool Uint32(std::string_view key, uint32_t& out, Need need);
    bool Float(std::string_view key, float& out, Need need, float min, float max);
    bool Double(std::string_view key, double& out, Need need, double min, double max);
    bool Bool(std::string_view key, bool& out, Need need);
    // A text of minLength to maxLength bytes.
    bool String(std::string_view key, std::string& out, Need need, size_t maxLength = 256,
                size_t minLength = 1);
    // A text that must be one of `choices`.
    bool Choice(std::string_view key, std::string& out, Need need,
                std::initializer_list<std::string_view> choices);
    // The same, for a list known only at run time (the names in another data file).
    bool Choice(std::string_view key, std::string& out, Need need,
                const std::vector<std::string>& choices);
    bool Vec3(std::string_view key, glm::vec3& out, Need need, float limit = kMaxCoordinate);
    bool Vec2(std::string_view key, glm::vec2& out, Need need, float limit = kMaxCoordinate);
    // The array (of minSize to maxSize elements) or object under key, or null (a fault when
    // Required, of the wrong type or size).
    const nlohmann::json* Array(std::string_view key, Need need, size_t minSize = 0,
                                size_t maxSize = 100000);
    const nlohmann::json* Object(std::string_view key, Need need);
    // The value under key whatever its type, for readers of their own formats.
    const nlohmann::json* Value(std::string_view key, Need need) { return Find(key, need); }

    // Notes every key not read so far. Call once, after the last read.
    void Finish();

    // The pointer of element i of the array at `path`.
    static std::string Index(const std::string& path, size_t i);

    // Free-standing readers for array elements and other values without a key.
    static bool ReadVec3(const nlohmann::json& value, const std::string& path, JsonReport& report,
                         glm::vec3& out, float limit = kMaxCoordinate);
    static bool ReadInt(const nlohmann::json& value, const std::string& path, JsonReport& report,
                        int& out, int min, int max);
    static bool ReadUint32(const nlohmann::json& value, const std::string& path, JsonReport& report,
                           uint32_t& out);
    static bool ReadFloat(const nlohmann::json& value, const std::string& path, JsonReport& report,
                          float& out, float min, float max);
    static bool ReadDouble(const nlohmann::json& value, const std::string& path, JsonReport& report,
                           double& out, double min, double max);
    static bool ReadBool(const nlohmann::json& value, const std::string& path, JsonReport& report,
                         bool& out);
    static bool ReadString(const nlohmann::json& value, const std::string& path, JsonReport& report,
                           std::string& out, size_t maxLength, size_t minLength = 1);

  private:
    const nlohmann::json* Find(std::string_view key, Need need);
    bool Choice(std::string_view key, std::string& out, Need need,
                const std::vector<std::string_view>& choices);

    const nlohmann::json* object_ = nullptr;
    std::string path_;
    JsonReport& report_;
    std::vector<const std::string*> read_;  // the keys asked for that are there (in the document)
};
