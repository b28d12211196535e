#pragma once
// Turns the window's SDL events and the game controllers' state into the UI's pointers and the
// named input: keys and mouse buttons through the bindings, mouse motion as "Mouse X"/"Mouse Y"
// (relative while the cursor is locked for play), the wheel, touches, controllers (polled once a
// frame, plugged and unplugged at any time). With touch mode on, the left mouse button is a
// finger (touch 0) and the mouse feeds no named buttons.
#include <SDL2/SDL.h>

#include <array>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/InputBindings.h"

class SdlInput {
  public:
    explicit SdlInput(InputBindings bindings);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void Handle(const SDL_Event& e);
    // Events wait here from the window's pump until the input phase handles them in order.
    void Queue(const SDL_Event& e) { queue_.push_back(e); }
    void Drain();
    // Controller state into the named input; once a frame after the events.
    void PollControllers();
    // Play wants relative mouse look: the cursor is locked unless the player let go of it (Esc)
    // and has not clicked back into the game yet.
    void SetPlaying(bool playing);

    const InputBindings& bindings() const { return bindings_; }
    // Window coordinates → drawable pixels (high-DPI windows have more pixels than points).
    void SetPixelRatio(float ratio) { pixelRatio_ = ratio > 0.0f ? ratio : 1.0f; }
    void SetScreenSize(glm::vec2 pixels) { screen_ = pixels; }

  private:
    void MouseButton(const SDL_MouseButtonEvent& b, bool down);
    void Motion(const SDL_MouseMotionEvent& m);
    void Key(const SDL_KeyboardEvent& k, bool down);
    void Finger(const SDL_TouchFingerEvent& f);
    void ApplyLock();
    void OpenController(int deviceIndex);
    void CloseController(SDL_JoystickID id);
    int FingerSlot(SDL_FingerID finger, bool create);

    InputBindings bindings_;
    float pixelRatio_ = 1.0f;
    glm::vec2 screen_{1280.0f, 720.0f};
    bool playing_ = false;
    bool released_ = false;                // Esc let go of the cursor during play
    std::array<bool, 8> mouseFedNames_{};  // a press of this button went to named buttons
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    std::vector<std::string> padHeld_;  // names the controllers held last frame
    std::map<SDL_FingerID, int> fingers_;
    std::vector<SDL_Event> queue_;
};
