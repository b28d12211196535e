#pragma once
// A fingerprint of the mission as it stands: the player's pose, view and health, every living
// soldier's pose and health, the run-state counters and flags, and the ammunition of every
// weapon. A replay that ends with the same hash as its recording reached the same game. The
// hash is of the exact bits, so it holds only between runs of the same build.
#include <cstdint>
#include <string>

class Scene;

class StateHash {
  public:
    static uint64_t Of(const Scene& scene);
    static std::string Text(uint64_t hash);  // 16 hex digits
};
