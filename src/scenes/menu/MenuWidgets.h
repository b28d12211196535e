#pragma once
// The menu's widgets in its own style: every visible text is shown through its text key (and
// follows the language), buttons are named for `press` and their handlers, and the pictures the
// menu draws itself (gradients, the coin, the lock) are made here.
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFactory.h"

class Button;
class Image;
class RectTransform;
class Sprite;
class Text;
class Transform;

class MenuWidgets {
  public:
    // A text shown by key, with its English text as the last fallback.
    static Text& Label(Transform& parent, const std::string& name, UiPlace place,
                       const std::string& key, const std::string& english, float size,
                       TextAnchor align = TextAnchor::MiddleLeft,
                       glm::vec4 color = glm::vec4(0.96f, 0.95f, 0.92f, 1.0f));
    // A text the game fills (numbers, names it looks up itself).
    static Text& Value(Transform& parent, const std::string& name, UiPlace place, float size,
                       TextAnchor align = TextAnchor::MiddleLeft,
                       glm::vec4 color = glm::vec4(0.96f, 0.95f, 0.92f, 1.0f));
    static Button& TextButton(Transform& parent, const std::string& name, UiPlace place,
                              const std::string& key, const std::string& english, glm::vec4 color,
                              float fontSize = 26.0f);
    // A back button at the top-left of a panel.
    static Button& BackButton(Transform& parent, const std::string& name);
    // A full-screen panel (inactive unless shown) with an optional dimming colour.
    static RectTransform& Screen(Transform& parent, const std::string& name, glm::vec4 dim,
                                 bool shown = false);
    static Image& Box(Transform& parent, const std::string& name, UiPlace place, glm::vec4 color);
    // A coin with the balance beside it.
    static Text& CoinCounter(Transform& parent, const std::string& name, UiPlace place);
    // Four bars of `thickness` canvas units around the inside of parent's rectangle.
    static RectTransform& Outline(Transform& parent, const std::string& name, glm::vec4 color,
                                  float thickness);
    // A padlock drawn over a locked button.
    static RectTransform& Lock(Transform& parent, const std::string& name);

    static std::shared_ptr<Sprite> MenuGradient();   // dark on the left, for the main menu
    static std::shared_ptr<Sprite> StoreVignette();  // dark edges, clear middle
    static std::shared_ptr<Sprite> Solid(glm::vec4 color);
};
