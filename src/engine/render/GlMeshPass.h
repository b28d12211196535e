#pragma once
// Draws a DrawList's batches with a lit program (colour passes: per pixel, or per vertex where
// the preset asks) or the depth-only program (the shadow map), one instanced call per batch;
// transparent batches of many small copies are merged into one mesh first (GlMergedDraw).
// Decals are drawn from the decal layer's merged mesh, ahead of the transparent batches.
#include <GLES3/gl3.h>

#include <glm/glm.hpp>

#include "engine/render/DrawList.h"
#include "engine/render/GlDecalDraw.h"
#include "engine/render/GlMergedDraw.h"
#include "engine/render/GlMeshCache.h"
#include "engine/render/GlShader.h"
#include "engine/render/GlTextures.h"
#include "engine/render/RenderStats.h"

struct LitView {
    glm::mat4 viewProj{1.0f};
    glm::vec3 eye{0.0f};
    glm::vec3 sunDirection{0.0f, -1.0f, 0.0f};  // the way light travels
    glm::vec3 sunColor{0.0f};                   // 0 without a sun
    bool shadows = false;
    bool perPixel = true;          // light and fog per pixel (else per vertex, and no shadows)
    glm::mat4 shadowMatrix{1.0f};  // world → shadow map texture coordinates and depth
    GLuint shadowTexture = 0;
    bool fog = false;
    bool fogPerPixel = false;  // with per-vertex light: a fog too close to interpolate
    float fogStart = 0.0f;     // metres from the eye
    float fogEnd = 0.0f;       // metres: wholly fog colour from here
};

class GlMeshPass {
  public:
    GlMeshPass() = default;
    ~GlMeshPass();
    GlMeshPass(const GlMeshPass&) = delete;
    GlMeshPass& operator=(const GlMeshPass&) = delete;

    bool Init();
    void DrawOpaque(const DrawList& list, const LitView& view, GlMeshCache& meshes,
                    GlTextures& textures, RenderStats& stats);
    void DrawTransparent(const DrawList& list, const LitView& view, GlMeshCache& meshes,
                         GlTextures& textures, RenderStats& stats);
    void DrawDepth(const DrawList& list, const glm::mat4& lightViewProj, GlMeshCache& meshes,
                   RenderStats& stats);

  private:
    void Upload(const DrawList& list);
    void BindInstances(uint32_t firstInstance);
    void SetViewUniforms(const LitView& view);
    // The material's program, uniforms, picture, depth bias (left on) and blending.
    void Apply(const Material& material, const glm::vec4& wave, GlTextures& textures);
    void DrawDecals(const DrawList& list, GlTextures& textures, RenderStats& stats);
    void DrawBatches(const DrawList& list, const std::vector<DrawBatch>& batches,
                     GlMeshCache& meshes, GlTextures& textures, RenderStats& stats,
                     bool mergeSmall);

    // Each colour program twice: for materials with a picture, and without one (no texture
    // fetch at every pixel). A preset draws with one pair: each is built the first time a view
    // picks it.
    struct ColourPrograms {
        GlShader textured, plain;            // instanced
        GlShader decalTextured, decalPlain;  // world space: the decal layer's merged mesh
        bool shadowMap = false;  // the pair samples the sun's shadow map (texture unit 1)
        bool samplersSet = false, decalSamplersSet = false;
        void Define(const char* name, const char* vertexSource, const char* fragmentSource,
                    bool withShadowMap);
        bool Ready();        // the instanced pair
        bool DecalsReady();  // the world-space pair
        static bool PairReady(GlShader& withPicture, GlShader& without, bool shadowMap,
                              bool& samplersSet);
    };
    void UseFor(const Material& material);

    ColourPrograms lit_;                // light and fog per pixel, with the sun's shadow
    ColourPrograms litVertex_;          // light and fog per vertex, no shadow
    ColourPrograms litFogPixel_;        // light per vertex, fog per pixel, no shadow
    ColourPrograms* colour_ = nullptr;  // the pair the current view draws with (null: none builds)
    GlShader* using_ = nullptr;         // the one of the pair in use
    bool drawingDecals_ = false;        // UseFor picks the world-space pair
    GlShader depth_;
    GLuint instanceBuffer_ = 0;
    size_t capacity_ = 0;                 // instances the buffer holds
    const DrawList* uploaded_ = nullptr;  // the list whose instances are in the buffer
    uint32_t identityInstance_ = 0;       // after the list's instances in the buffer
    GlMergedDraw merged_;                 // the transparent pass's small meshes
    GlDecalDraw decals_;                  // the decal layer's merged mesh
};
