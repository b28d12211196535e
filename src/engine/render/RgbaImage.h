#pragma once
// Pixels read back from the screen: rows top to bottom, 4 bytes (r, g, b, a) a pixel.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    // (0, 0) is the top-left pixel.
    glm::u8vec4 At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
};
