/*
 * Builds a ring of inactive template copies per registry entry once, then serves each spawn by
 * activating the copy at a wrapping cursor, without checking whether it is still in use. Awake
 * publishes the instance; Start or the first spawn, whichever comes first, fills the rings.
 * Recycling deactivates a copy but leaves the cursor alone, so a returned copy waits for its turn
 * in the ring.
 */
#include "game/combat/npc/VexObjectPool.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/combat/npc/PlayerSide.h"

void VexObjectPool::Awake() {
    instance = this;
    myTransform = &transform();
}

void VexObjectPool::OnDestroy() {
    // A pool created later may have taken over instance, and its pointer must survive the end of
    // this one.
    if (instance == this) instance = nullptr;
}

void VexObjectPool::Start() {
    Fill();
}

void VexObjectPool::Fill() {
    if (filled_) return;
    // Set before the copies are made, so a spawn request arriving during Instantiate cannot start
    // a second fill.
    filled_ = true;
    // A spawn request can get here before Awake has set the transform.
    if (!myTransform) myTransform = &transform();
    GameObject* player = PlayerSide::FindPlayer();
    FPSWalkerCapsule = PlayerSide::Capsule(PlayerSide::FindWalker(player), player);
    for (MultiDimensionalPool& entry : objRegistry) {
        if (entry.obj.empty()) continue;
        for (int i = 0; i < entry.poolSize; ++i) {
            GameObject* copy = Templates::Instantiate(scene(), entry.obj, myTransform->position(),
                                                      myTransform->rotation(), myTransform);
            if (!copy) break;  // unknown template: Instantiate has said so
            if (entry.ignorePlayerCollision && FPSWalkerCapsule)
                for (Collider* c : copy->GetComponentsInChildren<Collider>(true))
                    Physics::IgnoreCollision(*c, *FPSWalkerCapsule);
            copy->SetActive(false);
            entry.pooledObjs.push_back(copy);
        }
    }
}

// The result points into objRegistry, so it must not be kept across a change to that vector's
// size. The call argument only names the caller in the log line.
MultiDimensionalPool* VexObjectPool::Entry(int objRegIndex, const char* call) {
    if (objRegIndex < 0 || objRegIndex >= static_cast<int>(objRegistry.size())) {
        Log::Error("VexObjectPool.{}: pool index {} is out of range (the pool has {} entries)",
                   call, objRegIndex, objRegistry.size());
        return nullptr;
    }
    return &objRegistry[static_cast<size_t>(objRegIndex)];
}

GameObject* VexObjectPool::SpawnPooledObj(int objRegIndex, const glm::vec3& spawnPosition,
                                          const glm::quat& spawnRotation) {
    Fill();
    MultiDimensionalPool* entry = Entry(objRegIndex, "SpawnPooledObj");
    if (!entry) return nullptr;
    if (entry->pooledObjs.empty()) {
        Log::Error("VexObjectPool.SpawnPooledObj: pool entry {} ('{}') has no copies", objRegIndex,
                   entry->obj);
        return nullptr;
    }
    // nextActive is a public field, so a value outside the ring is put back to 0 before it is used
    // as an index.
    if (entry->nextActive < 0 || entry->nextActive >= static_cast<int>(entry->pooledObjs.size()))
        entry->nextActive = 0;
    GameObject* copy = entry->pooledObjs[static_cast<size_t>(entry->nextActive)];
    copy->SetActive(true);
    copy->transform().SetPositionAndRotation(spawnPosition, spawnRotation);
    // With 3 copies the cursor runs 0, 1, 2, 0, so the fourth spawn gets the first copy again.
    entry->nextActive = (entry->nextActive + 1) % static_cast<int>(entry->pooledObjs.size());
    return copy;
}

GameObject* VexObjectPool::RecyclePooledObj(int objRegIndex, GameObject* obj) {
    MultiDimensionalPool* entry = Entry(objRegIndex, "RecyclePooledObj");
    if (!entry) return nullptr;
    if (!obj || std::find(entry->pooledObjs.begin(), entry->pooledObjs.end(), obj) ==
                    entry->pooledObjs.end()) {
        Log::Error("VexObjectPool.RecyclePooledObj: '{}' is not a copy of pool entry {}",
                   obj ? obj->name() : std::string("(none)"), objRegIndex);
        return nullptr;
    }
    // The caller may have moved the copy under another parent, so it is brought back before it is
    // switched off.
    obj->transform().SetParent(myTransform);
    obj->SetActive(false);
    return obj;
}
