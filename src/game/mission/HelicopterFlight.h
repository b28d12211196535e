#pragma once
// A helicopter's one pass over a level: it waits startDelay game seconds at the first point of
// its route with its model hidden, then flies the route at a steady speed, nose first, rotor
// turning, and is switched off at the last point. Its collider is tagged "heli", so the drop
// zones it crosses (HeliGenObj) drop their soldiers. Metres, seconds.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"

class AudioSource;

class HelicopterFlight : public Component {
  public:
    std::vector<glm::vec3> route;  // at least 2 points, world space
    float speed = 20.0f;           // metres per second
    float startDelay = 10.0f;      // game seconds before it sets off
    GameObject* model = nullptr;   // shown while flying
    Transform* rotor = nullptr;    // turned about its local up
    AudioSource* engineSound = nullptr;

    static constexpr float kRotorTurn = 1440.0f;  // degrees per second

    void Start() override;
    void Update() override;

    bool flying() const { return flying_; }

  private:
    float waited_ = 0.0f;
    size_t leg_ = 0;  // flying from route[leg_] to route[leg_ + 1]
    bool flying_ = false;
};
