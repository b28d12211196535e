#pragma once
// The display as the game sees it: size in pixels and whether the device may sleep.
namespace SleepTimeout {
inline constexpr int NeverSleep = -1;     // keep the screen on while the game runs
inline constexpr int SystemSetting = -2;  // let the system dim and sleep as it likes
}  // namespace SleepTimeout

class Screen {
  public:
    // The drawable size of the main window in pixels, or the configured size when headless.
    static int width() { return width_; }
    static int height() { return height_; }
    static void SetSize(int w, int h);  // the render module keeps this current

    static int sleepTimeout() { return sleepTimeout_; }
    // NeverSleep turns the screen saver off for the rest of the run; SystemSetting allows it
    // again. Other values are treated as SystemSetting (a timeout cannot be set from here).
    static void SetSleepTimeout(int timeout);

  private:
    static inline int width_ = 1280;
    static inline int height_ = 720;
    static inline int sleepTimeout_ = SleepTimeout::NeverSleep;
};
