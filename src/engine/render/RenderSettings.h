#pragma once
// Scene-wide look: ambient light, distance fog and the sky gradient behind everything.
// Set by scene builders; the renderer reads them each frame.
#include <glm/glm.hpp>

class RenderSettings {
  public:
    static inline glm::vec3 ambientLight{0.38f, 0.40f,
                                         0.45f};  // linear rgb added to every lit surface
    static inline bool fog = false;
    static inline glm::vec3 fogColor{0.62f, 0.68f, 0.74f};
    static inline float fogStartDistance = 30.0f;  // metres from the camera: fog begins
    static inline float fogEndDistance = 200.0f;   // metres: surfaces are wholly fog colour
    static inline glm::vec3 skyTopColor{0.24f, 0.45f, 0.78f};      // straight up
    static inline glm::vec3 skyHorizonColor{0.70f, 0.80f, 0.90f};  // at the horizon
    static inline glm::vec3 skyGroundColor{0.42f, 0.40f, 0.38f};   // below the horizon

    static void Reset();  // back to the values above
};
