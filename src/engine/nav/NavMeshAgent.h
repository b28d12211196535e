#pragma once
// A walker on its scene's navmesh, steered by the crowd: it plans a path to its destination,
// follows it at up to `speed`, changes speed by at most `acceleration`, turns toward where it
// walks by at most `angularSpeed`, avoids other agents, and moves and turns its object in the
// frame's update phase (after Update). Game time drives it: time scale 0 freezes it.
//
// Enabling puts it into the crowd at its object's position, provided the mesh is within reach
// there; otherwise it stays inert (isOnNavMesh false), says so once in the log, and waits for a
// Warp, a re-enable or a new bake. Disabling takes it out of the crowd and drops its path.
//
// Fields are read every frame, so they may be changed at any time. Units: metres, seconds,
// degrees. Another component woken in the same scene build may use the agent before the agent's
// own OnEnable has run: the agent then joins the crowd at that first call, so the answer does
// not depend on the order the components wake in.
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class NavMesh;
class NavWorld;

enum class NavAvoidance {
    None,  // walks through other agents (still pushed apart when overlapping)
    Low,
    Medium,  // a good balance for phones
    Good,
    High,
};

class NavMeshAgent : public Component {
  public:
    float speed = 3.5f;             // m/s, top speed along the path
    float acceleration = 8.0f;      // m/s², for speeding up, slowing and turning the velocity
    float angularSpeed = 120.0f;    // degrees/s, how fast the object turns to face its motion
    float stoppingDistance = 0.0f;  // m; arrival counts this far from the destination
    float radius = 0.4f;            // m, for avoidance between agents
    float height = 1.8f;            // m
    bool autoBraking = true;        // slow down so as to stop at the stopping distance
    bool updatePosition = true;     // move the object with the agent
    bool updateRotation = true;     // turn the object toward its motion
    bool isStopped = false;         // true: brake to a halt, keeping the path
    NavAvoidance avoidance = NavAvoidance::Medium;

    // Plans to the point of the mesh nearest `target`. False (and the current path kept) when
    // the agent is not on the mesh or the mesh is not within reach of the target.
    bool SetDestination(const glm::vec3& target);
    void Stop() { isStopped = true; }
    void Resume() { isStopped = false; }
    void ResetPath();
    // Moves the agent (and its object) onto the mesh at pos at once, keeping its destination.
    // False when the mesh is not within reach of pos; the agent then stays where it was.
    bool Warp(const glm::vec3& pos);

    bool isOnNavMesh() const;
    // From a successful SetDestination until ResetPath, disabling, or a failed plan (no way and
    // no mesh left near the destination); stays true after arrival and while stopped.
    bool hasPath() const;
    bool pathPending() const;  // the planner has not answered yet
    // Along the path to the destination, m: 0 without a path, infinity while pending.
    float remainingDistance() const;
    glm::vec3 velocity() const;         // m/s, actual
    glm::vec3 desiredVelocity() const;  // m/s, where the path and avoidance want it to go
    glm::vec3 destination() const { return destination_; }  // on the mesh
    glm::vec3 nextPosition() const;  // the simulated position (differs when !updatePosition)

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class NavMesh;

    void Join(NavWorld& world);   // into the crowd, or inert with a log line
    void Leave(NavWorld& world);  // out of the crowd
    void Forget() {               // the world went away with the crowd in it
        index_ = -1;
        world_ = nullptr;
    }
    bool Place(NavWorld& world, const glm::vec3& pos, bool logFailure);
    void Replan(NavWorld& world);
    void Revalidate(NavWorld& world);  // after tiles changed: re-plan through changed ground
    void PreStep(NavWorld& world, float dt);
    void PostStep(NavWorld& world, float dt);
    void PushParams(NavWorld& world);
    float Remaining(NavWorld& world, bool exact) const;

    bool JoinEarly() const;  // joins now when enabled but not woken yet; true when in the crowd

    NavMesh* mesh_ = nullptr;    // the scene mesh this agent is registered with
    NavWorld* world_ = nullptr;  // that mesh's current world, while it has one
    int index_ = -1;             // crowd slot, -1 when not in the crowd
    bool hasDestination_ = false;
    glm::vec3 destination_{0.0f};
    glm::vec3 written_{0.0f};  // where this agent last put its object
    bool loggedOffMesh_ = false;
    uint64_t paramsKey_ = 0;
    float shortcutWait_ = 0.0f;  // s until the next search for a shortcut past the next corner
    bool shortcutDue_ = true;    // that search runs in this frame's crowd update
};
