#pragma once
// A texture handed out by the renderer. 0 is the built-in white texture.
#include <cstdint>

using TextureId = uint32_t;
