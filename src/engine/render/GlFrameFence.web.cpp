// The browser's side of GlFrameFence: the page's display loop already paces the frames (one per
// display refresh, drawn before the next is asked for), and WebGL allows no blocking wait on a
// fence (its longest client wait is 0 ns), so nothing is fenced.
#include "engine/render/GlFrameFence.h"

GlFrameFence::~GlFrameFence() = default;

void GlFrameFence::EndFrame() {}
