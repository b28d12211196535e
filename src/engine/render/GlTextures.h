#pragma once
// GL textures by TextureId: the UI's own (created through the Renderer) and copies of material
// textures, uploaded on first use and again when the Texture's version changes. Id 0 is white.
#include <GLES3/gl3.h>

#include <memory>
#include <unordered_map>

#include "engine/render/Texture.h"
#include "engine/render/TextureId.h"

class GlTextures {
  public:
    GlTextures();
    ~GlTextures();
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;

    enum class Filter { Nearest, Linear, Mipmapped };  // UI: Linear; materials: Mipmapped

    TextureId Create(int w, int h, const uint8_t* rgba, Filter filter, bool repeat);
    bool Update(TextureId id, int w, int h, const uint8_t* rgba);
    void Destroy(TextureId id);
    GLuint Handle(TextureId id) const;  // the white texture for unknown ids

    // The GL texture of a material texture (white for null).
    GLuint Of(const std::shared_ptr<Texture>& t);
    // Drops copies of textures nobody holds any more.
    void Purge();

  private:
    struct Entry {
        GLuint handle;
        Filter filter;
    };
    struct Copy {
        TextureId id;
        uint64_t version;
        std::weak_ptr<Texture> source;
    };
    void Upload(GLuint handle, int w, int h, const uint8_t* rgba, Filter filter);

    std::unordered_map<TextureId, Entry> entries_;
    std::unordered_map<uint64_t, Copy> copies_;  // by Texture::id()
    GLuint white_ = 0;
    TextureId next_ = 1;
};
