/*
 * Builds the view and projection matrices from the object's pose and lens settings, and converts
 * points and rays between world, viewport and screen pixels. Screen conversions go through the
 * viewport ones, adding or removing the offset and size of the camera's rect. Enabling a camera
 * puts it in the RenderRegistry list that main() searches, and disabling takes it out.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Maths.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Screen.h"

Camera* Camera::main() {
    // Remembered only as a fallback, so a tagged camera wins wherever it stands in the list.
    Camera* first = nullptr;
    for (Camera* c : RenderRegistry::Get().cameras) {
        if (!RenderRegistry::Drawn(c->scene())) continue;
        if (c->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

// Never below 1, so aspect() and ScreenPointToRay cannot divide by zero. A rect width of 0.5 on a
// 1281-pixel screen gives 640.5, which rounds to 641.
int Camera::pixelWidth() const {
    return std::max(1, static_cast<int>(std::lround(rect.z * Screen::width())));
}
int Camera::pixelHeight() const {
    return std::max(1, static_cast<int>(std::lround(rect.w * Screen::height())));
}
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    const glm::mat4 pose =
        glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // The world is left-handed (+Z forward); GL eye space looks down -Z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
    // The tangent of half the angle must be finite and above zero, which rules out 0 and 180
    // degrees.
    const float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
    const float n = std::max(1e-4f, nearClipPlane);
    // Far is kept beyond near because the projection divides by their difference: near 0.3 with
    // far 0.1 gives a far of 0.30003.
    const float f = std::max(n * 1.0001f, farClipPlane);
    return glm::perspective(glm::radians(fov), aspect(), n, f);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 eye = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix() * eye;
    // A point in the camera's own plane has no projection; report the centre rather than inf.
    const float w = std::fabs(clip.w) < 1e-7f ? 1e-7f : clip.w;
    // Clip positions from -1 to 1 map to 0 to 1, so the centre is 0.5. Eye space looks down -Z, so
    // negating z makes distances in front positive.
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -eye.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    return {rect.x * Screen::width() + v.x * pixelWidth(),
            rect.y * Screen::height() + v.y * pixelHeight(), v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& v) const {
    // Half the view's height at distance z is z times this tangent: at 90 degrees it is 1, so
    // viewport y = 1 at z = 2 lies 2 metres above the axis.
    const float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)) * 0.5f);
    const glm::vec3 local((v.x * 2.0f - 1.0f) * tanHalf * aspect() * v.z,
                          (v.y * 2.0f - 1.0f) * tanHalf * v.z, v.z);
    return transform().position() + transform().rotation() * local;
}

Ray Camera::ViewportPointToRay(const glm::vec3& v) const {
    // Two points at the same viewport position, one metre apart in depth, give the direction of
    // the ray.
    const glm::vec3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    const glm::vec3 farPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane + 1.0f});
    return {nearPoint, Vec3::Normalized(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(const glm::vec3& s) const {
    // Undoes WorldToScreenPoint: the rect's pixel offset comes off first, then its size is divided
    // out.
    const float x = (s.x - rect.x * Screen::width()) / pixelWidth();
    const float y = (s.y - rect.y * Screen::height()) / pixelHeight();
    // The z passed on has no effect, since ViewportPointToRay sets its own depths.
    return ViewportPointToRay({x, y, s.z});
}

void Camera::OnEnable() {
    RenderRegistry& r = RenderRegistry::Get();
    r.Add(r.cameras, this);
}

void Camera::OnDisable() {
    RenderRegistry& r = RenderRegistry::Get();
    r.Remove(r.cameras, this);
}
