#pragma once
// The one validating reader for outside JSON: data files, settings, saved documents and network
// replies. Every fault becomes one log line "<file>: <JSON pointer>: <reason>" through the
// file's JsonReport; nothing here throws.
//
//   JsonReport report("weapons.json");
//   std::optional<nlohmann::json> doc = JsonText::ReadFile(dataDir / "weapons.json", report);
//   if (!doc) return BuiltIn();                      // missing, oversized, too deep, not JSON
//   JsonObject root(*doc, "", report);               // "" is the pointer of the whole document
//   int version = 0;
//   root.Int("format", version, Need::Required, 1, 1);
//   if (const nlohmann::json* guns = root.Array("guns", Need::Required, 1)) {
//       for (size_t i = 0; i < guns->size(); ++i) {
//           JsonObject gun((*guns)[i], JsonObject::Index(root.PathOf("guns"), i), report);
//           float damage = 10.0f;                    // kept when absent or bad
//           gun.Float("damage", damage, Need::Optional, 0.0f, 10000.0f);
//           gun.Finish();                            // reports keys nobody read
//       }
//   }
//   root.Finish();
//   if (report.faultCount() > 0) ...                 // each fault is already logged
//
// Limits: a document larger than kMaxBytes or nested deeper than kMaxDepth is refused as a
// fault before it is built; numbers too large for a double ("1e400") are refused as not finite.
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/JsonReport.h"

class JsonText {
  public:
    static constexpr size_t kMaxBytes = 16u << 20;  // 16 MiB: ten times the largest shipped file
    static constexpr size_t kMaxDepth = 64;         // shipped files nest at most 6 deep

    static std::optional<nlohmann::json> Parse(std::string_view text, JsonReport& report);
    // Reads and parses a file; a missing file is a fault too (callers that treat the file as
    // optional test for it first).
    static std::optional<nlohmann::json> ReadFile(const std::filesystem::path& file,
                                                  JsonReport& report);
    // The bytes of a file, refused (a fault) past maxBytes or when it cannot be read.
    static std::optional<std::string> ReadBytes(const std::filesystem::path& file,
                                                JsonReport& report, size_t maxBytes = kMaxBytes);
};
