#pragma once
// A choice among text options. A click opens the list under the dropdown (over everything else
// on its canvas); a click on an item chooses it and closes the list, a click anywhere else just
// closes it. onValueChanged is raised only when the value actually changes, whether by the list
// or by SetValue. The list's items are buttons named "<dropdown> item <index>", so scripts can
// press them by name.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Selectable.h"

class GameObject;
class Text;

class Dropdown : public Selectable {
  public:
    std::vector<std::string> options;
    Text* captionText = nullptr;  // shows the chosen option, set in the scene
    std::function<void(int)> onValueChanged;
    float itemHeight = 56.0f;  // canvas units
    float itemFontSize = 28.0f;
    glm::vec4 listColor{0.12f, 0.13f, 0.16f, 0.96f};
    glm::vec4 itemColor{0.22f, 0.24f, 0.29f, 1.0f};
    glm::vec4 itemTextColor{1.0f};

    int value() const { return value_; }
    // Clamped to the options; raises onValueChanged when it differs from the current value.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void RefreshShownValue();
    void AddOptions(const std::vector<std::string>& more);
    void ClearOptions();

    void Show();
    void Hide();
    bool expanded() const { return list_ != nullptr; }

    void OnEnable() override { RefreshShownValue(); }
    void OnDisable() override;

  protected:
    void Released(const PointerEvent& e, bool over) override;

  private:
    int Clamp(int v) const;
    GameObject* list_ = nullptr;  // the open list (a child of the canvas root), or null
    int value_ = 0;
};
