#pragma once
// The drop zone of a helicopter pass: each time a helicopter (tag "heli") enters its trigger it
// drops soldiers. One running total serves every entry: an entry drops one copy only while the
// total so far is below its own limit, so limits 3 and 2 give two copies on the first pass,
// one on the second and none after.
#include <string>
#include <vector>

#include "engine/core/Component.h"

struct HeliSpawnEntry {
    std::string genObject;             // template of what is dropped
    Transform* genposition = nullptr;  // where it appears, unrotated
    int numOfObject = 0;               // the running total must be below this
};

class HeliGenObj : public Component {
  public:
    std::vector<HeliSpawnEntry> ObjectActive;
    int genObjectCount = 0;  // copies dropped so far, every entry together

    void OnTriggerEnter(Collider& other) override;
};
