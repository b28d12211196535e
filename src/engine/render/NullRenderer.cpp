/*
 * Keeps only the ids and sizes of textures, so code that creates, updates and destroys them runs
 * the same with nothing drawn.
 */
#include "engine/render/NullRenderer.h"

#include "engine/core/Log.h"

TextureId NullRenderer::CreateTexture(int w, int h, const uint8_t* rgba) {
    if (w <= 0 || h <= 0 || !rgba) {
        Log::Error("CreateTexture: {}x{} image with {} pixels is not valid; using white", w, h,
                   rgba ? "some" : "no");
        // 0 is never handed out as a new id, because next_ starts at 1.
        return 0;
    }
    sizes_[next_] = {w, h};
    return next_++;
}

void NullRenderer::UpdateTexture(TextureId id, int w, int h, const uint8_t* rgba) {
    auto it = sizes_.find(id);
    if (it == sizes_.end() || w <= 0 || h <= 0 || !rgba) {
        Log::Error("UpdateTexture: texture {} ({}x{}) cannot be updated", id, w, h);
        return;
    }
    it->second = {w, h};
}

void NullRenderer::DestroyTexture(TextureId id) {
    sizes_.erase(id);
}

void NullRenderer::RenderFrame(Scene&) {
    // Taken and dropped, so batches do not pile up over frames.
    TakeUi();
    stats_ = {};
}
