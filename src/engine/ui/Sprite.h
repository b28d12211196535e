#pragma once
// A picture for UI images: a region of a texture. Sprites share textures (an icon sheet) and are
// shared between images through shared_ptr.
#include <glm/glm.hpp>
#include <memory>
#include <string>

class Texture;

class Sprite {
  public:
    // uv: u0, v0 (top-left), u1, v1 (bottom-right) as fractions of the texture.
    explicit Sprite(std::shared_ptr<Texture> texture, glm::vec4 uv = {0.0f, 0.0f, 1.0f, 1.0f});

    // A PNG or JPEG; a relative path is under the game's data folder. Null, with a log line
    // naming the file and the reason, when it cannot be read.
    static std::shared_ptr<Sprite> Load(const std::string& path);
    // A white disc with a soft edge, 128 pixels across: round buttons, stick bases and knobs.
    static std::shared_ptr<Sprite> Circle();
    // A white ring of the given width as a fraction of the radius.
    static std::shared_ptr<Sprite> Ring(float thickness = 0.12f);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    glm::vec4 uv() const { return uv_; }
    glm::vec2 size() const;  // pixels of the region

  private:
    std::shared_ptr<Texture> texture_;
    glm::vec4 uv_;
};
