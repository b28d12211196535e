#pragma once
// Hides its own object a while after it is shown, so a notice goes away by itself. When the
// watched text changes while shown (a newer count), the wait starts again. Game seconds.
#include <string>

#include "engine/core/Component.h"

class Text;

class TimedHide : public Component {
  public:
    float seconds = 1.5f;   // game seconds shown
    Text* watch = nullptr;  // optional: a change of this text restarts the wait

    void OnEnable() override;
    void Update() override;

  private:
    double shownAt_ = 0;
    std::string lastText_;
};
