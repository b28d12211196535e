#include "engine/render/Frustum.h"

Frustum::Frustum(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);  // rows of m
    planes_ = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (glm::vec4& p : planes_) {
        const float len = glm::length(glm::vec3(p));
        if (len > 0.0f) p /= len;
    }
}

bool Frustum::Intersects(const glm::vec3& c, float r) const {
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
}

bool Frustum::Intersects(const Bounds& b) const {
    for (const glm::vec4& p : planes_) {
        // The box's reach toward the plane's inside: its half sizes along the normal.
        const float reach = glm::dot(glm::abs(glm::vec3(p)), b.extents);
        if (glm::dot(glm::vec3(p), b.center) + p.w < -reach) return false;
    }
    return true;
}
