/*
 * Holds the preset table and guards access to it: setting a bad level keeps the old one, while
 * looking one up clamps it.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace {
// The row index is the quality level, and values follow the field order of QualityPreset.
const QualityPreset kPresets[QualitySettings::kLevels] = {
    {"Low", false, 1024, 0.0f, false, 500, 60.0f, false},
    {"Medium", false, 1024, 0.0f, true, 3000, 150.0f, false},
    {"High", true, 2048, 50.0f, true, 8000, 300.0f, true},
};
}

void QualitySettings::SetQualityLevel(int level) {
    if (level < 0 || level >= kLevels) {
        Log::Error("QualitySettings: quality level {} is not 0, 1 or 2; keeping {}", level, level_);
        return;
    }
    if (level != level_) Log::Debug("quality level {} ({})", level, kPresets[level].name);
    level_ = level;
}

const QualityPreset& QualitySettings::Preset(int level) {
    // -1 reads Low and 7 reads High.
    return kPresets[std::clamp(level, 0, kLevels - 1)];
}
