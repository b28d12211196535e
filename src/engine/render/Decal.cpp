/*
 * Creates marks lying on surfaces and drives their fade. Place builds the mount, the quad's
 * renderer and the Decal in that order, so the component finds a renderer beside it. Restart
 * stamps the clock and resets alpha; Update compares game time with that stamp and lowers the same
 * alpha, which alpha() reads back, so the material itself holds the fade's progress.
 */
#include "engine/render/Decal.h"

#include <algorithm>

#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace {
const std::shared_ptr<Mesh>& DecalQuad() {
    static const std::shared_ptr<Mesh> quad = Mesh::Quad();
    return quad;
}

// An axis scaled to nearly zero has no usable inverse and keeps 1, so scale (4, 2, 0) gives (0.25,
// 0.5, 1).
glm::vec3 SafeInverse(const glm::vec3& s) {
    auto inv = [](float v) { return std::fabs(v) < 1e-6f ? 1.0f : 1.0f / v; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}
}  // namespace

Decal& Decal::Place(Transform& surface, const glm::vec3& point, const glm::vec3& normal, float size,
                    const std::shared_ptr<Material>& material, float spinDegrees) {
    Scene& scene = surface.gameObject().scene();
    GameObject& mount = scene.CreateGameObject("Decal Mount", &surface);
    mount.SetLayer(surface.gameObject().layer());
    mount.transform().SetLocalScale(SafeInverse(surface.lossyScale()));

    GameObject& mark = scene.CreateGameObject("Decal", &mount.transform());
    mark.SetLayer(surface.gameObject().layer());
    glm::vec3 n = Vec3::Normalized(normal);
    // Without a direction the mark faces up, so the rotation and offset below stay defined.
    if (n == glm::vec3(0.0f)) n = Vec3::up;
    // The quad faces +Y: turn its up onto the normal, then spin about it.
    const glm::quat onSurface = Quat::FromToRotation(Vec3::up, n);
    mark.transform().SetPositionAndRotation(point + n * kSurfaceOffset,
                                            Quat::AngleAxis(spinDegrees, n) * onSurface);
    mark.transform().SetLocalScale(glm::vec3(size, 1.0f, size));

    std::shared_ptr<Material> own = material ? material->Clone() : std::make_shared<Material>();
    if (!own->transparent()) own->SetTransparent(true);
    // A stronger negative bias is kept: -3 stays -3, while 0 becomes -1.
    own->SetDepthBias(std::min(own->depthBias(), -1.0f));
    MeshRenderer& r = mark.AddComponent<MeshRenderer>(DecalQuad(), own);
    r.castShadows = false;
    r.SetDecal(true);
    return mark.AddComponent<Decal>();
}

void Decal::Restart() {
    placedAt_ = Time::time;
    if (auto* r = GetComponent<MeshRenderer>()) {
        glm::vec4 c = r->material().color();
        c.a = 1.0f;
        r->material().SetColor(c);
    }
}

float Decal::alpha() const {
    auto* r = GetComponent<MeshRenderer>();
    return r && r->sharedMaterial ? r->sharedMaterial->color().a : 0.0f;
}

void Decal::OnEnable() {
    Restart();
}

void Decal::Update() {
    if (Time::time < placedAt_ + visibleSeconds) return;
    auto* r = GetComponent<MeshRenderer>();
    if (!r) return;
    glm::vec4 c = r->material().color();
    // With fadeSeconds 2 and a 0.02 s frame, alpha drops by 0.01; zero or less clears it in a
    // single step.
    const float step = fadeSeconds > 0.0f ? Time::deltaTime / fadeSeconds : 1.0f;
    c.a = std::max(0.0f, c.a - step);
    r->material().SetColor(c);
    if (c.a <= 0.0f && destroyWhenFaded) {
        Transform* mount = transform().parent();
        scene().Destroy(mount ? mount->gameObject() : gameObject());
    }
}
