#include "engine/render/Screen.h"

#include <SDL2/SDL.h>

#include <algorithm>

void Screen::SetSize(int w, int h) {
    width_ = std::max(1, w);
    height_ = std::max(1, h);
}

void Screen::SetSleepTimeout(int timeout) {
    sleepTimeout_ = timeout == SleepTimeout::NeverSleep ? timeout : SleepTimeout::SystemSetting;
    // Without a video subsystem (headless) there is no screen to keep awake; the setting is
    // remembered and applied when a window is made.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (sleepTimeout_ == SleepTimeout::NeverSleep) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}
