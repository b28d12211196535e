#pragma once
// Reads the fields of one JSON object into plain values, checking type and range, and reports
// each bad field to the file's ContentReport with its JSON path. Every read remembers its key;
// Finish() then reports the keys nobody asked for (typos, fields of another format version).
// Keys starting with "_" are notes for designers and are skipped silently.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/mission/content/ContentReport.h"

enum class Need { Required, Optional };

class ObjectReader {
  public:
    ObjectReader(const nlohmann::json& value, std::string path, ContentReport& report);

    bool valid() const { return object_ != nullptr; }  // false: the value was not an object
    bool Has(std::string_view key) const;
    std::string PathOf(std::string_view key) const;
    const std::string& path() const { return path_; }
    ContentReport& report() { return report_; }

    // Each returns true when the key held a good value (written to out); false when it was
    // absent (out keeps its default; a fault when Required) or bad (a fault, out unchanged).
    bool Int(std::string_view key, int& out, Need need, int min, int max);
    bool Float(std::string_view key, float& out, Need need, float min, float max);
    bool Bool(std::string_view key, bool& out, Need need);
    bool String(std::string_view key, std::string& out, Need need, size_t maxLength = 256);
    bool Vec3(std::string_view key, glm::vec3& out, Need need);
    bool Vec2(std::string_view key, glm::vec2& out, Need need);
    // The array or object under key, or null (a fault when Required or of the wrong type).
    const nlohmann::json* Array(std::string_view key, Need need);
    const nlohmann::json* Object(std::string_view key, Need need);

    // Notes every key not read so far. Call once, after the last read.
    void Finish();

    // Free-standing readers for array elements and other values without a key.
    static bool ReadVec3(const nlohmann::json& value, const std::string& path,
                         ContentReport& report, glm::vec3& out);
    static bool ReadInt(const nlohmann::json& value, const std::string& path, ContentReport& report,
                        int& out, int min, int max);
    static bool ReadFloat(const nlohmann::json& value, const std::string& path,
                          ContentReport& report, float& out, float min, float max);
    static bool ReadString(const nlohmann::json& value, const std::string& path,
                           ContentReport& report, std::string& out, size_t maxLength);

  private:
    const nlohmann::json* Find(std::string_view key, Need need);

    const nlohmann::json* object_ = nullptr;
    std::string path_;
    ContentReport& report_;
    std::vector<std::string> read_;
};
