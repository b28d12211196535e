#pragma once
// Parses a content file's text into JSON. A syntax fault or an out-of-range number is reported
// with the JSON path of the value being read when it happened (e.g. "/enemies/2/position/0"),
// so even a file that does not parse tells the designer where to look. Never throws.
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "game/mission/content/ContentReport.h"

class JsonText {
  public:
    static std::optional<nlohmann::json> Parse(std::string_view text, ContentReport& report);
};
