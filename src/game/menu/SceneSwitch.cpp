/*
 * Arms a timer in Start and lets its callback load the next scene.
 */
#include "game/menu/SceneSwitch.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/PrefsStore.h"

void SceneSwitch::Start() {
    Invoke("Switch", static_cast<float>(time), [this] { Switch(); });
    if (DeletePrefs) PrefsStore::Get().DeleteAll();
}

void SceneSwitch::Switch() {
    SceneManager::Get().LoadScene(1);
}
