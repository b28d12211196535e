/*
 * Makes UI pictures, either from an image file or by computing a disc or ring in memory. Loaded
 * and computed textures alike have repeat turned off before a sprite wraps them.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/core/ContentFolder.h"
#include "engine/render/Texture.h"

namespace {
constexpr int kDiscSize = 128;

// Coverage of a disc (inner radius 0) or ring, anti-aliased over one pixel.
std::shared_ptr<Texture> Disc(float innerFraction, const char* name) {
    // Every byte starts at 255, so the loops write only alpha and the colour stays white.
    std::vector<uint8_t> rgba(static_cast<size_t>(kDiscSize) * kDiscSize * 4, 255);
    const float r = kDiscSize * 0.5f;
    const float inner = r * innerFraction;
    for (int y = 0; y < kDiscSize; ++y) {
        for (int x = 0; x < kDiscSize; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            // The edge ends inside the texture: with r = 64, alpha is 1 up to d = 62.5, 0.5 at 63
            // and 0 from 63.5.
            float a = std::clamp(r - 1.0f - d + 0.5f, 0.0f, 1.0f);
            if (inner > 0.0f) a = std::min(a, std::clamp(d - inner + 0.5f, 0.0f, 1.0f));
            rgba[(static_cast<size_t>(y) * kDiscSize + x) * 4 + 3] =
                static_cast<uint8_t>(std::lround(a * 255.0f));
        }
    }
    auto t = std::make_shared<Texture>(kDiscSize, kDiscSize, std::move(rgba), name);
    t->repeat = false;
    return t;
}
}  // namespace

Sprite::Sprite(std::shared_ptr<Texture> texture, glm::vec4 uv)
    : texture_(std::move(texture)), uv_(uv) {}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path) {
    std::filesystem::path p(path);
    p = ContentFolder::Resolve(p);
    auto texture = Texture::Load(p.string());
    if (!texture) return nullptr;
    texture->repeat = false;
    return std::make_shared<Sprite>(std::move(texture));
}

std::shared_ptr<Sprite> Sprite::Circle() {
    // Built on the first call and shared afterwards, whereas Ring computes a new texture on each
    // call.
    static const std::shared_ptr<Sprite> circle = std::make_shared<Sprite>(Disc(0.0f, "UI circle"));
    return circle;
}

std::shared_ptr<Sprite> Sprite::Ring(float thickness) {
    // A thickness of 1 gives inner radius 0, a full disc; 0.12 gives 64 * 0.88 = 56.32 pixels.
    const float t = std::clamp(thickness, 0.01f, 1.0f);
    return std::make_shared<Sprite>(Disc(1.0f - t, "UI ring"));
}

glm::vec2 Sprite::size() const {
    if (!texture_) return glm::vec2(0.0f);
    return glm::vec2(texture_->width(), texture_->height()) *
           glm::vec2(std::fabs(uv_.z - uv_.x), std::fabs(uv_.w - uv_.y));
}
