/*
 * Runs timed property changes as components that sit on their target and ask the scene to destroy
 * them when done. ScaleTo, FadeTo and MoveTo go through Make, which stops a running tween of the
 * same kind before adding a new one. Update uses up the delay, reads the start value on the first
 * frame after it, then writes an eased mix until the duration is reached and Complete takes over.
 * Update, Stop and Complete all check finished_, so a tween ends once.
 */
#include "engine/ui/Tween.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

Tween& Tween::Make(GameObject& target, Kind kind, glm::vec3 to, float seconds) {
    for (Tween* old : target.GetComponents<Tween>())
        if (old->kind == kind && !old->finished_) old->Stop();
    Tween& t = target.AddComponent<Tween>();
    t.kind = kind;
    t.to_ = to;
    // Negative times become zero, and a zero duration completes on the first Update after the
    // delay, before Update would divide by it.
    t.duration = std::max(0.0f, seconds);
    return t;
}

Tween& Tween::ScaleTo(GameObject& target, glm::vec3 scale, float seconds) {
    return Make(target, Kind::Scale, scale, seconds);
}

Tween& Tween::FadeTo(GameObject& target, float alpha, float seconds) {
    return Make(target, Kind::Fade, glm::vec3(std::clamp(alpha, 0.0f, 1.0f)), seconds);
}

Tween& Tween::MoveTo(GameObject& target, glm::vec3 position, float seconds) {
    return Make(target, Kind::Move, position, seconds);
}

glm::vec3 Tween::Read() const {
    GameObject& go = gameObject();
    RectTransform* rt = go.GetComponent<RectTransform>();
    switch (kind) {
        case Kind::Scale:
            return rt ? glm::vec3(rt->scale, 1.0f) : go.transform().localScale();
        case Kind::Move:
            return rt ? glm::vec3(rt->anchoredPosition, 0.0f) : go.transform().localPosition();
        case Kind::Fade:
            if (auto* g = go.GetComponent<CanvasGroup>()) return glm::vec3(g->alpha);
            // The first graphic's alpha is the start for them all, since Write gives every graphic
            // the same value.
            if (auto* g = go.GetComponent<Graphic>()) return glm::vec3(g->color.a);
            return glm::vec3(1.0f);
    }
    return glm::vec3(0.0f);
}

void Tween::Write(glm::vec3 v) {
    GameObject& go = gameObject();
    RectTransform* rt = go.GetComponent<RectTransform>();
    switch (kind) {
        case Kind::Scale:
            if (rt) {
                rt->scale = glm::vec2(v);
            } else {
                go.transform().SetLocalScale(v);
            }
            break;
        case Kind::Move:
            if (rt) {
                rt->anchoredPosition = glm::vec2(v);
            } else {
                go.transform().SetLocalPosition(v);
            }
            break;
        case Kind::Fade:
            if (auto* g = go.GetComponent<CanvasGroup>()) {
                g->alpha = v.x;
            } else {
                for (Graphic* g : go.GetComponents<Graphic>()) g->color.a = v.x;
            }
            break;
    }
}

float Tween::Eased(float t) const {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::OutBack: {
            const float c = 1.70158f, u = t - 1.0f;
            // Overshoots, then settles: t = 0.5 gives about 1.09, past the target, and t = 1 gives
            // exactly 1.
            return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
        }
    }
    return t;
}

void Tween::Update() {
    if (finished_) return;
    const float dt = unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
    if (delay > 0.0f) {
        delay -= dt;
        if (delay > 0.0f) return;
        // With 0.010 s of delay left and a 0.016 s frame, delay falls to -0.006 and the tween
        // starts 0.006 s in.
        elapsed_ = -delay;  // the part of this frame after the delay
        delay = 0.0f;
    } else {
        elapsed_ += dt;
    }
    if (!started_) {
        // Read here and not in Make, so a delayed tween starts from wherever the object is by
        // then.
        from_ = Read();
        started_ = true;
    }
    if (elapsed_ >= duration) return Complete();
    Write(glm::mix(from_, to_, Eased(elapsed_ / duration)));
}

void Tween::Stop() {
    if (finished_) return;
    finished_ = true;
    scene().Destroy(*this);
}

void Tween::Complete() {
    if (finished_) return;
    Write(to_);
    finished_ = true;
    elapsed_ = duration;
    scene().Destroy(*this);
    // Calls a copy, so the handler can assign onComplete without destroying the function that is
    // running.
    if (auto handler = onComplete) handler();
}
