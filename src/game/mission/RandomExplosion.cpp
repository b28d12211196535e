/*
 * Sets off pooled explosions at random spawn points on a repeating timer, drawing a new point each
 * time and checking the run state before every blast.
 */
#include "game/mission/RandomExplosion.h"

#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/combat/npc/VexObjectPool.h"
#include "game/state/GlobalConstant.h"

void RandomExplosion::Start() {
    if (minPo.size() < 2)
        Log::Error(
            "RandomExplosion on '{}': {} spawn points; at least 2 are needed (the last is "
            "never used), so nothing explodes",
            gameObject().name(), minPo.size());
    InvokeRepeating("Explode", kFirstDelay, kInterval, [this] { Explode(); });
}

void RandomExplosion::Explode() {
    // The size is tested again here because Start only logs a short list and starts the timer
    // regardless.
    if (GlobalConstant::isGameOver || GlobalConstant::isSuccess || minPo.size() < 2) return;
    const int last = static_cast<int>(minPo.size()) - 1;
    // The upper bound is exclusive: with 4 points last is 3, and the draw gives 0, 1 or 2.
    Transform* point = minPo[static_cast<size_t>(Random::Range(0, last))];
    if (!point || !VexObjectPool::instance) return;
    VexObjectPool::instance->SpawnPooledObj(kPoolEntry, point->position(), Quat::identity);
}
