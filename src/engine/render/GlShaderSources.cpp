/*
 * Holds the GLSL text of the built-in programs as zero-terminated strings that live as long as the
 * process. The lit programs are put together at compile time by Join, from a shared head and a
 * tail with its own main(). Untextured and WorldSpace make variants at run time by adding a
 * #define that the shared text tests with #ifdef. Inputs, outputs and uniforms are matched by name
 * between the stages, so a renamed one must change in both sources of a pair and in the code that
 * sets it.
 */
#include "engine/render/GlShaderSources.h"

#include <array>
#include <cstddef>

namespace GlShaderSources {
namespace {
// Two string literals as one, at compile time: programs that share a head keep one copy of it.
template <std::size_t A, std::size_t B>
constexpr std::array<char, A + B - 1> Join(const char (&a)[A], const char (&b)[B]) {
    // A and B each count their literal's closing zero, and one of the two is dropped. Joining "ab"
    // and "cd" has A = B = 3 and gives 5 chars: a and b at 0 and 1, then c, d and the zero from
    // index 2, over the place of the first zero.
    std::array<char, A + B - 1> out{};
    for (std::size_t i = 0; i + 1 < A; ++i) out[i] = a[i];
    for (std::size_t i = 0; i < B; ++i) out[A - 1 + i] = b[i];
    return out;
}
// The mesh programs' inputs: the mesh's own vertex, then per instance the model matrix, the
// colour and the normal matrix (slots as in GlShaderSources::Attribute). World() places the
// vertex, with the foliage sway; Tint() is the instance's colour. With WORLD_SPACE defined the
// mesh is already placed and coloured, and no instance attribute is read.
constexpr char kInstancedHead[] = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iNormal0;
layout(location = 10) in vec4 iNormal1;
layout(location = 11) in vec4 iNormal2;
uniform mat4 uViewProj;
uniform vec4 uWave;
#ifdef WORLD_SPACE
vec4 World() { return vec4(aPosition, 1.0); }
vec3 WorldNormal() { return aNormal; }
vec4 Tint() { return vec4(1.0); }  // in the vertex colour already
#else
vec4 Tint() { return iColor; }
vec4 World() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    // Foliage sway: stronger the higher the vertex sits above the model's origin.
    float h = max(aPosition.y, 0.0);
    world.xz += uWave.z * h * vec2(sin(uWave.x + world.z * 0.7), sin(uWave.y + world.x * 0.7));
    return world;
}
vec3 WorldNormal() { return mat3(iNormal0.xyz, iNormal1.xyz, iNormal2.xyz) * aNormal; }
#endif
)";

// The shadow position comes from the same swayed world position as gl_Position, so the lookup
// follows the vertex where it is drawn. It is passed undivided, and the fragment program divides
// by w.
constexpr auto kLitVertexText = Join(kInstancedHead, R"(uniform mat4 uShadowMatrix;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
out vec4 vShadow;
void main() {
    vec4 world = World();
    vNormal = WorldNormal();
    vUv = aUv;
    vColor = aColor * Tint();
    vWorld = world.xyz;
    vShadow = uShadowMatrix * world;
    gl_Position = uViewProj * world;
}
)");
}  // namespace

// Points into a constexpr array with static storage, so the pointer stays valid, and the zero kept
// by Join ends the string.
const char* const kLitVertex = kLitVertexText.data();

// uSunDirection points from the sun toward the scene and must have unit length, as only the normal
// is normalised here. Points outside the shadow map's 0..1 box count as lit. The 0.0015 taken off
// the depth keeps a surface from shadowing itself: one stored at 0.5 is compared as 0.4985 and
// passes. Fog comes last, over the emission too: uFog.x is where it starts, uFog.y one over its
// length and uFog.z the switch. With uFog = (10, 0.05, 1) a point 20 away is half fogged, and one
// 30 away fully.
const char* const kLitFragment = R"(#version 300 es
precision highp float;
precision lowp sampler2DShadow;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uEmission;
uniform vec3 uCameraPosition;
uniform vec3 uFog;
uniform vec3 uFogColor;
uniform int uLit;
uniform int uShadows;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
in vec4 vShadow;
out vec4 oColor;
void main() {
#ifdef UNTEXTURED
    vec4 albedo = vColor;
#else
    vec4 albedo = texture(uTexture, vUv) * vColor;
#endif
    vec3 c = albedo.rgb;
    if (uLit == 1) {
        float light = max(dot(normalize(vNormal), -uSunDirection), 0.0);
        if (uShadows == 1 && light > 0.0) {
            vec3 s = vShadow.xyz / vShadow.w;
            if (all(greaterThan(s, vec3(0.0))) && all(lessThan(s, vec3(1.0))))
                light *= texture(uShadowMap, vec3(s.xy, s.z - 0.0015));
        }
        c = albedo.rgb * (uAmbient + uSunColor * light);
    }
    c += uEmission;
    if (uFog.z > 0.5) {
        float f = clamp((distance(vWorld, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0);
        c = mix(c, uFogColor, f);
    }
    oColor = vec4(c, albedo.a);
}
)";

namespace {
// Serves two fragment programs: one reads vFog, the other reads vWorld and works the fog out
// itself. The output a fragment program does not declare is simply unused. An unlit mesh gets a
// light of 1, so the fragment side multiplies by vLight without testing uLit.
constexpr auto kLitVertexPerVertexText = Join(kInstancedHead, R"(uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFog;
uniform int uLit;
out vec2 vUv;
out vec4 vColor;
out vec3 vLight;
out float vFog;
out vec3 vWorld;  // for the fog per pixel
void main() {
    vec4 world = World();
    vWorld = world.xyz;
    vec3 n = normalize(WorldNormal());
    vLight = uLit == 1 ? uAmbient + uSunColor * max(dot(n, -uSunDirection), 0.0) : vec3(1.0);
    vFog = uFog.z > 0.5
               ? clamp((distance(world.xyz, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0)
               : 0.0;
    vUv = aUv;
    vColor = aColor * Tint();
    gl_Position = uViewProj * world;
}
)");
}  // namespace

const char* const kLitVertexPerVertex = kLitVertexPerVertexText.data();

namespace {
// Shared by both fragment programs of the per-vertex light. It ends after Albedo(), so each tail
// declares its own fog inputs and main().
constexpr char kPerVertexFragmentHead[] = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
uniform vec3 uEmission;
uniform vec3 uFogColor;
in vec2 vUv;
in vec4 vColor;
in vec3 vLight;
out vec4 oColor;
vec4 Albedo() {
#ifdef UNTEXTURED
    return vColor;
#else
    return texture(uTexture, vUv) * vColor;
#endif
}
)";

// The fog factor arrives ready made and interpolated, so this variant needs neither the camera
// position nor the fog range.
constexpr auto kLitFragmentPerVertexText = Join(kPerVertexFragmentHead, R"(in float vFog;
void main() {
    vec4 albedo = Albedo();
    oColor = vec4(mix(albedo.rgb * vLight + uEmission, uFogColor, vFog), albedo.a);
}
)");

// A close fog over surfaces much larger than it (a ground plane whose corners all lie past its
// end) cannot be interpolated from the corners: it is worked out at each pixel.
constexpr auto kLitFragmentFogPerPixelText =
    Join(kPerVertexFragmentHead, R"(uniform highp vec3 uCameraPosition;
uniform highp vec3 uFog;
in highp vec3 vWorld;
void main() {
    vec4 albedo = Albedo();
    float fog = uFog.z > 0.5
                    ? clamp((distance(vWorld, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0)
                    : 0.0;
    oColor = vec4(mix(albedo.rgb * vLight + uEmission, uFogColor, fog), albedo.a);
}
)");
}  // namespace

const char* const kLitFragmentPerVertex = kLitFragmentPerVertexText.data();
// This source marks uCameraPosition, uFog and vWorld highp over its mediump default. The vertex
// stage declares the two uniforms at its own default, highp, and a program links only if a shared
// uniform has the same precision in both stages.
const char* const kLitFragmentFogPerPixel = kLitFragmentFogPerPixelText.data();

namespace {
// Right after the #version line, which must come first.
std::string Defined(const char* source, const char* define) {
    // For a source starting with "#version 300 es" the newline is at index 15, so the define goes
    // in at 16 as a line of its own, ahead of every #ifdef that tests it.
    std::string out(source);
    const size_t line = out.find('\n');
    out.insert(line == std::string::npos ? out.size() : line + 1,
               std::string("#define ") + define + "\n");
    return out;
}
}  // namespace

// Has an effect only on sources that test UNTEXTURED: kLitFragment and the two per-vertex ones.
// vUv and uTexture stay declared, so the same vertex program still fits.
std::string Untextured(const char* fragmentSource) {
    return Defined(fragmentSource, "UNTEXTURED");
}

// Meant for the vertex sources built on kInstancedHead. World() then also leaves out the uWave
// sway, and kDepthVertex has no such switch and goes on reading the instance matrix.
std::string WorldSpace(const char* vertexSource) {
    return Defined(vertexSource, "WORLD_SPACE");
}

// The position and model matrix use the same slots as in the lit programs, so a mesh's vertex and
// instance layout fits both. The matrix is applied without the uWave sway.
const char* const kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
}
)";

// Writes no colour: the depth comes from the rasteriser, which is all a depth-only target needs.
const char* const kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// With a unit direction, y is the sine of the elevation. Above the horizon the mix goes by its
// root, so y = 0.25 is already halfway to uTop. Below, it reaches uGround at y = -0.25 and is held
// there by the min.
const char* const kSkyVertex = R"(#version 300 es
layout(location = 0) in vec3 aDirection;  // unit length
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec3 vColor;
void main() {
    float y = aDirection.y;
    vColor = y >= 0.0 ? mix(uHorizon, uTop, sqrt(y)) : mix(uHorizon, uGround, min(1.0, -y * 4.0));
    // On the far plane, whatever the dome's size and the camera's clip distances.
    gl_Position = (uViewProj * vec4(uEye + aDirection, 1.0)).xyww;
}
)";

const char* const kSkyFragment = R"(#version 300 es
precision mediump float;
in vec3 vColor;
out vec4 oColor;
void main() { oColor = vec4(vColor, 1.0); }
)";

// No matrix is applied: the buffer must hold clip coordinates, where -1..1 spans the viewport.
const char* const kScreenVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
void main() { gl_Position = vec4(aPosition, 0.0, 1.0); }
)";

// The alpha is passed on as it is, so the blend state set by the caller decides how much of the
// picture stays.
const char* const kColorFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 oColor;
void main() { oColor = uColor; }
)";

const char* const kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Without a texture each quad becomes a soft disc around the middle of its uv square: opaque up to
// 0.2 from the centre, half at 0.35 and gone from 0.5, so the corners at about 0.71 never show.
const char* const kParticleFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
uniform int uTextured;
in vec2 vUv;
in vec4 vColor;
out vec4 oColor;
void main() {
    vec4 t = uTextured == 1 ? texture(uTexture, vUv)
                            : vec4(1.0, 1.0, 1.0, 1.0 - smoothstep(0.2, 0.5, length(vUv - 0.5)));
    oColor = t * vColor;
}
)";

// Positions are in the units of uScreenSize with the origin at the top left, hence the flipped y.
// On an 800 by 600 screen (0, 0) lands on (-1, 1) and (200, 150) on (-0.5, 0.5). uScreenSize must
// not be zero.
const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    vec2 ndc = aPosition / uScreenSize * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

// The texture is always sampled, so a plain coloured shape needs a white one bound.
const char* const kUiFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 oColor;
void main() { oColor = texture(uTexture, vUv) * vColor; }
)";
}  // namespace GlShaderSources
