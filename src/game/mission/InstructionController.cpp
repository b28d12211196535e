/*
 * A repeating timer picks the lines, while Update sets the volume every frame; a line under way is
 * therefore muted rather than stopped, and can be heard again if the quiet ends before the clip
 * does.
 */
#include "game/mission/InstructionController.h"

#include "engine/audio/AudioSource.h"
#include "game/state/GlobalConstant.h"

bool InstructionController::Quiet() {
    return GlobalConstant::isSuccess || GlobalConstant::isGameOver || GlobalConstant::isPause ||
           GlobalConstant::isPartnerDie;
}

void InstructionController::Start() {
    InvokeRepeating("PlayInstruction", kFirstDelay, kRepeat, [this] { PlayInstruction(); });
}

void InstructionController::PlayInstruction() {
    // A quiet tick leaves playclip alone, so the line is put off, not skipped.
    if (Quiet() || !source || instructionclip.empty()) return;
    if (playclip >= static_cast<int>(instructionclip.size())) {
        playclip = 0;
        source->clip = instructionclip[0];
    } else {
        source->clip = instructionclip[static_cast<size_t>(playclip)];
        ++playclip;
    }
    source->Play();
}

void InstructionController::Update() {
    if (source) source->volume = Quiet() ? 0.0f : kVolume;
}
