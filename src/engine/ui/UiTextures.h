#pragma once
// The UI's textures in the renderer: images used by sprites are uploaded on first draw and
// again when their pixels change; the renderer's copy goes when the last sprite using it does.
// A change of renderer (a new window, tests) drops every id, which belonged to the old one: the
// UI module forgets them whenever it starts or shuts down, since a renderer comes and goes with
// the render module.
#include <cstdint>
#include <memory>

#include "engine/render/TextureId.h"

class Texture;

class UiTextures {
  public:
    static TextureId For(const std::shared_ptr<Texture>& texture);
    // Creates (existing == 0) or replaces a texture the caller owns; returns its id.
    static TextureId Upload(TextureId existing, int w, int h, const uint8_t* rgba);
    static void Release(TextureId id);
    // Frees the renderer copies of images nobody uses any more; once a frame.
    static void Sweep();
    // Drops every id without freeing it (its renderer is gone or going).
    static void ForgetAll();
    // Changes whenever ids made earlier stop being valid.
    static uint64_t generation();
};
