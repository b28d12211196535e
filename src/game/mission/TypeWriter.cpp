/*
 * Start picks a code and launches a coroutine that appends it to the display, waits after each
 * character, then signals the animator and drops the charge.
 */
#include "game/mission/TypeWriter.h"

#include "engine/anim/Animator.h"
#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "game/mission/HudText.h"

void TypeWriter::Start() {
    story = numberList[static_cast<size_t>(Random::Range(0, static_cast<int>(numberList.size())))];
    HudText::Set(txt, "");
    StartCoroutine("Type", Type());
}

Sequence TypeWriter::Type() {
    for (char c : story) {
        HudText::Set(txt, HudText::Get(txt) + c);
        co_await WaitForSeconds{typingStep};
    }
    if (anim) anim->SetBool("IsDrop", true);
    GameObject* player = scene().FindWithTag("Player");
    // Without a player or a known template, only the drop is skipped.
    if (player && Templates::Has(C4Model))
        Templates::Instantiate(scene(), C4Model, player->transform().position(), Quat::identity);
}
