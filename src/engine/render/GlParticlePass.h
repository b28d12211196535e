#pragma once
// Draws the live particles of the drawn particle systems as camera-facing quads (or quads
// stretched along the velocity), blended over the world. The quads are laid out on the CPU into
// one vertex buffer kept from frame to frame: a CPU rasteriser runs its whole vertex pipeline
// once per instance of an instanced draw, which for four-vertex quads costs far more than the
// vertices. Systems that follow each other with the same blend and texture share one draw
// (every tracer, player's and soldiers', is one call), in the same order as one draw each.
#include <GLES3/gl3.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/GlShader.h"
#include "engine/render/GlTextures.h"
#include "engine/render/RenderStats.h"

class ParticleSystem;

struct ParticleView {
    glm::mat4 viewProj{1.0f};
    glm::vec3 eye{0.0f};
    glm::vec3 right{1, 0, 0};  // camera axes in world space
    glm::vec3 up{0, 1, 0};
    uint32_t cullingMask = 0xFFFFFFFFu;
    int budget = 1 << 30;  // particles drawn at most this frame
};

class GlParticlePass {
  public:
    GlParticlePass() = default;
    ~GlParticlePass();
    GlParticlePass(const GlParticlePass&) = delete;
    GlParticlePass& operator=(const GlParticlePass&) = delete;

    bool Init();
    void Draw(const ParticleView& view, GlTextures& textures, RenderStats& stats);

  private:
    struct Vertex {
        glm::vec3 position;  // world, metres
        glm::vec2 uv;
        glm::vec4 color;
    };
    // Quads drawn in one call: systems in a row with the same blend and texture.
    struct Run {
        GLuint texture;
        bool textured;
        bool additive;
        uint32_t firstQuad, quads;
    };
    void AddQuads(const ParticleView& view, const ParticleSystem& ps, int& left);
    void Upload();

    GlShader shader_;
    GLuint vao_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    size_t capacity_ = 0;           // quads the vertex and index buffers hold
    std::vector<Vertex> vertices_;  // scratch, kept between frames
    std::vector<Run> runs_;
};
