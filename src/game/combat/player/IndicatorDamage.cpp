#include "game/combat/player/IndicatorDamage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/player/LifetimeWatch.h"

IndicatorDamage* IndicatorDamage::instance() {
    if (!GlobalRefrence) GlobalRefrence = SceneManager::Get().FindObjectOfType<IndicatorDamage>();
    return GlobalRefrence;
}

void IndicatorDamage::Awake() {
    if (!GlobalRefrence) GlobalRefrence = this;
    if (indicator) indicator->SetActive(false);
}

void IndicatorDamage::OnDestroy() {
    if (GlobalRefrence == this) GlobalRefrence = nullptr;
}

void IndicatorDamage::indicatorArrow(Transform* attacker) {
    // A hit with no attacker (a blast, a fall, a hazard) shows the arrow where it last pointed
    // and stops it turning until a hit from someone arrives.
    if (!attacker) {
        otherTransform = nullptr;
    } else if (attacker != otherTransform) {
        otherTransform = attacker;
        LifetimeWatch::Watch(attacker->gameObject(), token_, [this, attacker] {
            if (otherTransform == attacker) otherTransform = nullptr;
        });
    }
    StartCoroutine(Display());
}

Sequence IndicatorDamage::Display() {
    co_await WaitForSeconds{0.0f};
    if (indicator) indicator->SetActive(true);
    co_await WaitForSeconds{displaySeconds};
    if (indicator) indicator->SetActive(false);
}

float IndicatorDamage::GetHitAngle(const Transform& player, const glm::vec3& incomingDir) {
    const glm::vec3 toSource{-incomingDir.x, 0.0f, -incomingDir.z};
    glm::vec3 forward = player.forward();
    forward.y = 0.0f;
    return Vec3::SignedAngle(forward, toSource, Vec3::up);
}

void IndicatorDamage::Update() {
    if (!otherTransform || !player) return;
    glm::vec3 d = useDirection ? otherTransform->forward()
                               : Vec3::Normalized(player->position() - otherTransform->position());
    angle = GetHitAngle(*player, d);
    // Screen rotation is clockwise-positive, so a source on the right turns the arrow clockwise.
    if (indicator)
        if (auto* rect = indicator->GetComponent<RectTransform>()) rect->rotation = angle;
}
