/*
 * Holds a queue of fences, oldest at the front; each frame's end adds one and waits on the
 * surplus.
 */
#include "engine/render/GlFrameFence.h"

namespace {
constexpr GLuint64 kWaitNanoseconds = 5'000'000'000;  // a frame that takes longer is given up on
}

GlFrameFence::~GlFrameFence() {
    for (GLsync f : fences_) glDeleteSync(f);
}

void GlFrameFence::EndFrame() {
    if (GLsync f = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) fences_.push_back(f);
    // With kInFlight at 2 one fence may stay, so the second frame's end waits for the first frame.
    while (fences_.size() > kInFlight - 1) {
        glClientWaitSync(fences_.front(), GL_SYNC_FLUSH_COMMANDS_BIT, kWaitNanoseconds);
        glDeleteSync(fences_.front());
        fences_.pop_front();
    }
}
