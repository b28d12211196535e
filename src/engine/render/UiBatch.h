#pragma once
// What the UI hands the renderer each frame: triangles in window pixels, drawn after the world
// (and after the weapon camera and the fade), then cleared.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/TextureId.h"

struct UiVertex {
    glm::vec2 pos;  // pixels, origin top-left
    glm::vec2 uv;
    glm::vec4 color;
};

struct UiDrawCmd {
    TextureId texture;  // 0 = white
    uint32_t firstIndex, indexCount;
    glm::ivec4 clip;  // x,y,w,h pixels; w<=0 no clip
};

struct UiBatch {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCmd> commands;
};
