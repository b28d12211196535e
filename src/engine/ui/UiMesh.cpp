/*
 * Appends vertices and indices to the batch and keeps its draw commands in step. Quad and
 * Triangles shift their indices by the current vertex count, then call Extend, which grows the
 * last command or starts a new one. GetMark and Rollback bracket work that may have to be undone.
 */
#include "engine/ui/UiMesh.h"

void UiMesh::Extend(TextureId texture, uint32_t indexCount) {
    auto& cmds = batch_.commands;
    // Runs after the indices were appended, so the new range begins indexCount before the end. A
    // second quad makes 12 indices, giving first = 6, which joins a command covering 0 to 5.
    const uint32_t first = static_cast<uint32_t>(batch_.indices.size()) - indexCount;
    if (!cmds.empty() && cmds.back().texture == texture && cmds.back().clip == clip_ &&
        cmds.back().firstIndex + cmds.back().indexCount == first) {
        cmds.back().indexCount += indexCount;
        return;
    }
    cmds.push_back(UiDrawCmd{texture, first, indexCount, clip_});
}

void UiMesh::Quad(const glm::vec2 (&pos)[4], const glm::vec2 (&uv)[4], glm::vec4 color,
                  TextureId texture) {
    // Wholly transparent: blending it changes no pixel, and a hidden full-screen panel would
    // still cost the rasteriser every pixel it covers.
    if (!(color.a > 0.0f)) return;
    const uint32_t base = static_cast<uint32_t>(batch_.vertices.size());
    for (int i = 0; i < 4; ++i) batch_.vertices.push_back(UiVertex{pos[i], uv[i], color});
    // Two triangles sharing the diagonal from top-left to bottom-right.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) batch_.indices.push_back(base + i);
    Extend(texture, 6);
}

void UiMesh::Triangles(std::initializer_list<UiVertex> vertices,
                       std::initializer_list<uint32_t> indices, TextureId texture) {
    const uint32_t base = static_cast<uint32_t>(batch_.vertices.size());
    batch_.vertices.insert(batch_.vertices.end(), vertices.begin(), vertices.end());
    for (uint32_t i : indices) batch_.indices.push_back(base + i);
    Extend(texture, static_cast<uint32_t>(indices.size()));
}

void UiMesh::Triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c, TextureId texture) {
    Triangles({a, b, c}, {0, 1, 2}, texture);
}

UiMesh::Mark UiMesh::GetMark() const {
    return {batch_.vertices.size(), batch_.indices.size(), batch_.commands.size(),
            batch_.commands.empty() ? 0u : batch_.commands.back().indexCount};
}

void UiMesh::Rollback(const Mark& m) {
    batch_.vertices.resize(m.vertices);
    batch_.indices.resize(m.indices);
    batch_.commands.resize(m.commands);
    // Merging may have grown this command without adding one, so cutting the list isn't enough and
    // its old count is put back.
    if (!batch_.commands.empty()) batch_.commands.back().indexCount = m.lastCount;
}
