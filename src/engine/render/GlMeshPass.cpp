/*
 * Turns a DrawList into GL calls in three passes: depth, opaque and transparent. Upload puts the
 * list's instances in one buffer, and each instanced draw points its attributes at the batch's
 * first one. SetViewUniforms picks the programs for the view and has to run before Apply, which
 * relies on colour_ and using_; when the programs don't build, colour_ is null and the colour
 * passes draw nothing. The transparent pass reuses the instances the opaque pass uploaded from the
 * same list, so the list must not change between the two. Init has to run before them all.
 */
#include "engine/render/GlMeshPass.h"

#include <cstddef>
#include <string>

#include "engine/render/GlShaderSources.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"

GlMeshPass::~GlMeshPass() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

void GlMeshPass::ColourPrograms::Define(const char* name, const char* vertexSource,
                                        const char* fragmentSource, bool withShadowMap) {
    using GlShaderSources::Untextured;
    using GlShaderSources::WorldSpace;
    textured.Define(name, vertexSource, fragmentSource);
    plain.Define((std::string(name) + ", no picture").c_str(), vertexSource,
                 Untextured(fragmentSource));
    decalTextured.Define((std::string(name) + ", world space").c_str(), WorldSpace(vertexSource),
                         fragmentSource);
    decalPlain.Define((std::string(name) + ", world space, no picture").c_str(),
                      WorldSpace(vertexSource), Untextured(fragmentSource));
    shadowMap = withShadowMap;
}

bool GlMeshPass::ColourPrograms::PairReady(GlShader& withPicture, GlShader& without, bool shadowMap,
                                           bool& samplersSet) {
    if (!withPicture.Ready() || !without.Ready()) return false;
    if (samplersSet) return true;
    // A program keeps its sampler units, so they are set once. They start out at unit 0, and
    // without this the shadow map would be read from the picture's unit. The program without a
    // picture needs a setting only for the shadow map.
    samplersSet = true;
    withPicture.Use();
    withPicture.Set("uTexture", 0);
    if (shadowMap) {
        withPicture.Set("uShadowMap", 1);
        without.Use();
        without.Set("uShadowMap", 1);
    }
    return true;
}

bool GlMeshPass::ColourPrograms::Ready() {
    return PairReady(textured, plain, shadowMap, samplersSet);
}

bool GlMeshPass::ColourPrograms::DecalsReady() {
    return PairReady(decalTextured, decalPlain, shadowMap, decalSamplersSet);
}

// Returns true regardless: a program that can't be built shows later, when Ready is asked.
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
        // Grows with room to spare, so a slowly growing list doesn't reallocate each time: 100
        // instances need 101 places and get 100 + 50 + 64 = 214. An empty list still gets 64,
        // enough for the identity.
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
    // The instanced draw call takes no first instance in GLES 3.0, so the start goes into the
    // attribute offsets instead. The bound vertex array stores them, so the mesh has to be bound
    // before this call.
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
    // Shadows force the per-pixel programs even when perPixel is false, as they alone sample the
    // shadow map; fogPerPixel counts only when both are false.
    colour_ = v.perPixel || v.shadows ? &lit_ : v.fogPerPixel ? &litFogPixel_ : &litVertex_;
    if (!colour_->Ready()) {
        colour_ = nullptr;  // logged when it failed to build; the view draws no meshes
        return;
    }
    const float span = v.fogEnd - v.fogStart;
    // Uniforms belong to a program, so each variant needs the view's values before Apply may
    // switch between them. using_ ends as the last program set here, which keeps UseFor's shortcut
    // true even after the depth pass used another program.
    for (GlShader* p :
         {&colour_->textured, &colour_->plain, &colour_->decalTextured, &colour_->decalPlain}) {
        if (!p->valid()) continue;  // the decals' pair before the first decal is drawn
        p->Use();
        using_ = p;
        p->Set("uViewProj", v.viewProj);
        p->Set("uCameraPosition", v.eye);
        p->Set("uSunDirection", v.sunDirection);
        p->Set("uSunColor", v.sunColor);
        p->Set("uAmbient", RenderSettings::ambientLight);
        // Start, inverse of the span, and on or off: fog from 20 to 120 gives (20, 0.01, 1). A
        // span of 1e-4 or less, negative ones included, gets 1e4 instead of a division by nearly
        // zero.
        p->Set("uFog",
               glm::vec3(v.fogStart, span > 1e-4f ? 1.0f / span : 1e4f, v.fog ? 1.0f : 0.0f));
        p->Set("uFogColor", RenderSettings::fogColor);
        if (colour_ != &lit_) continue;
        p->Set("uShadows", v.shadows ? 1 : 0);
        p->Set("uShadowMatrix", v.shadowMatrix);
    }
    if (colour_ != &lit_) return;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, v.shadows ? v.shadowTexture : 0);
    glActiveTexture(GL_TEXTURE0);
}

void GlMeshPass::UseFor(const Material& material) {
    GlShader* p = drawingDecals_
                      ? (material.mainTexture() ? &colour_->decalTextured : &colour_->decalPlain)
                      : (material.mainTexture() ? &colour_->textured : &colour_->plain);
    if (p == using_) return;
    p->Use();
    using_ = p;
}

// Sets the material's uniforms anew each time, since a program keeps the last material's values.
// The caller has to turn the depth bias off after its draw, or a following material with a bias of
// 0 would inherit it.
void GlMeshPass::Apply(const Material& m, const glm::vec4& wave, GlTextures& textures) {
    UseFor(m);
    using_->Set("uLit", m.unlit() ? 0 : 1);
    using_->Set("uEmission", glm::vec3(m.GetVector("_EmissionColor")));
    using_->Set("uWave", wave);
    if (m.mainTexture()) glBindTexture(GL_TEXTURE_2D, textures.Of(m.mainTexture()));
    if (m.depthBias() != 0.0f) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(m.depthBias(), m.depthBias());
    }
    if (m.transparent()) glBlendFunc(GL_SRC_ALPHA, m.additive() ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
}

// Every run draws from the layer's one merged mesh, already in world space.
void GlMeshPass::DrawDecals(const DrawList& list, GlTextures& textures, RenderStats& stats) {
    if (list.decals.empty() || !colour_ || !colour_->DecalsReady()) return;
    const GlMesh* gm = decals_.Bind(RenderRegistry::Get().decals);
    if (!gm) return;
    // Set only after the early returns above, so it can't stay true and send the instanced batches
    // to the world-space programs.
    drawingDecals_ = true;
    for (const DecalRun& run : list.decals) {
        const Material& m = *run.material;
        // A decal of an opaque material still blends by its alpha.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        Apply(m, glm::vec4(0.0f), textures);  // marks lie still on their surfaces
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(run.firstIndex * sizeof(uint32_t)));
        if (m.depthBias() != 0.0f) glDisable(GL_POLYGON_OFFSET_FILL);
        ++stats.drawCalls;
        stats.instances += static_cast<int>(run.marks);
        stats.triangles += run.indexCount / 3;
    }
    drawingDecals_ = false;
    glBindVertexArray(0);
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
        // The merged mesh is tried first. Null means the batch wasn't merged, and firstIndex then
        // stays null, which is offset 0 in the mesh's own index buffer.
        const GlMesh* gm = mergeSmall ? merged_.Bind(i, firstIndex) : nullptr;
        const bool merged = gm != nullptr;
        if (!merged) gm = meshes.Bind(b.mesh);
        if (!gm) continue;
        BindInstances(merged ? identityInstance_ : b.firstInstance);
        const Material& m = *b.material;
        Apply(m, m.GetVector("_WaveAndDistance"), textures);
        glDrawElementsInstanced(GL_TRIANGLES, gm->indexCount, GL_UNSIGNED_INT, firstIndex,
                                merged ? 1 : static_cast<GLsizei>(b.instanceCount));
        if (m.depthBias() != 0.0f) glDisable(GL_POLYGON_OFFSET_FILL);
        ++stats.drawCalls;
        stats.instances += static_cast<int>(b.instanceCount);
        // Counted from the mesh, not from gm, whose count covers all the copies once merged: 50
        // copies of a 6-index mesh are 100 triangles either way.
        stats.triangles += static_cast<long long>(b.mesh->indices.size() / 3) * b.instanceCount;
    }
    glBindVertexArray(0);
}

void GlMeshPass::DrawOpaque(const DrawList& list, const LitView& view, GlMeshCache& meshes,
                            GlTextures& textures, RenderStats& stats) {
    // Forgets the last upload: the same list object may hold new instances by now, and its address
    // alone would not show it.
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
    if (list.transparent.empty() && list.decals.empty()) return;
    SetViewUniforms(view);
    // The call above skips the decal programs while they aren't valid. DecalsReady builds them,
    // and only a second call gives them the view's uniforms; decalSamplersSet keeps later passes
    // from repeating it.
    if (colour_ && !list.decals.empty() && !colour_->decalSamplersSet && colour_->DecalsReady())
        SetViewUniforms(view);  // the decals' pair too, just built
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    DrawDecals(list, textures, stats);
    // Sprites and other small copies come in hundreds: merged, each batch is one pass.
    DrawBatches(list, list.transparent, meshes, textures, stats, true);
    // Depth writes have to come back on, since glClear leaves the depth buffer alone while they
    // are off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws the opaque batches only, so transparent ones and decals cast no shadow. It sets no depth
// test, culling or framebuffer of its own: whatever is current applies.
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
