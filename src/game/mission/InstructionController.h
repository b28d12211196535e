#pragma once
// The mission's instruction voice: the first spoken instruction 6 game seconds into the
// mission, then the next every 12 seconds, round and round. It keeps quiet (and cuts a line
// short) while the mission is won, lost or paused, or once two partners have died.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

class AudioSource;

class InstructionController : public Component {
  public:
    static constexpr float kFirstDelay = 6.0f;  // game seconds before the first line
    static constexpr float kRepeat = 12.0f;     // game seconds between lines
    static constexpr float kVolume = 0.7f;      // the voice's volume while it may speak

    std::vector<AudioClipPtr> instructionclip;  // the lines, in order
    AudioSource* source = nullptr;              // the voice's flat (2D) source
    int playclip = 0;                           // the line played next

    // Plays the next line unless the mission keeps the voice quiet. After the last line the
    // count goes back to 0 and the first line plays without advancing, so after each wrap the
    // first line is heard twice in a row.
    void PlayInstruction();

    void Start() override;
    void Update() override;

  private:
    static bool Quiet();
};
