/*
 * Stores surface parameters by name and condenses those that affect drawing into a cached batch
 * key. Setters write the value and then invalidate the key through Changed(); batchKey() rebuilds
 * it on the next request. "_Color" is the exception: it is mirrored in color_ and left out of the
 * key, so recolouring does not split a batch.
 */
#include "engine/render/Material.h"

#include <cstring>

namespace {
// FNV-1a over raw bytes: the key only has to tell draw states apart within one frame.
void Mix(uint64_t& h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
}
}  // namespace

Material::Material(std::string name, glm::vec4 color) : name_(std::move(name)), color_(color) {
    vectors_["_Color"] = color;
}

// The copy shares the texture and keeps the cached key, which stays right because the name is not
// part of it.
std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(*this);
    copy->name_ = name_ + " (Instance)";
    return copy;
}

void Material::SetVector(std::string_view property, const glm::vec4& v) {
    // The maps compare with std::less<>, so a string_view is looked up without building a string;
    // one is built only for a new name.
    auto it = vectors_.find(property);
    if (it == vectors_.end()) {
        vectors_.emplace(std::string(property), v);
    } else {
        it->second = v;
    }
    // color_ has to follow vectors_ here, or color() and GetColor("_Color") would disagree.
    if (property == "_Color") {
        color_ = v;
    } else {
        Changed();
    }
}

glm::vec4 Material::GetVector(std::string_view property) const {
    auto it = vectors_.find(property);
    return it == vectors_.end() ? glm::vec4(0.0f) : it->second;
}

void Material::SetFloat(std::string_view property, float v) {
    auto it = floats_.find(property);
    if (it == floats_.end()) {
        floats_.emplace(std::string(property), v);
    } else {
        it->second = v;
    }
    Changed();
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

bool Material::HasProperty(std::string_view property) const {
    return vectors_.find(property) != vectors_.end() || floats_.find(property) != floats_.end();
}

void Material::SetMainTexture(std::shared_ptr<Texture> t) {
    mainTexture_ = std::move(t);
    Changed();
}
void Material::SetTransparent(bool t) {
    transparent_ = t;
    Changed();
}
void Material::SetAdditive(bool a) {
    additive_ = a;
    // Additive implies transparent, but turning additive off leaves transparent set.
    if (a) transparent_ = true;
    Changed();
}
void Material::SetUnlit(bool u) {
    unlit_ = u;
    Changed();
}
void Material::SetDepthBias(float b) {
    depthBias_ = b;
    Changed();
}

uint64_t Material::batchKey() const {
    if (keyValid_) return key_;
    uint64_t h = 14695981039346656037ull;
    const uint64_t tex = mainTexture_ ? mainTexture_->id() : 0;
    Mix(h, &tex, sizeof tex);
    // One bit per switch: transparent and unlit without additive gives 1 + 4 = 5.
    const unsigned flags = (transparent_ ? 1u : 0u) | (additive_ ? 2u : 0u) | (unlit_ ? 4u : 0u);
    Mix(h, &flags, sizeof flags);
    Mix(h, &depthBias_, sizeof depthBias_);
    // Only the parameters the shader reads decide how the draw looks.
    for (const char* p : {"_EmissionColor", "_WaveAndDistance"}) {
        const glm::vec4 v = GetVector(p);
        Mix(h, &v, sizeof v);
    }
    key_ = h;
    keyValid_ = true;
    return key_;
}
