#pragma once
// Builds one low-poly model from primitive parts (a crate from boxes, a barrel from a cylinder
// and two rings ...): each part is placed, turned, scaled and tinted, then all are merged into a
// single mesh with vertex colours, so the model costs one draw call.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

#include "engine/render/Mesh.h"

class ModelBuilder {
  public:
    explicit ModelBuilder(std::string name = "Model")
        : mesh_(std::make_shared<Mesh>(std::move(name))) {}

    ModelBuilder& Add(const Mesh& part, const glm::vec3& position,
                      const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                      const glm::vec3& scale = glm::vec3(1.0f),
                      const glm::vec4& color = glm::vec4(1.0f));
    size_t partCount() const { return parts_; }
    // The merged mesh; the builder starts empty again afterwards.
    std::shared_ptr<Mesh> Build();

  private:
    std::shared_ptr<Mesh> mesh_;
    size_t parts_ = 0;
};
