/*
 * Hands out pooled copies of a template, adding a registry entry on first demand. Spawn checks the
 * caller's remembered index against the registry, asks EntryFor for another when it does not
 * match, and makes a fresh instance when the pool belongs to a different scene or yields nothing.
 * The caller keeps poolIndex between calls, so the search by name is skipped while the index stays
 * valid.
 */
#include "game/combat/weapons/WeaponPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/combat/npc/VexObjectPool.h"

namespace WeaponPool {
int EntryFor(const std::string& templateName, int size) {
    VexObjectPool* pool = VexObjectPool::instance;
    if (!pool || templateName.empty() || !Templates::Has(templateName)) return 0;
    for (size_t i = 1; i < pool->objRegistry.size(); ++i)
        if (pool->objRegistry[i].obj == templateName) return static_cast<int>(i);
    // Copies of the entries the scene made come first.
    pool->Fill();
    // Index 0 means "no entry" to callers, so an empty registry gets a blank slot there and the
    // first template lands at 1.
    if (pool->objRegistry.empty()) pool->objRegistry.resize(1);
    MultiDimensionalPool entry;
    entry.obj = templateName;
    entry.poolSize = size;
    entry.ignorePlayerCollision = true;
    Transform* home = pool->myTransform ? pool->myTransform : &pool->transform();
    for (int i = 0; i < size; ++i) {
        GameObject* copy = Templates::Instantiate(pool->scene(), templateName, home->position(),
                                                  home->rotation(), home);
        if (!copy) break;
        if (pool->FPSWalkerCapsule)
            for (Collider* c : copy->GetComponentsInChildren<Collider>(true))
                Physics::IgnoreCollision(*c, *pool->FPSWalkerCapsule);
        copy->SetActive(false);
        entry.pooledObjs.push_back(copy);
    }
    pool->objRegistry.push_back(std::move(entry));
    return static_cast<int>(pool->objRegistry.size()) - 1;
}

GameObject* Spawn(Scene& scene, const std::string& templateName, int size, const glm::vec3& at,
                  const glm::quat& rotation, int& poolIndex) {
    VexObjectPool* pool = VexObjectPool::instance;
    if (pool && &pool->scene() == &scene) {
        // The remembered index may be 0 on a first call, lie past the end or name another
        // template's entry; each case leads to a new lookup.
        if (poolIndex <= 0 || poolIndex >= static_cast<int>(pool->objRegistry.size()) ||
            pool->objRegistry[static_cast<size_t>(poolIndex)].obj != templateName)
            poolIndex = EntryFor(templateName, size);
        if (poolIndex > 0)
            if (GameObject* go = pool->SpawnPooledObj(poolIndex, at, rotation)) {
                // Detached from its parent so that the parent's later movement cannot carry the
                // projectile, then posed again as a root object.
                go->transform().SetParent(nullptr, true);
                go->transform().SetPositionAndRotation(at, rotation);
                return go;
            }
    }
    // 0 marks the object as not pooled and makes the next call look the entry up again.
    poolIndex = 0;
    return Templates::Has(templateName) ? Templates::Instantiate(scene, templateName, at, rotation)
                                        : nullptr;
}
}  // namespace WeaponPool
