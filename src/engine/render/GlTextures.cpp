/*
 * Owns the GL textures and hands them out by id, or by Texture object through Of. Of keeps one GL
 * copy for each Texture id, uploads again when the version changes and holds the source weakly, so
 * Purge can free copies whose source is gone. Copies are made by Create like the rest, so entries_
 * holds every handle but the white one, which stands in for anything missing.
 */
#include "engine/render/GlTextures.h"

GlTextures::GlTextures() {
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    Upload(white_, 1, 1, white, Filter::Nearest);
}

GlTextures::~GlTextures() {
    for (auto& [id, e] : entries_) glDeleteTextures(1, &e.handle);
    glDeleteTextures(1, &white_);
}

void GlTextures::Upload(GLuint handle, int w, int h, const uint8_t* rgba, Filter filter) {
    glBindTexture(GL_TEXTURE_2D, handle);
    // Rows are read without padding whatever was set before: a row of 3 pixels is 12 bytes, which
    // an alignment of 8 would read as 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // UI images are drawn near 1:1 and font atlases change often: no mipmaps for them.
    if (filter == Filter::Mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
    const GLint min = filter == Filter::Mipmapped ? GL_LINEAR_MIPMAP_LINEAR
                      : filter == Filter::Linear  ? GL_LINEAR
                                                  : GL_NEAREST;
    // A texture without mipmaps needs a minifying filter that uses none, or GL treats it as
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                    filter == Filter::Nearest ? GL_NEAREST : GL_LINEAR);
}

TextureId GlTextures::Create(int w, int h, const uint8_t* rgba, Filter filter, bool repeat) {
    // Refused before a GL handle is made, so there is nothing to free.
    if (w <= 0 || h <= 0 || !rgba) return 0;
    GLuint handle = 0;
    glGenTextures(1, &handle);
    Upload(handle, w, h, rgba, filter);
    // Relies on Upload leaving the new texture bound.
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    entries_[next_] = {handle, filter};
    return next_++;
}

bool GlTextures::Update(TextureId id, int w, int h, const uint8_t* rgba) {
    auto it = entries_.find(id);
    if (it == entries_.end() || w <= 0 || h <= 0 || !rgba) return false;
    // The same handle gets new storage, so the size may change while the id, filter and wrapping
    // stay.
    Upload(it->second.handle, w, h, rgba, it->second.filter);
    return true;
}

void GlTextures::Destroy(TextureId id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    glDeleteTextures(1, &it->second.handle);
    entries_.erase(it);
}

GLuint GlTextures::Handle(TextureId id) const {
    auto it = entries_.find(id);
    return it == entries_.end() ? white_ : it->second.handle;
}

GLuint GlTextures::Of(const std::shared_ptr<Texture>& t) {
    if (!t) return white_;
    auto it = copies_.find(t->id());
    if (it == copies_.end()) {
        // smooth and repeat are read only here, at the first upload; a later version replaces just
        // the size and pixels.
        const TextureId id = Create(t->width(), t->height(), t->pixels().data(),
                                    t->smooth ? Filter::Mipmapped : Filter::Nearest, t->repeat);
        it = copies_.emplace(t->id(), Copy{id, t->version(), t}).first;
    } else if (it->second.version != t->version()) {
        Update(it->second.id, t->width(), t->height(), t->pixels().data());
        it->second.version = t->version();
    }
    return Handle(it->second.id);
}

// Dropped sources keep their GL memory until this runs. Destroy comes before erase because the id
// is read from the entry, and erase returns the next one to visit.
void GlTextures::Purge() {
    for (auto it = copies_.begin(); it != copies_.end();) {
        if (it->second.source.expired()) {
            Destroy(it->second.id);
            it = copies_.erase(it);
        } else {
            ++it;
        }
    }
}
