#include "engine/render/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "engine/core/EngineOptions.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"

namespace {
Window* gMain = nullptr;

// The GL driver keeps allocations for the life of the process and is not made to be unloaded;
// SDL's video shutdown would unload it and leave those blocks looking leaked (and a second
// window would load it afresh). Everything loaded by the time a context exists stays loaded.
void KeepDriverLoaded() {
#if defined(__linux__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) -> int {
            if (info->dlpi_name && *info->dlpi_name)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}
}  // namespace

Window* Window::Main() {
    return gMain;
}

std::unique_ptr<Window> Window::Create(const EngineOptions& options) {
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // On X11, SDL makes the ES context through GLX (the driver's ES profile) rather than EGL: a
    // software driver's GLX hands each finished frame to the X server in shared memory, while
    // its EGL writes the whole picture down the X socket (3.6 MB a frame at 1280x720, which the
    // server then reads and copies: about 4 ms of its time and the game's per frame).
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("window: SDL video cannot start ({}); drawing nothing", SDL_GetError());
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);  // SDL's minimum of 3 bits may pick RGB565
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    std::unique_ptr<Window> w(new Window());
    w->offscreen_ = options.offscreen;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!options.offscreen) flags |= SDL_WINDOW_RESIZABLE;
    w->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(1, options.width), std::max(1, options.height), flags);
    if (!w->window_) {
        Log::Error("window: cannot be made ({}); drawing nothing", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        Log::Error("window: no OpenGL ES 3.0 context ({}); drawing nothing", SDL_GetError());
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    KeepDriverLoaded();
    // Vsync on a real display; an offscreen run has no display to wait for.
    if (SDL_GL_SetSwapInterval(options.offscreen ? 0 : 1) != 0 && !options.offscreen)
        Log::Debug("window: vsync is not available ({})", SDL_GetError());
    Screen::SetSleepTimeout(Screen::sleepTimeout());
    w->RefreshSize();
    gMain = w.get();
    return w;
}

Window::~Window() {
    if (gMain == this) gMain = nullptr;
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::AddEventHandler(EventHandler handler) {
    handlers_.emplace_back(nextHandler_, std::move(handler));
    return nextHandler_++;
}

void Window::RemoveEventHandler(int id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void Window::Dispatch(const SDL_Event& event) {
    // A handler may add or remove handlers while it runs.
    const auto handlers = handlers_;
    for (const auto& [id, handler] : handlers)
        if (handler) handler(event);
}

bool Window::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::SetFullscreen(bool on) {
    if (offscreen_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Error("window: fullscreen {} failed ({})", on ? "on" : "off", SDL_GetError());
    RefreshSize();
}

void Window::RefreshSize() {
    int pw = 1, ph = 1, ww = 1, wh = 1;
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    width_ = std::max(1, pw);
    height_ = std::max(1, ph);
    pixelRatio_ = ww > 0 ? static_cast<float>(width_) / ww : 1.0f;
    Screen::SetSize(width_, height_);
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
}
