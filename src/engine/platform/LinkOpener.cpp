/*
 * Checks a link, records it and, depending on the mode, passes it to the platform's opener. Open
 * runs IsSafeUrl first, so a refused address changes neither the last address nor the count. The
 * mode starts as LogOnly, so no browser is started until SetMode changes it.
 */
#include "engine/platform/LinkOpener.h"

#include <SDL2/SDL.h>

#include "engine/core/Log.h"

namespace {
constexpr size_t kMaxUrl = 2048;
constexpr std::string_view kScheme = "https://";

LinkOpener::Mode gMode = LinkOpener::Mode::LogOnly;
std::string gLast;
int gCount = 0;

bool StartOpener(const std::string& url) {
    // SDL hands the address to the platform's opener as one argument (xdg-open on Linux, the
    // system browser on phones); no shell reads it.
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error("link: cannot open the address: {}", SDL_GetError());
        return false;
    }
    return true;
}
}  // namespace

void LinkOpener::SetMode(Mode mode) {
    gMode = mode;
}

LinkOpener::Mode LinkOpener::mode() {
    return gMode;
}

bool LinkOpener::IsSafeUrl(std::string_view url) {
    if (url.size() <= kScheme.size() || url.size() > kMaxUrl ||
        url.substr(0, kScheme.size()) != kScheme)
        return false;
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        // Spaces, control characters, double quotes, backslashes and non-ASCII bytes fall outside
        // this set, so a link must carry them percent-encoded.
        const bool allowed =
            (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
            std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
        if (!allowed) return false;
    }
    return true;
}

bool LinkOpener::Open(const std::string& url) {
    if (!IsSafeUrl(url)) {
        Log::Error("link: refused an address that is not a plain https:// URL ({} bytes)",
                   url.size());
        return false;
    }
    // Recorded before the opener runs, so both values reflect accepted addresses, even when SDL
    // then fails.
    gLast = url;
    ++gCount;
    if (gMode == Mode::LogOnly) {
        Log::Debug("link: {}", url);
        return true;
    }
    return StartOpener(url);
}

const std::string& LinkOpener::lastOpened() {
    return gLast;
}

int LinkOpener::openedCount() {
    return gCount;
}
