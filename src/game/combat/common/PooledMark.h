#pragma once
// A mark stuck on a prop (a bullet hole) that belongs to a pool elsewhere. A prop that breaks
// hands its marks back through this, without knowing whose pool they are.
class PooledMark {
  public:
    virtual ~PooledMark() = default;
    // Off the surface and back into its pool, hidden, free to be handed out again.
    virtual void ReturnToPool() = 0;
};
