/*
 * Flattens a glTF node tree into a single Mesh. Load parses the file and starts Reader::Node at
 * each root; Node multiplies transforms down the tree and hands each primitive to Primitive, which
 * appends world-space vertices and re-based indices to the shared output. Positions, normals, uvs
 * and colours grow in step, so one base index serves them all. Unusable primitives are counted and
 * left out, and Load fails only if the file cannot be parsed or no triangle remains.
 */
#include "engine/render/GltfLoader.h"

#include <tiny_gltf.h>

#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <set>

#include "engine/core/Log.h"

namespace {
// Element i of a float accessor with n components; false if the accessor is not plain floats.
bool ReadFloats(const tinygltf::Model& m, int accessor, size_t i, int n, float* out) {
    if (accessor < 0 || accessor >= static_cast<int>(m.accessors.size())) return false;
    const tinygltf::Accessor& a = m.accessors[accessor];
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || i >= a.count) return false;
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size())) return false;
    const tinygltf::BufferView& v = m.bufferViews[a.bufferView];
    if (v.buffer < 0 || v.buffer >= static_cast<int>(m.buffers.size())) return false;
    // A byteStride of 0 means tightly packed: 12 bytes for 3 floats. Interleaved data gives its
    // own stride, so element 2 at stride 32 starts 64 bytes past the two offsets.
    const size_t stride = v.byteStride ? v.byteStride : sizeof(float) * n;
    const size_t at = v.byteOffset + a.byteOffset + i * stride;
    const std::vector<unsigned char>& data = m.buffers[v.buffer].data;
    // Offsets and counts come from the file, so the end of the element is checked against the real
    // buffer size before copying.
    if (at + sizeof(float) * n > data.size()) return false;
    std::memcpy(out, data.data() + at, sizeof(float) * n);
    return true;
}

// The caller must have checked that `accessor` is in range and i is below its count; only the
// view, buffer and byte range are checked here.
bool ReadIndex(const tinygltf::Model& m, int accessor, size_t i, uint32_t& out) {
    const tinygltf::Accessor& a = m.accessors[accessor];
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size())) return false;
    const tinygltf::BufferView& v = m.bufferViews[a.bufferView];
    if (v.buffer < 0 || v.buffer >= static_cast<int>(m.buffers.size())) return false;
    const int size = tinygltf::GetComponentSizeInBytes(a.componentType);
    if (size != 1 && size != 2 && size != 4) return false;
    const size_t stride = v.byteStride ? v.byteStride : static_cast<size_t>(size);
    const size_t at = v.byteOffset + a.byteOffset + i * stride;
    const std::vector<unsigned char>& data = m.buffers[v.buffer].data;
    if (at + size > data.size()) return false;
    // Cleared first because 1- and 2-byte indices fill only the low bytes.
    out = 0;
    std::memcpy(&out, data.data() + at, static_cast<size_t>(size));  // little-endian
    return true;
}

glm::mat4 NodeMatrix(const tinygltf::Node& n) {
    // An explicit matrix replaces the separate parts. glTF and glm both store columns first, so
    // the 16 values copy straight across.
    if (n.matrix.size() == 16) {
        glm::mat4 m;
        for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(n.matrix[i]);
        return m;
    }
    // Builds translation * rotation * scale, so a point is scaled first and moved last. Absent
    // parts count as identity.
    glm::mat4 m(1.0f);
    if (n.translation.size() == 3)
        m = glm::translate(m, glm::vec3(n.translation[0], n.translation[1], n.translation[2]));
    // glTF stores x, y, z, w, but the glm constructor takes w first, hence index 3 before 0.
    if (n.rotation.size() == 4)
        m *= glm::mat4_cast(
            glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                      static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
    if (n.scale.size() == 3) m = glm::scale(m, glm::vec3(n.scale[0], n.scale[1], n.scale[2]));
    return m;
}

struct Reader {
    const tinygltf::Model& model;
    Mesh& out;
    const std::string& path;
    // Counted per placement: a bad primitive in a mesh used by two nodes adds 2.
    int skipped = 0;

    void Primitive(const tinygltf::Primitive& p, const glm::mat4& world) {
        auto pos = p.attributes.find("POSITION");
        // A negative mode means the file gave none, and glTF's default is triangles.
        const bool triangles = p.mode == TINYGLTF_MODE_TRIANGLES || p.mode < 0;
        if (!triangles || pos == p.attributes.end()) {
            ++skipped;
            return;
        }
        auto nrm = p.attributes.find("NORMAL");
        auto tex = p.attributes.find("TEXCOORD_0");
        // The tint is written into every vertex colour, so primitives of different materials can
        // share one mesh.
        glm::vec4 tint(1.0f);
        if (p.material >= 0 && p.material < static_cast<int>(model.materials.size())) {
            const auto& f = model.materials[p.material].pbrMetallicRoughness.baseColorFactor;
            if (f.size() == 4) tint = glm::vec4(f[0], f[1], f[2], f[3]);
        }
        // The inverse transpose keeps normals perpendicular to surfaces under non-uniform scale.
        const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(world)));
        // Indices in the file count from the primitive's own first vertex; `base` shifts them past
        // the vertices already in the mesh.
        const uint32_t base = static_cast<uint32_t>(out.vertices.size());
        const size_t count = model.accessors[pos->second].count;
        for (size_t i = 0; i < count; ++i) {
            glm::vec3 v(0.0f), n(0.0f, 1.0f, 0.0f);
            glm::vec2 t(0.0f);
            if (!ReadFloats(model, pos->second, i, 3, &v.x)) {
                ++skipped;
                // Removes this primitive's partial vertices from all four arrays so their lengths
                // stay equal. Its indices are not added until later, so none need undoing.
                out.vertices.resize(base);
                out.normals.resize(base);
                out.uv.resize(base);
                out.colors.resize(base);
                return;
            }
            // A failed read leaves the default in place: +Y for the normal, (0, 0) for the uv.
            if (nrm != p.attributes.end()) ReadFloats(model, nrm->second, i, 3, &n.x);
            if (tex != p.attributes.end()) ReadFloats(model, tex->second, i, 2, &t.x);
            v = glm::vec3(world * glm::vec4(v, 1.0f));
            n = glm::normalize(nm * n);
            // The X mirror comes after the node transforms, which are still in glTF's right-handed
            // axes.
            out.vertices.push_back({-v.x, v.y, v.z});
            out.normals.push_back({-n.x, n.y, n.z});
            out.uv.push_back(t);
            out.colors.push_back(tint);
        }
        std::vector<uint32_t> idx;
        if (p.indices >= 0 && p.indices < static_cast<int>(model.accessors.size())) {
            const size_t n = model.accessors[p.indices].count;
            idx.resize(n);
            // An unreadable index becomes UINT32_MAX, which fails the range test below and drops
            // just its triangle.
            for (size_t i = 0; i < n; ++i)
                if (!ReadIndex(model, p.indices, i, idx[i])) idx[i] = UINT32_MAX;
        } else {
            // Without an index accessor, the vertices are taken in order, three per triangle.
            for (uint32_t i = 0; i < count; ++i) idx.push_back(i);
        }
        // Mirroring X turns front faces around: swap two corners of each triangle.
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            if (idx[t] >= count || idx[t + 1] >= count || idx[t + 2] >= count) continue;
            // With base 10, corners 0, 1, 2 are stored as 10, 12, 11.
            out.indices.insert(out.indices.end(),
                               {base + idx[t], base + idx[t + 2], base + idx[t + 1]});
        }
    }

    // The depth limit ends the recursion even if the file's nodes form a cycle.
    void Node(int index, const glm::mat4& parent, int depth) {
        if (index < 0 || index >= static_cast<int>(model.nodes.size()) || depth > 64) return;
        const tinygltf::Node& n = model.nodes[index];
        const glm::mat4 world = parent * NodeMatrix(n);
        if (n.mesh >= 0 && n.mesh < static_cast<int>(model.meshes.size()))
            for (const auto& p : model.meshes[n.mesh].primitives) Primitive(p, world);
        for (int child : n.children) Node(child, world, depth + 1);
    }
};
}  // namespace

std::shared_ptr<Mesh> GltfLoader::Load(const std::string& path) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string err, warn;
    // The extension alone picks the parser, and the match is case-sensitive.
    const bool binary = path.size() > 4 && path.compare(path.size() - 4, 4, ".glb") == 0;
    const bool ok = binary ? loader.LoadBinaryFromFile(&model, &err, &warn, path)
                           : loader.LoadASCIIFromFile(&model, &err, &warn, path);
    if (!ok) {
        Log::Error("model {}: cannot be read ({})", path, err.empty() ? "unknown error" : err);
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>(path);
    Reader reader{model, *mesh, path};
    // A file with scenes but no default uses scene 0.
    const int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (scene < static_cast<int>(model.scenes.size())) {
        for (int n : model.scenes[scene].nodes) reader.Node(n, glm::mat4(1.0f), 0);
    } else {
        // No scene: every node that is nobody's child is a root.
        std::set<int> children;
        for (const auto& n : model.nodes) children.insert(n.children.begin(), n.children.end());
        for (int n = 0; n < static_cast<int>(model.nodes.size()); ++n)
            if (!children.count(n)) reader.Node(n, glm::mat4(1.0f), 0);
    }
    if (reader.skipped)
        Log::Error("model {}: {} primitives are not float triangles and were left out", path,
                   reader.skipped);
    // Also reached when each primitive was skipped or each triangle had a bad index.
    if (mesh->indices.empty()) {
        Log::Error("model {}: has no triangles", path);
        return nullptr;
    }
    // Run once, after all nodes, since it validates the arrays and computes bounds over the whole
    // model.
    mesh->Apply();
    return mesh;
}
