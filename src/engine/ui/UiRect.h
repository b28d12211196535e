#pragma once
// An axis-aligned rectangle in UI space: canvas units (the 1280×720 reference scaled to the
// screen), origin top-left, +y down.
#include <glm/glm.hpp>

struct UiRect {
    glm::vec2 min{0.0f};   // top-left corner
    glm::vec2 size{0.0f};  // width, height (never negative once laid out)

    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};
