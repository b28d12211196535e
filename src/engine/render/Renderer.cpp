/*
 * Hands out the current renderer, or a shared null one when none is set, and gathers the UI
 * batches of several submitters into one that TakeUi moves out and leaves empty.
 */
#include "engine/render/Renderer.h"

#include "engine/render/NullRenderer.h"

namespace {
Renderer* gCurrent = nullptr;
}

Renderer& Renderer::Get() {
    static NullRenderer fallback;
    return gCurrent ? *gCurrent : fallback;
}

void Renderer::SetCurrent(Renderer* renderer) {
    gCurrent = renderer;
}

void Renderer::SubmitUi(UiBatch batch) {
    if (ui_.vertices.empty()) {
        ui_ = std::move(batch);
        return;
    }
    // Incoming indices count from their own batch, so they shift: with 4 vertices and 6 indices
    // held, index 2 becomes 6 and firstIndex 0 becomes 6.
    const uint32_t vertexBase = static_cast<uint32_t>(ui_.vertices.size());
    const uint32_t indexBase = static_cast<uint32_t>(ui_.indices.size());
    ui_.vertices.insert(ui_.vertices.end(), batch.vertices.begin(), batch.vertices.end());
    for (uint32_t i : batch.indices) ui_.indices.push_back(i + vertexBase);
    for (UiDrawCmd cmd : batch.commands) {
        cmd.firstIndex += indexBase;
        ui_.commands.push_back(cmd);
    }
}

UiBatch Renderer::TakeUi() {
    UiBatch out = std::move(ui_);
    ui_ = {};
    return out;
}
