#pragma once
// The drawing back end: the GLES 3 renderer when a context exists, otherwise the null renderer
// that accepts every call and draws nothing (headless runs keep all components working).
//
// Each frame: the UI module submits its batch (LateFrame), then the render module calls
// RenderFrame for the active scene — cameras by depth, the fade, the UI — and presents.
#include <memory>

#include "engine/render/RenderStats.h"
#include "engine/render/RgbaImage.h"
#include "engine/render/TextureId.h"
#include "engine/render/UiBatch.h"

class Scene;

class Renderer {
  public:
    virtual ~Renderer() = default;

    // The renderer in use: the render module's, or a null renderer when there is none.
    static Renderer& Get();
    static void SetCurrent(Renderer* renderer);  // the render module registers and clears itself

    virtual bool isNull() const = 0;

    // Textures for the UI (font atlases, icons). rgba holds w × h × 4 bytes, rows top first.
    // Ids are never 0; a bad size gives 0 (white) and a log line.
    virtual TextureId CreateTexture(int w, int h, const uint8_t* rgba) = 0;
    // Replaces the whole image; the size may change.
    virtual void UpdateTexture(TextureId id, int w, int h, const uint8_t* rgba) = 0;
    virtual void DestroyTexture(TextureId id) = 0;

    // Appended to this frame's UI; several submitters may share a frame.
    void SubmitUi(UiBatch batch);
    const UiBatch& pendingUi() const { return ui_; }
    // Drops a batch no frame drew (no active scene this frame), so it never piles up.
    void DiscardUi() { ui_ = {}; }

    // Draws the frame into the back buffer without presenting it.
    virtual void RenderFrame(Scene& scene) = 0;
    // Reads the back buffer as RenderFrame left it. False when there is nothing to read.
    virtual bool ReadPixels(RgbaImage& out) = 0;

    const RenderStats& stats() const { return stats_; }
    bool overlayVisible = false;  // developer overlay (F3): frame time, draw calls, triangles

  protected:
    UiBatch TakeUi();
    UiBatch ui_;
    RenderStats stats_;
};
