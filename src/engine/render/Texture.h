#pragma once
// An RGBA8 image for materials, kept on the CPU; the renderer uploads it on first use and again
// after each Apply(). Load reads PNG, JPEG, TGA or BMP through stb_image.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Texture {
  public:
    Texture(int width, int height, std::vector<uint8_t> rgba, std::string name = "Texture");

    static constexpr int kMaxSide = 8192;  // pixels; larger images are refused, not allocated

    // Null (and a log line naming the file and the reason) when the file cannot be read.
    static std::shared_ptr<Texture> Load(const std::string& path);
    // The same for an encoded image in memory (a downloaded icon); name is for the log. An image
    // wider or taller than maxSide pixels is refused on its header, before any pixel is decoded.
    static std::shared_ptr<Texture> Decode(const uint8_t* bytes, size_t size,
                                           const std::string& name, int maxSide = kMaxSide);
    // A one-colour texture, handy for tests and placeholders.
    static std::shared_ptr<Texture> Solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& mutablePixels() { return pixels_; }
    void Apply() { ++version_; }  // after editing mutablePixels()

    bool repeat = true;  // wrap mode; false clamps at the edges
    bool smooth = true;  // bilinear with mipmaps; false is nearest (pixel art, masks)

    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }

  private:
    std::string name_;
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    uint64_t id_;
    uint64_t version_ = 1;
};
