#include "engine/render/GlMeshPass.h"

#include <cstddef>
#include <string>

#include "engine/render/GlShaderSources.h"
#include "engine/render/RenderSettings.h"

GlMeshPass::~GlMeshPass() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

void GlMeshPass::ColourPrograms::Define(const char* name, const char* vertexSource,
                                        const char* fragmentSource, bool withShadowMap) {
    textured.Define(name, vertexSource, fragmentSource);
    plain.Define((std::string(name) + ", no picture").c_str(), vertexSource,
                 GlShaderSources::Untextured(fragmentSource));
    shadowMap = withShadowMap;
}

bool GlMeshPass::ColourPrograms::Ready() {
    if (!textured.Ready() || !plain.Ready()) return false;
    if (samplersSet) return true;
    samplersSet = true;
    textured.Use();
    textured.Set("uTexture", 0);
    if (shadowMap) {
        textured.Set("uShadowMap", 1);
        plain.Use();
        plain.Set("uShadowMap", 1);
    }
    return true;
}

bool GlMeshPass::Init() {
    using namespace GlShaderSources;
    lit_.Define("lit", kLitVertex, kLitFragment, true);
    litVertex_.Define("lit per vertex", kLitVertexPerVertex, kLitFragmentPerVertex, false);
    litFogPixel_.Define("lit per vertex, fog per pixel", kLitVertexPerVertex,
                        kLitFragmentFogPerPixel, false);
    depth_.Define("depth", kDepthVertex, kDepthFragment);
    glGenBuffers(1, &instanceBuffer_);
    return true;
}

void GlMeshPass::Upload(const DrawList& list) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t n = list.instances.size();
    // One more at the end: the identity instance that merged meshes are drawn with.
    if (n + 1 > capacity_) {
        capacity_ = n + n / 2 + 64;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(DrawInstance)),
                     nullptr, GL_DYNAMIC_DRAW);
    }
    if (n)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(n * sizeof(DrawInstance)),
                        list.instances.data());
    DrawInstance identity;
    identity.model = glm::mat4(1.0f);
    identity.color = glm::vec4(1.0f);
    identity.normal0 = {1, 0, 0, 0};
    identity.normal1 = {0, 1, 0, 0};
    identity.normal2 = {0, 0, 1, 0};
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(n * sizeof(DrawInstance)),
                    sizeof(DrawInstance), &identity);
    identityInstance_ = static_cast<uint32_t>(n);
    uploaded_ = &list;
}

void GlMeshPass::BindInstances(uint32_t first) {
    using namespace GlShaderSources;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t base = static_cast<size_t>(first) * sizeof(DrawInstance);
    auto attrib = [&](GLuint slot, size_t offset) {
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                              reinterpret_cast<const void*>(base + offset));
        glVertexAttribDivisor(slot, 1);
    };
    for (GLuint c = 0; c < 4; ++c)
        attrib(kModel0 + c, offsetof(DrawInstance, model) + c * sizeof(glm::vec4));
    attrib(kInstanceColor, offsetof(DrawInstance, color));
    attrib(kNormal0, offsetof(DrawInstance, normal0));
    attrib(kNormal0 + 1, offsetof(DrawInstance, normal1));
    attrib(kNormal0 + 2, offsetof(DrawInstance, normal2));
}

void GlMeshPass::SetViewUniforms(const LitView& v) {
    colour_ = v.perPixel || v.shadows ? &lit_ : v.fogPerPixel ? &litFogPixel_ : &litVertex_;
    if (!colour_->Ready()) {
        colour_ = nullptr;  // logged when it failed to build; the view draws no meshes
        return;
    }
    const float span = v.fogEnd - v.fogStart;
    for (GlShader* p : {&colour_->textured, &colour_->plain}) {
        p->Use();
        p->Set("uViewProj", v.viewProj);
        p->Set("uCameraPosition", v.eye);
        p->Set("uSunDirection", v.sunDirection);
        p->Set("uSunColor", v.sunColor);
        p->Set("uAmbient", RenderSettings::ambientLight);
        p->Set("uFog",
               glm::vec3(v.fogStart, span > 1e-4f ? 1.0f / span : 1e4f, v.fog ? 1.0f : 0.0f));
        p->Set("uFogColor", RenderSettings::fogColor);
        if (colour_ != &lit_) continue;
        p->Set("uShadows", v.shadows ? 1 : 0);
        p->Set("uShadowMatrix", v.shadowMatrix);
    }
    using_ = &colour_->plain;
    if (colour_ != &lit_) return;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, v.shadows ? v.shadowTexture : 0);
    glActiveTexture(GL_TEXTURE0);
}

void GlMeshPass::UseFor(const Material& material) {
    GlShader* p = material.mainTexture() ? &colour_->textured : &colour_->plain;
    if (p == using_) return;
    p->Use();
    using_ = p;
}

void GlMeshPass::DrawBatches(const DrawList& list, const std::vector<DrawBatch>& batches,
                             GlMeshCache& meshes, GlTextures& textures, RenderStats& stats,
                             bool mergeSmall) {
    if (!colour_) return;
    if (uploaded_ != &list) Upload(list);
    if (mergeSmall) merged_.Build(batches, list.instances);
    for (size_t i = 0; i < batches.size(); ++i) {
        const DrawBatch& b = batches[i];
        const void* firstIndex = nullptr;
        const GlMesh* gm = mergeSmall ? merged_.Bind(i, firstIndex) : nullptr;
        const bool merged = gm != nullptr;
        if (!merged) gm = meshes.Bind(b.mesh);
        if (!gm) continue;
        BindInstances(merged ? identityInstance_ : b.firstInstance);
        const Material& m = *b.material;
        UseFor(m);
        using_->Set("uLit", m.unlit() ? 0 : 1);
        using_->Set("uEmission", glm::vec3(m.GetVector("_EmissionColor")));
        using_->Set("uWave", m.GetVector("_WaveAndDistance"));
        if (m.mainTexture()) glBindTexture(GL_TEXTURE_2D, textures.Of(m.mainTexture()));
        if (m.depthBias() != 0.0f) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(m.depthBias(), m.depthBias());
        }
        if (m.transparent())
            glBlendFunc(GL_SRC_ALPHA, m.additive() ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glDrawElementsInstanced(GL_TRIANGLES, gm->indexCount, GL_UNSIGNED_INT, firstIndex,
                                merged ? 1 : static_cast<GLsizei>(b.instanceCount));
        if (m.depthBias() != 0.0f) glDisable(GL_POLYGON_OFFSET_FILL);
        ++stats.drawCalls;
        stats.instances += static_cast<int>(b.instanceCount);
        stats.triangles += static_cast<long long>(b.mesh->indices.size() / 3) * b.instanceCount;
    }
    glBindVertexArray(0);
}

void GlMeshPass::DrawOpaque(const DrawList& list, const LitView& view, GlMeshCache& meshes,
                            GlTextures& textures, RenderStats& stats) {
    uploaded_ = nullptr;
    SetViewUniforms(view);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    DrawBatches(list, list.opaque, meshes, textures, stats, false);
}

void GlMeshPass::DrawTransparent(const DrawList& list, const LitView& view, GlMeshCache& meshes,
                                 GlTextures& textures, RenderStats& stats) {
    if (list.transparent.empty()) return;
    SetViewUniforms(view);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    // Marks, decals and sprites come in hundreds of tiny copies: merged, each batch is one pass.
    DrawBatches(list, list.transparent, meshes, textures, stats, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlMeshPass::DrawDepth(const DrawList& list, const glm::mat4& lightViewProj,
                           GlMeshCache& meshes, RenderStats& stats) {
    if (!depth_.Ready()) return;
    Upload(list);
    depth_.Use();
    depth_.Set("uViewProj", lightViewProj);
    for (const DrawBatch& b : list.opaque) {
        const GlMesh* gm = meshes.Bind(b.mesh);
        if (!gm) continue;
        BindInstances(b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, gm->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.instanceCount));
        ++stats.drawCalls;
        stats.shadowCasters += static_cast<int>(b.instanceCount);
        stats.triangles += static_cast<long long>(gm->indexCount / 3) * b.instanceCount;
    }
    glBindVertexArray(0);
    uploaded_ = nullptr;
}
