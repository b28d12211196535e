#pragma once
// Draws the live particles of the drawn particle systems as instanced camera-facing quads
// (or quads stretched along the velocity), one call per system, blended over the world.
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
    struct Instance {
        glm::vec4 positionSize;
        glm::vec4 color;
        glm::vec4 velocity;
    };
    struct Span {
        const ParticleSystem* system;
        uint32_t first, count;
    };
    GlShader shader_;
    GLuint vao_ = 0;
    GLuint cornerBuffer_ = 0;
    GLuint instanceBuffer_ = 0;
    size_t capacity_ = 0;
    std::vector<Instance> instances_;
    std::vector<Span> spans_;
};
