#include "engine/render/GlParticlePass.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/GlShaderSources.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"

GlParticlePass::~GlParticlePass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (cornerBuffer_) glDeleteBuffers(1, &cornerBuffer_);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

bool GlParticlePass::Init() {
    using namespace GlShaderSources;
    if (!shader_.Build("particle", kParticleVertex, kParticleFragment)) return false;
    const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &cornerBuffer_);
    glGenBuffers(1, &instanceBuffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
    shader_.Use();
    shader_.Set("uTexture", 0);
    return true;
}

void GlParticlePass::Draw(const ParticleView& view, GlTextures& textures, RenderStats& stats) {
    instances_.clear();
    spans_.clear();
    int left = view.budget;
    for (const ParticleSystem* ps : RenderRegistry::Get().particleSystems) {
        if (ps->particles().empty() || left <= 0) continue;
        const GameObject& go = ps->gameObject();
        if (!(view.cullingMask & (1u << go.layer()))) continue;
        if (!RenderRegistry::Drawn(go.scene())) continue;
        const bool local = ps->simulationSpace == ParticleSpace::Local;
        const glm::mat4& m = ps->transform().localToWorldMatrix();
        const glm::vec4 tint = ps->material ? ps->material->color() : glm::vec4(1.0f);
        const uint32_t first = static_cast<uint32_t>(instances_.size());
        for (const Particle& p : ps->particles()) {
            if (left-- <= 0) break;
            const glm::vec3 pos = local ? glm::vec3(m * glm::vec4(p.position, 1.0f)) : p.position;
            const glm::vec3 vel = local ? glm::vec3(m * glm::vec4(p.velocity, 0.0f)) : p.velocity;
            instances_.push_back(
                {glm::vec4(pos, ps->SizeOf(p)), ps->ColorOf(p) * tint, glm::vec4(vel, 0.0f)});
        }
        spans_.push_back({ps, first, static_cast<uint32_t>(instances_.size()) - first});
    }
    if (instances_.empty()) return;

    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    if (instances_.size() > capacity_) {
        capacity_ = instances_.size() + instances_.size() / 2 + 256;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Instance)),
                     nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                    instances_.data());
    shader_.Use();
    shader_.Set("uViewProj", view.viewProj);
    shader_.Set("uCameraRight", view.right);
    shader_.Set("uCameraUp", view.up);
    shader_.Set("uCameraPosition", view.eye);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    for (const Span& s : spans_) {
        const size_t base = static_cast<size_t>(s.first) * sizeof(Instance);
        for (GLuint a = 0; a < 3; ++a) {
            glEnableVertexAttribArray(1 + a);
            glVertexAttribPointer(1 + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<const void*>(base + a * sizeof(glm::vec4)));
            glVertexAttribDivisor(1 + a, 1);
        }
        const Material* m = s.system->material.get();
        const bool additive = m && m->additive();
        glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        shader_.Set("uTextured", m && m->mainTexture() ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, textures.Of(m ? m->mainTexture() : nullptr));
        shader_.Set("uStretch", s.system->renderMode == ParticleRenderMode::Stretched
                                    ? std::max(0.0f, s.system->lengthScale)
                                    : 0.0f);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(s.count));
        ++stats.drawCalls;
        stats.triangles += 2LL * s.count;
        stats.particles += static_cast<int>(s.count);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}
