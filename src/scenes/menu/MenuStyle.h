#pragma once
// The menu's look: colours (linear RGBA) and the sizes the panels share, in canvas units of the
// 1280×720 reference.
#include <glm/glm.hpp>

namespace MenuStyle {
inline constexpr glm::vec4 kAccent{0.95f, 0.56f, 0.14f, 1.0f};   // the main action
inline constexpr glm::vec4 kGo{0.24f, 0.66f, 0.32f, 1.0f};       // select, start
inline constexpr glm::vec4 kButton{0.18f, 0.21f, 0.25f, 0.96f};  // ordinary buttons
inline constexpr glm::vec4 kDanger{0.72f, 0.22f, 0.18f, 1.0f};   // quit
inline constexpr glm::vec4 kBox{0.07f, 0.08f, 0.10f, 0.90f};     // boxes and cards
inline constexpr glm::vec4 kDim{0.02f, 0.03f, 0.04f, 0.66f};     // behind a full panel
inline constexpr glm::vec4 kOverlay{0.0f, 0.0f, 0.0f, 0.72f};    // behind a dialog
inline constexpr glm::vec4 kText{0.96f, 0.95f, 0.92f, 1.0f};
inline constexpr glm::vec4 kMuted{0.66f, 0.70f, 0.74f, 1.0f};
inline constexpr glm::vec4 kCoin{1.0f, 0.80f, 0.22f, 1.0f};
inline constexpr glm::vec4 kLocked{0.10f, 0.11f, 0.13f, 0.96f};

inline constexpr float kTitle = 44.0f;  // font sizes
inline constexpr float kHeading = 30.0f;
inline constexpr float kBody = 22.0f;
inline constexpr float kSmall = 18.0f;
inline constexpr float kBackWidth = 170.0f;  // the back button at a panel's top-left
inline constexpr float kBarHeight = 56.0f;
}  // namespace MenuStyle
