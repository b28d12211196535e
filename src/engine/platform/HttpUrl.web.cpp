/*
 * Splits an address with the browser's URL parser. The JavaScript side joins both parts with a
 * newline into one heap string; SplitHttpUrl copies it, frees it and cuts it apart again.
 */
#include "engine/platform/HttpUrl.h"

#include <emscripten.h>

#include <cstdlib>

// The browser's WHATWG parser; returns "scheme\nhost" in a malloc'd string, or 0.
EM_JS(char*, bl_split_url, (const char* url), {
    try {
        const u = new URL(UTF8ToString(url));
        let host = u.hostname;
        // An IPv6 host loses its brackets: "[::1]" becomes "::1".
        if (host.startsWith("[") && host.endsWith("]")) host = host.slice(1, host.length - 1);
        const text = u.protocol.slice(0, u.protocol.length - 1) + "\n" + host;
        const size = lengthBytesUTF8(text) + 1;
        const out = _malloc(size);
        stringToUTF8(text, out, size);
        return out;
    } catch (e) {
        return 0;
    }
});

bool SplitHttpUrl(const std::string& url, std::string& scheme, std::string& host) {
    char* split = bl_split_url(url.c_str());
    if (!split) return false;
    const std::string text(split);
    std::free(split);
    const auto cut = text.find('\n');
    scheme = text.substr(0, cut);
    host = cut == std::string::npos ? std::string() : text.substr(cut + 1);
    // An address such as "data:x" parses but has no host, so it is rejected here.
    return !scheme.empty() && !host.empty();
}
