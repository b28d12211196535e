#pragma once
// Appends UI triangles to the frame's batch, merging consecutive triangles that share a texture
// and clip into one draw command. Positions are pixels, top-left origin.
#include <glm/glm.hpp>
#include <initializer_list>

#include "engine/render/UiBatch.h"

class UiMesh {
  public:
    explicit UiMesh(UiBatch& batch) : batch_(batch) {}

    // Corners in order top-left, top-right, bottom-right, bottom-left.
    void Quad(const glm::vec2 (&pos)[4], const glm::vec2 (&uv)[4], glm::vec4 color,
              TextureId texture);
    // A triangle list over vertices added in one call; indices are relative to the first.
    void Triangles(std::initializer_list<UiVertex> vertices,
                   std::initializer_list<uint32_t> indices, TextureId texture);
    void Triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c, TextureId texture);

    // Undoing what was added since a mark (a world text found partly behind the camera).
    struct Mark {
        size_t vertices, indices, commands;
        uint32_t lastCount;  // index count of the last command at the mark
    };
    Mark GetMark() const;
    void Rollback(const Mark& mark);

    void SetClip(glm::ivec4 clip) { clip_ = clip; }  // x, y, w, h pixels; w <= 0 none
    const UiBatch& batch() const { return batch_; }

  private:
    void Extend(TextureId texture, uint32_t indexCount);

    UiBatch& batch_;
    glm::ivec4 clip_{0};
};
