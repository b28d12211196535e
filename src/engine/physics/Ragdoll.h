#pragma once
// A set of bodies (a character's bones, joined by CharacterJoints) switched together between
// following the animation and falling loose. Switching keeps the pose the bones have at that
// moment: GoLimp takes each bone's current transform, not the last physics step's.
// The helper holds plain pointers: keep it no longer than the bodies.
#include <vector>

class GameObject;
class Rigidbody;

class Ragdoll {
  public:
    Ragdoll() = default;
    explicit Ragdoll(std::vector<Rigidbody*> bodies) : bodies_(std::move(bodies)) {}
    // Every Rigidbody on root and its active descendants.
    static Ragdoll Of(GameObject& root);

    const std::vector<Rigidbody*>& bodies() const { return bodies_; }
    bool empty() const { return bodies_.empty(); }

    // Kinematic: every body follows its bone transform.
    void FollowAnimation();
    // Dynamic, all at once, from the bones' current pose and at rest.
    void GoLimp();
    bool limp() const { return limp_; }

  private:
    std::vector<Rigidbody*> bodies_;
    bool limp_ = false;
};
