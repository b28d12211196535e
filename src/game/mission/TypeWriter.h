#pragma once
// A code typed out on its own: from the moment it starts it picks one of its codes, writes it on
// its display one character every 0.5 s of game time, then sets "IsDrop" on its animator and
// drops a copy of its charge template at the player's feet. No sound, and nothing of the
// mission's state is touched (the mission's own planting is GamePlay::PlayText).
#include <array>
#include <string>

#include "engine/core/Component.h"

class Animator;
class TextMesh;

class TypeWriter : public Component {
  public:
    TextMesh* txt = nullptr;  // receives the characters
    std::string story;        // the chosen code
    std::array<std::string, 10> numberList{"243678091", "443778091", "573678094", "743678080",
                                           "843678088", "554367800", "943698099", "113618011",
                                           "343673031", "044678090"};
    Animator* anim = nullptr;    // receives "IsDrop" at the end
    std::string C4Model = "C4";  // template created at the end
    float typingStep = 0.5f;     // game seconds after each character

    void Start() override;

  private:
    Sequence Type();
};
