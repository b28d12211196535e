#pragma once
// Keeps at most `kInFlight` frames queued in the GL driver. A swap to a real display throttles
// the game this way; an offscreen surface does not, and a software driver then queues frame
// after frame (holding each one's memory) while the game runs ahead of what is drawn. A fence
// after each frame, and a wait on the one before it, keeps memory flat and frame times honest.
#include <GLES3/gl3.h>

#include <cstddef>
#include <deque>

class GlFrameFence {
  public:
    static constexpr std::size_t kInFlight = 2;

    GlFrameFence() = default;
    ~GlFrameFence();
    GlFrameFence(const GlFrameFence&) = delete;
    GlFrameFence& operator=(const GlFrameFence&) = delete;

    // After a frame's commands (and its swap): fences them, then waits for the oldest frame
    // beyond the allowance to be drawn.
    void EndFrame();

  private:
    std::deque<GLsync> fences_;
};
