#pragma once
// The scene's one object pool: for each entry of objRegistry, poolSize inactive copies of a
// template made up front and handed out in turn (a ring: when every copy is in use the oldest
// is taken over where it is). Shots, shells, bullet marks, explosions and one-shot sounds use
// it so that play creates no objects. Entry 0 holds the temporary audio players.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"

class Collider;

struct MultiDimensionalPool {
    std::string obj;                     // template name; empty: no copies
    int poolSize = 0;                    // copies to make
    int nextActive = 0;                  // the copy handed out next
    bool ignorePlayerCollision = false;  // the copies never collide with the player
    std::vector<GameObject*> pooledObjs;
};

class VexObjectPool : public Component {
  public:
    static inline VexObjectPool* instance = nullptr;  // the last pool created

    std::vector<MultiDimensionalPool> objRegistry;
    Collider* FPSWalkerCapsule = nullptr;
    Transform* myTransform = nullptr;

    // The next copy of entry objRegIndex, active, at the given pose (it stays under the pool
    // unless the caller moves it). Null, with a log line, for an index out of range or an entry
    // without copies.
    GameObject* SpawnPooledObj(int objRegIndex, const glm::vec3& spawnPosition,
                               const glm::quat& spawnRotation);
    // Puts a copy of entry objRegIndex back under the pool, inactive. Null, with a log line,
    // when the index is out of range or obj is not a copy of that entry.
    GameObject* RecyclePooledObj(int objRegIndex, GameObject* obj);

    // Makes the copies; runs at Start, or at the first request if that comes earlier.
    void Fill();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    MultiDimensionalPool* Entry(int objRegIndex, const char* call);
    bool filled_ = false;
};
