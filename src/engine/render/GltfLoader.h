#pragma once
// Reads the triangles of a glTF 2.0 model (.gltf or .glb) into one Mesh: every mesh primitive
// of the default scene, placed by its node transforms, tinted by its material's base colour.
// glTF is right-handed; the model is mirrored in X onto the engine's left-handed axes.
#include <memory>
#include <string>

#include "engine/render/Mesh.h"

class GltfLoader {
  public:
    // Null (and a log line naming the file and the reason) when the model cannot be read.
    static std::shared_ptr<Mesh> Load(const std::string& path);
};
