/*
 * Registers console variables whose getters inspect the active scene at the moment they are read,
 * so nothing is cached between reads.
 */
#include "game/menu/MenuCommands.h"

#include "engine/core/Console.h"
#include "engine/core/SceneManager.h"
#include "game/menu/Store.h"

void MenuCommands::Register() {
    Console& c = Console::Get();
    c.RegisterVar("menu.panel", [] {
        Scene* scene = SceneManager::Get().active();
        if (!scene) return std::string("none");
        // The first name found wins: if both quitPannel and firstMenu are found, the answer is
        // quitPannel.
        for (const char* name : kPanels)
            if (scene->Find(name)) return std::string(name);
        return std::string("none");
    });
    c.RegisterVar("store.index", [] {
        Scene* scene = SceneManager::Get().active();
        Store* store = scene ? scene->FindObjectOfType<Store>(true) : nullptr;
        return store ? std::to_string(store->index) : std::string("none");
    });
}
