#pragma once
// A timed change of one property of an object — scale, fade or move — with an end event.
// UI objects tween their RectTransform (scale, anchoredPosition) and fade their CanvasGroup (or,
// without one, the alpha of their graphics); other objects tween their Transform's local scale
// and position. A new tween of the same kind on an object replaces the old one, which ends
// without its event. Tweens run on real time unless told otherwise, so menus animate while the
// game is paused, and advance only while their object is active.
#include <functional>
#include <glm/glm.hpp>

#include "engine/core/Component.h"

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack };

class Tween : public Component {
  public:
    enum class Kind { Scale, Fade, Move };

    static Tween& ScaleTo(GameObject& target, glm::vec3 scale, float seconds);
    static Tween& FadeTo(GameObject& target, float alpha, float seconds);
    static Tween& MoveTo(GameObject& target, glm::vec3 position, float seconds);

    Tween& SetEase(Ease e) {
        ease = e;
        return *this;
    }
    Tween& SetDelay(float seconds) {
        delay = seconds;
        return *this;
    }
    Tween& SetUnscaledTime(bool unscaled) {
        unscaledTime = unscaled;
        return *this;
    }
    Tween& OnComplete(std::function<void()> handler) {
        onComplete = std::move(handler);
        return *this;
    }

    // Stops where it is, with no end event.
    void Stop();
    // Jumps to the end and raises the end event.
    void Complete();

    Kind kind = Kind::Scale;
    float duration = 0.3f;  // seconds
    float delay = 0.0f;     // seconds before it starts moving
    Ease ease = Ease::OutQuad;
    bool unscaledTime = true;
    std::function<void()> onComplete;

    float elapsed() const { return elapsed_; }
    bool finished() const { return finished_; }

    void Update() override;

  private:
    static Tween& Make(GameObject& target, Kind kind, glm::vec3 to, float seconds);
    glm::vec3 Read() const;
    void Write(glm::vec3 v);
    float Eased(float t) const;

    glm::vec3 from_{0.0f}, to_{0.0f};
    bool started_ = false;
    bool finished_ = false;
    float elapsed_ = 0.0f;
};
