/*
 * Spends one shared count across the entries in list order each time the tagged collider enters,
 * so copies from earlier entries can use up a later entry's limit.
 */
#include "game/mission/HeliGenObj.h"

#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

void HeliGenObj::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("heli")) return;
    for (const HeliSpawnEntry& entry : ObjectActive) {
        if (genObjectCount >= entry.numOfObject) continue;
        // A faulty entry is skipped before the count rises, so it uses up none of the others'
        // limits.
        if (!entry.genposition || !Templates::Has(entry.genObject)) {
            Log::Error("HeliGenObj on '{}': no template '{}' or no drop point; nothing dropped",
                       gameObject().name(), entry.genObject);
            continue;
        }
        Templates::Instantiate(scene(), entry.genObject, entry.genposition->position(),
                               Quat::identity);
        ++genObjectCount;
    }
}
