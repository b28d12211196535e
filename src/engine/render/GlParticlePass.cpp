/*
 * Gathers a frame's particles on the CPU and draws them in as few calls as their order allows.
 * Init must succeed, with a context current, before the first Draw. Draw walks the registered
 * systems while AddQuads appends four vertices a particle to vertices_ and runs_ notes which
 * stretch of quads needs which texture and blend; Upload then sends the whole array once and each
 * run draws its slice. Position alone ties the arrays together: quad q owns vertices 4q to 4q+3
 * and indices 6q to 6q+5.
 */
#include "engine/render/GlParticlePass.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/render/GlShaderSources.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"

namespace {
// A quad's corners in the order of a two-triangle strip, and its triangles as indices.
constexpr glm::vec2 kCorners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
constexpr uint32_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
}  // namespace

GlParticlePass::~GlParticlePass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
}

bool GlParticlePass::Init() {
    using namespace GlShaderSources;
    if (!shader_.Build("particle", kParticleVertex, kParticleFragment)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    auto attrib = [](GLuint slot, GLint size, size_t offset) {
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    attrib(0, 3, offsetof(Vertex, position));
    attrib(1, 2, offsetof(Vertex, uv));
    attrib(2, 4, offsetof(Vertex, color));
    // The index buffer binding is part of the vertex array's state, so it is made while vao_ is
    // bound. Upload and Draw then reach the index buffer by binding vao_ alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBindVertexArray(0);
    shader_.Use();
    // The sampler reads texture unit 0. Draw binds its textures without choosing a unit, so it
    // relies on unit 0 being the active one.
    shader_.Set("uTexture", 0);
    return true;
}

// One system's live particles as quads, within what the budget has left.
void GlParticlePass::AddQuads(const ParticleView& view, const ParticleSystem& ps, int& left) {
    const bool local = ps.simulationSpace == ParticleSpace::Local;
    const glm::mat4& m = ps.transform().localToWorldMatrix();
    const glm::vec4 tint = ps.material ? ps.material->color() : glm::vec4(1.0f);
    const float stretch =
        ps.renderMode == ParticleRenderMode::Stretched ? std::max(0.0f, ps.lengthScale) : 0.0f;
    for (const Particle& p : ps.particles()) {
        // The budget is shared by the systems of one Draw: with 3 left, a system of 5 particles
        // adds its first three and the later systems get nothing.
        if (left-- <= 0) break;
        const glm::vec3 pos = local ? glm::vec3(m * glm::vec4(p.position, 1.0f)) : p.position;
        // A w of 0 keeps the system's translation out of the velocity, while a position takes it
        // with a w of 1.
        const glm::vec3 vel = local ? glm::vec3(m * glm::vec4(p.velocity, 0.0f)) : p.velocity;
        const float size = ps.SizeOf(p);
        const glm::vec4 color = ps.ColorOf(p) * tint;
        glm::vec3 right = view.right;
        glm::vec3 up = view.up;
        const float speed = glm::length(vel);
        // A particle almost at rest has no direction to divide out, so it keeps the camera's axes.
        if (stretch > 0.0f && speed > 1e-4f) {
            // Long along the flight, its face turned toward the eye about that line.
            up = vel / speed;
            const glm::vec3 side = glm::cross(up, view.eye - pos);
            const float s = glm::length(side);
            // Flight straight at or away from the eye leaves no sideways direction (the cross
            // product nears zero); the camera's right stands in and avoids a division by zero.
            right = s > 1e-5f ? side / s : view.right;
            // Only the length is scaled: a size of 0.2 with a lengthScale of 5 gives a quad 1.0
            // long and 0.2 wide.
            up *= stretch;
        }
        for (const glm::vec2& c : kCorners)
            vertices_.push_back({pos + (right * c.x + up * c.y) * size, c + 0.5f, color});
    }
}

// The quads into the vertex buffer. It grows with the index buffer (whose quads never change)
// and is otherwise rewritten in place.
void GlParticlePass::Upload() {
    const size_t quads = vertices_.size() / 4;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Growing by half again plus 256 keeps reallocations rare: 1000 quads make room for 1756, and
    // the buffers stay as they are until a frame needs more.
    if (quads > capacity_) {
        capacity_ = quads + quads / 2 + 256;
        std::vector<uint32_t> indices;
        indices.reserve(capacity_ * 6);
        for (size_t q = 0; q < capacity_; ++q)
            for (uint32_t k : kQuadIndices) indices.push_back(static_cast<uint32_t>(q * 4 + k));
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * 4 * sizeof(Vertex)),
                     nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                    vertices_.data());
}

void GlParticlePass::Draw(const ParticleView& view, GlTextures& textures, RenderStats& stats) {
    vertices_.clear();
    runs_.clear();
    int left = view.budget;
    for (const ParticleSystem* ps : RenderRegistry::Get().particleSystems) {
        if (ps->particles().empty() || left <= 0) continue;
        const GameObject& go = ps->gameObject();
        if (!(view.cullingMask & (1u << go.layer()))) continue;
        if (!RenderRegistry::Drawn(go.scene())) continue;
        const Material* m = ps->material.get();
        // Taken before AddQuads, so firstQuad is the count of quads already laid out, which is
        // where this system's own begin.
        const Run state{textures.Of(m ? m->mainTexture() : nullptr), m && m->mainTexture(),
                        m && m->additive(), static_cast<uint32_t>(vertices_.size() / 4), 0};
        AddQuads(view, *ps, left);
        const auto quads = static_cast<uint32_t>(vertices_.size() / 4) - state.firstQuad;
        if (quads == 0) continue;
        // Only the last run can be extended, since its quads end exactly where the new ones start.
        // Joining an earlier run would change the blending order.
        if (!runs_.empty() && runs_.back().texture == state.texture &&
            runs_.back().textured == state.textured && runs_.back().additive == state.additive) {
            runs_.back().quads += quads;
        } else {
            runs_.push_back(state);
            runs_.back().quads = quads;
        }
    }
    if (vertices_.empty()) return;

    Upload();
    shader_.Use();
    shader_.Set("uViewProj", view.viewProj);
    glEnable(GL_DEPTH_TEST);
    // Particles are tested against the world's depth but write none, so one quad does not cut
    // holes in those drawn after it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    for (const Run& r : runs_) {
        glBlendFunc(GL_SRC_ALPHA, r.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        shader_.Set("uTextured", r.textured ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, r.texture);
        // The offset is in bytes into the index buffer: a run starting at quad 10 skips 60
        // indices, 240 bytes.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(r.quads * 6), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<size_t>(r.firstQuad) * 6 * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.triangles += 2LL * r.quads;
        stats.particles += static_cast<int>(r.quads);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}
