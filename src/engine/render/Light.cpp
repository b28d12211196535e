/*
 * Keeps enabled lights listed in the RenderRegistry and picks as sun the first listed one whose
 * scene is drawn, so enabling order can matter.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderRegistry.h"

glm::vec3 Light::direction() const {
    return transform().forward();
}

Light* Light::sun() {
    for (Light* l : RenderRegistry::Get().lights)
        if (RenderRegistry::Drawn(l->scene())) return l;
    return nullptr;
}

void Light::OnEnable() {
    RenderRegistry& r = RenderRegistry::Get();
    r.Add(r.lights, this);
}

void Light::OnDisable() {
    RenderRegistry& r = RenderRegistry::Get();
    r.Remove(r.lights, this);
}
