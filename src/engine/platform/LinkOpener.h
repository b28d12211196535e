#pragma once
// Hands a web address to the platform's opener through SDL_OpenURL (xdg-open on the desktop, the
// browser on a phone), which passes it as one argument: no shell ever reads the address, so
// nothing in it can run as a command. Only https:// addresses made of plain URL characters are
// handed over. Runs with no desktop (headless, offscreen, tests) only log the address. Whether
// the opener then succeeds is the platform's business; the game does not wait for it.
#include <string>
#include <string_view>

class LinkOpener {
  public:
    enum class Mode {
        LogOnly,  // write the address to the debug log
        Desktop,  // hand it to the platform's opener
    };

    static void SetMode(Mode mode);
    static Mode mode();

    // False when the address is refused (logged) or the opener cannot be started.
    static bool Open(const std::string& url);
    static bool IsSafeUrl(std::string_view url);

    // The last address accepted, and how many were accepted in this run.
    static const std::string& lastOpened();
    static int openedCount();
};
