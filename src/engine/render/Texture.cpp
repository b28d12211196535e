/*
 * Turns encoded files or raw bytes into RGBA textures with process-wide unique ids. Load reads the
 * whole file and passes it to Decode, which checks the header, decodes and builds the Texture.
 * Loading failures give null, while the constructor always leaves a usable image, replacing
 * mismatched pixels with white.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace {
// Atomic, so textures made on different threads still get distinct ids.
std::atomic<uint64_t> gNextTextureId{1};
}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba, std::string name)
    : name_(std::move(name)),
      width_(width),
      height_(height),
      pixels_(std::move(rgba)),
      id_(gNextTextureId++) {
    // Negative sides count as 0 here, as they would turn into huge values in size_t. A 4x2 image
    // needs 32 bytes.
    const size_t want = static_cast<size_t>(std::max(0, width_)) * std::max(0, height_) * 4;
    if (width_ <= 0 || height_ <= 0 || pixels_.size() != want) {
        Log::Error(
            "texture '{}': {}x{} with {} bytes of pixels is not an RGBA image; using 1x1 "
            "white",
            name_, width_, height_, pixels_.size());
        width_ = height_ = 1;
        pixels_.assign(4, 255);
    }
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("texture {}: cannot read the image (cannot open the file)", path);
        return nullptr;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // An empty file opens without error and is refused in Decode for having no data.
    return Decode(bytes.data(), bytes.size(), path);
}

std::shared_ptr<Texture> Texture::Decode(const uint8_t* bytes, size_t size, const std::string& name,
                                         int maxSide) {
    if (!bytes || size == 0 || size > static_cast<size_t>(INT32_MAX)) {
        Log::Error("texture {}: cannot read the image (no data)", name);
        return nullptr;
    }
    const int n = static_cast<int>(size);
    int w = 0, h = 0, channels = 0;
    // Check the header first: a hostile one may claim a size that no phone could hold.
    if (!stbi_info_from_memory(bytes, n, &w, &h, &channels)) {
        Log::Error("texture {}: cannot read the image ({})", name, stbi_failure_reason());
        return nullptr;
    }
    // A caller can only lower the limit: 512 stays 512, but 20000 becomes 8192.
    maxSide = std::min(maxSide, kMaxSide);
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
        Log::Error("texture {}: cannot read the image ({}x{} is larger than {} a side)", name, w, h,
                   maxSide);
        return nullptr;
    }
    // The final 4 makes stb_image expand any source to four channels, which the w * h * 4 copy
    // below relies on; channels still reports the source's own count.
    stbi_uc* data = stbi_load_from_memory(bytes, n, &w, &h, &channels, 4);
    if (!data) {
        Log::Error("texture {}: cannot read the image ({})", name, stbi_failure_reason());
        return nullptr;
    }
    std::vector<uint8_t> rgba(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return std::make_shared<Texture>(w, h, std::move(rgba), name);
}

std::shared_ptr<Texture> Texture::Solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return std::make_shared<Texture>(1, 1, std::vector<uint8_t>{r, g, b, a}, "Solid");
}
