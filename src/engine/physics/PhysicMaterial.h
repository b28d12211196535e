#pragma once
// How a collider's surface responds to touching another: friction and bounce, and the rule that
// combines the two surfaces' values. When the two rules differ, the one later in Average <
// Minimum < Multiply < Maximum decides.
enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

struct PhysicMaterial {
    // The solver has one friction coefficient per contact: dynamicFriction is the one it uses,
    // sliding or at rest. staticFriction is kept for callers that read it back.
    float dynamicFriction = 0.6f;  // 0 ice .. 1 rubber (may exceed 1)
    float staticFriction = 0.6f;
    float bounciness = 0.0f;  // 0 no bounce .. 1 keeps all speed along the contact normal
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    bool operator==(const PhysicMaterial&) const = default;
};
