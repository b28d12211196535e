#pragma once
// GLSL ES 3.00 sources of the built-in programs. Kept simple on purpose: one sun, ambient,
// linear fog, one shadow tap with hardware comparison; they must run on phones and on a CPU
// rasteriser.
#include <string>

namespace GlShaderSources {
// Vertex attribute slots shared by the mesh programs.
enum Attribute {
    kPosition = 0,
    kNormal = 1,
    kUv = 2,
    kColor = 3,
    kModel0 = 4,  // 4..7: model matrix columns, per instance
    kInstanceColor = 8,
    kNormal0 = 9,  // 9..11: normal matrix columns, per instance
};
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// The same light and fog worked out per vertex (no shadows): the low and medium presets, where
// the pixel work of a software rasteriser or a small phone GPU is what a frame costs.
extern const char* const kLitVertexPerVertex;
extern const char* const kLitFragmentPerVertex;
// With kLitVertexPerVertex: the light per vertex, the fog per pixel (a fog that ends close by).
extern const char* const kLitFragmentFogPerPixel;
// A mesh fragment program for materials with no picture: the same source with the texture
// fetch left out (a white texel times the colour is the colour, but a CPU rasteriser pays for
// the fetch at every pixel).
std::string Untextured(const char* fragmentSource);
// A mesh vertex program for meshes already in world space (merged decals): the same source
// without the instance's matrices, so the rasteriser neither fetches nor multiplies them. An
// identity instance would give the same positions, normals and light to the last bit.
std::string WorldSpace(const char* vertexSource);
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;  // the dome of GlSkyPass: the gradient per vertex
extern const char* const kSkyFragment;
extern const char* const kScreenVertex;   // one triangle over the viewport
extern const char* const kColorFragment;  // full-screen colour with kScreenVertex: the fade
// Particles as quads already facing the camera (GlParticlePass lays them out on the CPU).
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
}  // namespace GlShaderSources
