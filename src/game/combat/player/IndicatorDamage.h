#pragma once
// The damage-direction arrow of the mission HUD: points toward whoever last hurt the player. The
// player's damage step calls indicatorArrow for every hit taken while alive; each call shows the
// arrow for two game seconds. The arrow keeps turning toward the last attacker while hidden; a
// hit without an attacker shows it as it last pointed, and it holds still until the next
// attacker is known.
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Component.h"

class GameObject;
class Transform;

class IndicatorDamage : public Component {
  public:
    static inline IndicatorDamage* GlobalRefrence = nullptr;  // the indicator found on first use

    GameObject* indicator = nullptr;      // the arrow (with a RectTransform); hidden between hits
    Transform* player = nullptr;          // whose facing the arrow is relative to
    Transform* otherTransform = nullptr;  // the last attacker
    bool useDirection = false;            // true: point against the attacker's facing
    float angle = 0.0f;                   // last computed angle, degrees, positive to the right
    float displaySeconds = 2.0f;          // game seconds the arrow stays up after a hit

    // The shared indicator: the one known, else the first found in the loaded scenes.
    static IndicatorDamage* instance();

    // Records the attacker (none: forgets the last one, the arrow keeps its turn) and starts one
    // display.
    void indicatorArrow(Transform* attacker);
    // Signed angle in degrees (-180..180) about up from the player's horizontal forward to the
    // source of a hit travelling along incomingDir; positive when the source is to the right.
    static float GetHitAngle(const Transform& player, const glm::vec3& incomingDir);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    Sequence Display();
    std::shared_ptr<int> token_ = std::make_shared<int>(0);  // lets attacker watches see us go
};
