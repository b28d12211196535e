#include "game/mission/CloudScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "game/mission/EnvironmentScript.h"
#include "game/mission/SceneryRandom.h"

void CloudScript::Start() {
    velocityValue = SceneryRandom::Range(-3.0f, 0.0f);
    if (!source) source = gameObject().GetComponentInParent<EnvironmentScript>();
    if (!source)
        if (GameObject* env = SceneManager::Get().Find("Env"))
            source = env->GetComponent<EnvironmentScript>();
}

void CloudScript::FixedUpdate() {
    // Clouds are scenery: they move in their layer's plane without a physics body.
    Transform& t = transform();
    glm::vec3 p = t.localPosition();
    p.x += velocityValue * Time::fixedDeltaTime;
    t.SetLocalPosition(p);
    if (p.x > EnvironmentScript::kEndX) return;
    if (source) source->CreateCloud();
    Destroy(gameObject());
    velocityValue = 0.0f;  // no second replacement before it goes at the end of the frame
}
