#pragma once
// The source of a drifting cloud layer: six clouds at the start, each a copy of one of the
// first six templates of `clouds` drawn at random, created at (15, y, 0) in the layer's own
// space with y between 2 and 4. Each cloud (CloudScript) asks for its replacement as it leaves
// at x = -15, so the layer keeps six. The layer object may be scaled and placed anywhere in
// the sky: the clouds live in its local space.
#include <string>
#include <vector>

#include "engine/core/Component.h"

class EnvironmentScript : public Component {
  public:
    static constexpr int kClouds = 6;
    static constexpr float kStartX = 15.0f;  // layer units: where clouds appear
    static constexpr float kEndX = -15.0f;   // and where they leave

    std::vector<std::string> clouds;  // cloud template names, at least six

    void CreateCloud();
    // Clouds alive in the loaded scenes.
    static int LiveClouds();

    void Start() override;
};
