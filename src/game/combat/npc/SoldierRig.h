#pragma once
// The bones of a soldier's model, for the procedural poses of its animator: a pelvis, a chest,
// a head, and one segment per limb hanging along -Y from its joint. Sits on the model object
// (AI.objectWithAnims) next to the Animator.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class SoldierRig : public Component {
  public:
    Transform* hips = nullptr;
    Transform* chest = nullptr;
    Transform* head = nullptr;
    Transform* armL = nullptr;
    Transform* armR = nullptr;
    Transform* legL = nullptr;
    Transform* legR = nullptr;
    glm::vec3 hipsRest{0.0f, 0.95f, 0.0f};  // the pelvis' local position standing, m
};
