#pragma once
// The renderer of headless runs: textures get ids, UI batches are accepted and dropped each
// frame, nothing is drawn and nothing can be read back.
#include <unordered_map>

#include "engine/render/Renderer.h"

class NullRenderer : public Renderer {
  public:
    bool isNull() const override { return true; }
    TextureId CreateTexture(int w, int h, const uint8_t* rgba) override;
    void UpdateTexture(TextureId id, int w, int h, const uint8_t* rgba) override;
    void DestroyTexture(TextureId id) override;
    void RenderFrame(Scene& scene) override;
    bool ReadPixels(RgbaImage&) override { return false; }

    bool HasTexture(TextureId id) const { return sizes_.count(id) != 0; }

  private:
    struct Size {
        int w, h;
    };
    std::unordered_map<TextureId, Size> sizes_;
    TextureId next_ = 1;
};
