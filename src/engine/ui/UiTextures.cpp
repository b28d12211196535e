/*
 * Maps each image's id to the texture the current renderer holds for it, in one process-wide
 * cache. For uploads an image the first time and again when its version differs, while Sweep
 * destroys the copies of images that have died. The cache holds images weakly, so it does not
 * prolong their life. Callers that keep ids from Upload must watch generation() to learn that
 * those ids have expired.
 */
#include "engine/ui/UiTextures.h"

#include <unordered_map>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace {
struct Entry {
    std::weak_ptr<Texture> texture;
    TextureId id = 0;
    uint64_t version = 0;
};

struct Cache {
    Renderer* owner = nullptr;
    uint64_t generation = 1;
    std::unordered_map<uint64_t, Entry> entries;
};

Cache& C() {
    static Cache cache;
    return cache;
}

Renderer& Current() {
    Cache& c = C();
    Renderer& r = Renderer::Get();
    if (c.owner != &r) {
        c.entries.clear();
        c.owner = &r;
        ++c.generation;
    }
    return r;
}
}  // namespace

TextureId UiTextures::For(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return 0;
    Renderer& r = Current();
    Entry& e = C().entries[texture->id()];
    // A zero id marks a fresh entry, or one whose creation returned 0, which is then tried again.
    if (e.id == 0) {
        e.texture = texture;
        e.id = r.CreateTexture(texture->width(), texture->height(), texture->pixels().data());
        e.version = texture->version();
    } else if (e.version != texture->version()) {
        r.UpdateTexture(e.id, texture->width(), texture->height(), texture->pixels().data());
        e.version = texture->version();
    }
    return e.id;
}

TextureId UiTextures::Upload(TextureId existing, int w, int h, const uint8_t* rgba) {
    Renderer& r = Current();
    if (existing == 0) return r.CreateTexture(w, h, rgba);
    r.UpdateTexture(existing, w, h, rgba);
    return existing;
}

void UiTextures::Release(TextureId id) {
    // An id from an earlier renderer is ignored, since the same number may name another texture in
    // this one.
    if (id != 0 && C().owner == &Renderer::Get()) Renderer::Get().DestroyTexture(id);
}

void UiTextures::Sweep() {
    Renderer& r = Current();
    std::erase_if(C().entries, [&r](const auto& kv) {
        if (!kv.second.texture.expired()) return false;
        if (kv.second.id != 0) r.DestroyTexture(kv.second.id);
        return true;
    });
}

void UiTextures::ForgetAll() {
    Cache& c = C();
    c.entries.clear();
    // With no owner, the next Current() sees a renderer change even at the same address.
    c.owner = nullptr;
    ++c.generation;
}

uint64_t UiTextures::generation() {
    Current();  // notices a renderer that changed since the last call
    return C().generation;
}
