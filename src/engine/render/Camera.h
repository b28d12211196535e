#pragma once
// A view into the world from its object's pose, looking along +Z with +Y up. Cameras draw in
// order of depth (lowest first) into their rect of the screen; a weapon camera is a second camera
// with a higher depth, clearFlags Depth and a cullingMask holding only the weapon's layer.
//
// Points: viewport (0,0) is the bottom-left of the camera's rect and (1,1) its top-right; screen
// points are pixels with the origin at the bottom-left; the z of a returned point is the distance
// in metres in front of the camera along its forward axis (negative behind it).
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ray.h"

enum class CameraClearFlags {
    Skybox,      // colour ← the sky gradient, depth cleared
    SolidColor,  // colour ← backgroundColor, depth cleared
    Depth,       // only depth cleared: draws over the cameras before it
    Nothing,
};

class Camera : public Component {
  public:
    float fieldOfView = 60.0f;   // vertical, degrees
    float nearClipPlane = 0.3f;  // metres
    float farClipPlane = 1000.0f;
    float depth = 0.0f;  // draw order: lower first
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    uint32_t cullingMask = 0xFFFFFFFFu;      // bit n set → objects on layer n are drawn
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height as fractions of the screen

    // The camera tagged "MainCamera", else the first enabled camera; null when there is none.
    static Camera* main();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;  // width / height of the camera's pixel rect

    // GL eye space (looking down -Z) and clip space; the renderer and tests use these.
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // z is the distance in front of the camera.
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    // Rays start on the near plane and have unit length directions.
    Ray ViewportPointToRay(const glm::vec3& viewport) const;
    Ray ScreenPointToRay(const glm::vec3& screen) const;

    void OnEnable() override;
    void OnDisable() override;
};
