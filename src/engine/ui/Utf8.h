#pragma once
// UTF-8 to code points. Malformed bytes (bad lead or continuation bytes, overlong forms,
// surrogates, values past U+10FFFF) each become U+FFFD, so any byte string can be shown.
#include <string>
#include <string_view>

class Utf8 {
  public:
    static std::u32string Decode(std::string_view text);
    static std::string Encode(char32_t codePoint);
    static bool IsCjk(char32_t c);  // scripts written without spaces between words
};
