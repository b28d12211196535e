#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Base64 {
  public:
    static std::string Encode(const std::vector<uint8_t>& bytes);

    // Strict: the length must be a multiple of 4, only alphabet characters, padding only at the
    // end and the unused bits before it zero, so every byte string has exactly one accepted text.
    // Anything else is not Base64 and gives nullopt.
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};
