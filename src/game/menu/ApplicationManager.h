#pragma once
// Ends the application when asked (the quit confirmation's "btnYes").
#include "engine/core/Component.h"

class ApplicationManager : public Component {
  public:
    void Quit();
};
