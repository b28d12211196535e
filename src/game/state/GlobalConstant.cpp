/*
 * Writes each field of the record back to the value its declaration starts with; a default changed
 * or a field added there has to be repeated here, or a test would start with state left by the one
 * before it.
 */
#include "game/state/GlobalConstant.h"

void GlobalConstant::ResetToDefaults() {
    selectedlevel = 0;
    currentLevel = 0;
    targetKill = 0;
    targetc4exploded = 0;
    totalKill = 0;
    totalc4exploded = 0;
    TargetHelicpterDestroy = 0;
    rewardCount = 0;
    isGameOver = false;
    isSuccess = false;
    isPause = false;
    isNearToDie = false;
    numOfGarnad = 3;
    numOfGarnadUsed = 0;
    isGarnadeFinished = false;
    isHited = false;
    isAutoFire = true;
    senstivity = 3;
    deathCountPartner = 0;
    isPartnerDie = false;
    isPartnerAIActive = false;
    c4pointId = -1;
    isInC4State = false;
    isC4buttonPress = false;
    C4DestroyTime = 0;
    C4Exlosion = false;
    watchVideo = 1;
    isGunStor = false;
    coinsBoxTrigger = false;
    isbuyItem = false;
    ammoCount = 0;
}
