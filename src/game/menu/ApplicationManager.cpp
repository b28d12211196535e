/*
 * Passes the quit request on to the engine singleton with the argument 0.
 */
#include "game/menu/ApplicationManager.h"

#include "engine/core/Engine.h"

void ApplicationManager::Quit() {
    Engine::Get().RequestQuit(0);
}
