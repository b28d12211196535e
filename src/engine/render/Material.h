#pragma once
// How a surface looks: a colour ("_Color"), an optional texture, named float and vector
// parameters, and how it blends. Parameters the built-in shader understands:
//   "_Color"            vec4  tint and opacity (per object; fading marks change its alpha)
//   "_EmissionColor"    vec4  light the surface gives off itself (rgb), added after lighting
//   "_WaveAndDistance"  vec4  sway of foliage: x, y wave phases (radians), z sway strength
//                             (metres at 1 m above the model's origin), w wave speed (the
//                             game's animation scripts advance x and y by it)
// Any other name is kept and readable, so game scripts can store their own values.
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

class Material {
  public:
    explicit Material(std::string name = "Material", glm::vec4 color = glm::vec4(1.0f));

    std::shared_ptr<Material> Clone() const;

    const std::string& name() const { return name_; }

    glm::vec4 color() const { return color_; }  // "_Color", read for every object drawn
    void SetColor(const glm::vec4& c) { SetColor("_Color", c); }
    void SetColor(std::string_view property, const glm::vec4& c) { SetVector(property, c); }
    glm::vec4 GetColor(std::string_view property) const { return GetVector(property); }
    void SetVector(std::string_view property, const glm::vec4& v);
    glm::vec4 GetVector(std::string_view property) const;  // zero when absent
    void SetFloat(std::string_view property, float v);
    float GetFloat(std::string_view property) const;  // zero when absent
    bool HasProperty(std::string_view property) const;

    const std::shared_ptr<Texture>& mainTexture() const { return mainTexture_; }
    void SetMainTexture(std::shared_ptr<Texture> t);

    // Drawn after opaque geometry, sorted back to front, blended by alpha; no depth writes.
    bool transparent() const { return transparent_; }
    void SetTransparent(bool t);
    bool additive() const { return additive_; }  // transparent with additive blending (flashes)
    void SetAdditive(bool a);
    bool unlit() const { return unlit_; }  // colour × texture, no sun or ambient
    void SetUnlit(bool u);
    // Pulls the surface toward the camera in depth units (decals on walls); 0 for none.
    float depthBias() const { return depthBias_; }
    void SetDepthBias(float b);

    // Equal for materials that draw identically apart from "_Color", which travels per
    // instance: objects sharing a key and a mesh are drawn in one instanced call.
    uint64_t batchKey() const;

  private:
    void Changed() { keyValid_ = false; }

    std::string name_;
    std::map<std::string, glm::vec4, std::less<>> vectors_;
    std::map<std::string, float, std::less<>> floats_;
    glm::vec4 color_;  // "_Color" as in vectors_, without the lookup
    std::shared_ptr<Texture> mainTexture_;
    bool transparent_ = false;
    bool additive_ = false;
    bool unlit_ = false;
    float depthBias_ = 0.0f;
    mutable uint64_t key_ = 0;
    mutable bool keyValid_ = false;
};
