#pragma once
// The game's window with its OpenGL ES 3.0 context (SDL2). Made by the render module unless the
// run is headless; offscreen runs get a window of SDL's offscreen driver, which renders through
// EGL with no display. Sizes are in drawable pixels (high-DPI aware).
#include <functional>
#include <memory>
#include <utility>
#include <vector>

struct EngineOptions;
struct SDL_Window;
union SDL_Event;

class Window {
  public:
    using EventHandler = std::function<void(const SDL_Event&)>;

    // The window of this run; null when headless (or when no window could be made).
    static Window* Main();

    // Initialises SDL video and makes the window and context; null (logged) on failure.
    static std::unique_ptr<Window> Create(const EngineOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    int width() const { return width_; }  // drawable pixels
    int height() const { return height_; }
    float pixelRatio() const { return pixelRatio_; }  // drawable pixels per window coordinate
    bool offscreen() const { return offscreen_; }

    // Every SDL event the render module pumps reaches every handler, in order of registration.
    int AddEventHandler(EventHandler handler);
    void RemoveEventHandler(int id);
    void Dispatch(const SDL_Event& event);

    bool fullscreen() const;
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!fullscreen()); }

    void RefreshSize();  // after a resize event
    void Present();

  private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    int width_ = 1;
    int height_ = 1;
    float pixelRatio_ = 1.0f;
    bool offscreen_ = false;
    std::vector<std::pair<int, EventHandler>> handlers_;
    int nextHandler_ = 1;
};
