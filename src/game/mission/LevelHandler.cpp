/*
 * Copies one row of the parallel tables into the run state and the scene when the component is
 * enabled, once every table is known to reach that row. After that, Update only watches the
 * partner flag.
 */
#include "game/mission/LevelHandler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "game/combat/npc/AI.h"
#include "game/state/GlobalConstant.h"

int LevelHandler::levelCount() const {
    // The shortest table decides: sizes 10, 10, 9, 10 and 10 give 9 levels, so any level from 0 to
    // 8 has a row everywhere.
    return static_cast<int>(
        std::min({tagetkill.size(), Numc4explosion.size(), playerPosition.size(),
                  Y_RotaionPlayer.size(), levelObjectList.size()}));
}

bool LevelHandler::HasLevel(int level, std::string* missingTable) const {
    auto missing = [&](const char* table, size_t size) {
        if (level >= 0 && static_cast<size_t>(level) < size) return false;
        if (missingTable) *missingTable = table;
        return true;
    };
    // The chain stops at the first table without the row, so missingTable names that one; a
    // negative level is reported against tagetkill.
    return !(missing("tagetkill", tagetkill.size()) ||
             missing("Numc4explosion", Numc4explosion.size()) ||
             missing("Y_RotaionPlayer", Y_RotaionPlayer.size()) ||
             missing("playerPosition", playerPosition.size()) ||
             missing("levelObjectList", levelObjectList.size()));
}

void LevelHandler::OnEnable() {
    const int level = GlobalConstant::selectedlevel;
    std::string table;
    // Checked before anything is written, so a bad level leaves the goals and the player untouched
    // instead of half set up.
    if (!HasLevel(level, &table)) {
        Log::Error("LevelHandler: level {} has no entry in {} ({} levels); the level is not set up",
                   level, table, levelCount());
        return;
    }
    const auto L = static_cast<size_t>(level);
    GlobalConstant::targetKill = tagetkill[L];
    GlobalConstant::targetc4exploded = Numc4explosion[L];
    if (FpsMain) FpsMain->SetRotation(Quat::Euler(0, Y_RotaionPlayer[L], 0));
    // HasLevel compares sizes only, so a row may still hold a null pointer; that part is then
    // skipped.
    if (player && playerPosition[L]) player->transform().SetPosition(playerPosition[L]->position());
    if (levelObjectList[L]) levelObjectList[L]->SetActive(true);
}

void LevelHandler::Update() {
    // Runs every frame while the flag is up, so a followPlayer switched on again meanwhile is
    // cleared at the next update.
    if (!GlobalConstant::isPartnerAIActive) return;
    StopFollowing(partner_1);
    StopFollowing(partner_2);
}

void LevelHandler::StopFollowing(GameObject* partner) {
    if (!partner) return;
    if (AI* ai = partner->GetComponent<AI>()) ai->followPlayer = false;
}
