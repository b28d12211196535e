#pragma once
// Int arrays kept in one string value of the saved progress (the owned-gun list).
// Stored text: Base64 of a type byte (1 = 32-bit ints) followed by each element as four bytes,
// least significant first on every host. The empty array is "AQ==", (0) is "AQAAAAA=",
// (0, 3) is "AQAAAAADAAAA", (-1) is "Af////8=".
#include <string>
#include <string_view>
#include <vector>

class PrefsArrayCodec {
  public:
    // Stores the array under `key` in PrefsStore::Get(); always returns true.
    static bool SetIntArray(const std::string& key, const std::vector<int>& values);

    // An absent key gives `defaultSize` copies of `defaultValue`; a stored value gives its
    // elements, or an empty array (and an error line) when it is corrupt or of another type.
    static std::vector<int> GetIntArray(const std::string& key, int defaultValue, int defaultSize);

    static std::string Encode(const std::vector<int>& values);
    // Decodes a stored value; `key` only names it in the error lines.
    static std::vector<int> Decode(std::string_view key, std::string_view text);
};
