/*
 * Converts Bullet's debug drawing calls to glm values and passes them to the line callback;
 * warnings go to the debug log.
 */
#include "engine/physics/DebugLines.h"

#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"

void DebugLines::drawLine(const btVector3& from, const btVector3& to, const btVector3& color) {
    line_(ToGlm(from), ToGlm(to), ToGlm(color));
}

// With a unit normal, an overlap of 0.05 gives a stroke of 0.15, and a gap gives 0.1.
void DebugLines::drawContactPoint(const btVector3& point, const btVector3& normal,
                                  btScalar distance, int, const btVector3& color) {
    // A short stroke along the normal, longer the deeper the overlap (m).
    btVector3 tip = point + normal * (0.1f + (distance < 0.0f ? -distance : 0.0f));
    line_(ToGlm(point), ToGlm(tip), ToGlm(color));
}

void DebugLines::reportErrorWarning(const char* warning) {
    Log::Debug("Physics debug draw: {}", warning);
}
