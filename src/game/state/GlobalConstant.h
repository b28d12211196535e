#pragma once
// The run state: plain values the game's components share for the life of the process, without
// holding references to each other. Never saved; scene loads leave it alone; each mission start
// resets its own subset (the mission controller does that, not this record).
//
// One-shot signals (isHited, coinsBoxTrigger, C4Exlosion, ...) are set only by their producer and
// cleared only by their one consumer, which may see them in the frame they were set or the next.
struct GlobalConstant {
    // Level and goals
    static inline int selectedlevel = 0;     // zero-based level being played
    static inline int currentLevel = 0;      // copy of the chosen level
    static inline int targetKill = 0;        // enemies to kill in this mission
    static inline int targetc4exploded = 0;  // charges to detonate in this mission

    // Mission progress and end state
    static inline int totalKill = 0;               // enemies killed in this mission
    static inline int totalc4exploded = 0;         // charges detonated in this mission
    static inline int TargetHelicpterDestroy = 0;  // helicopters destroyed in this run
    static inline int rewardCount = 0;             // coins earned by the last won mission
    static inline bool isGameOver = false;         // the mission is lost
    static inline bool isSuccess = false;          // the mission is won
    static inline bool isPause = false;            // play is paused by a menu

    // Signals between the player's components and the mission
    static inline bool isNearToDie = false;        // hit points 30 or less after a hit
    static inline int numOfGarnad = 3;             // grenades granted at each mission start
    static inline int numOfGarnadUsed = 0;         // grenades left in this mission
    static inline bool isGarnadeFinished = false;  // a grenade was asked for with none left
    static inline bool isHited = false;            // a shot hit an NPC without killing it
    static inline bool isAutoFire = true;          // fire while the aim ray rests on a target
    static inline float senstivity = 3;            // look sensitivity

    // Partner NPCs
    static inline int deathCountPartner = 0;       // partner deaths in this mission
    static inline bool isPartnerDie = false;       // two or more partners died
    static inline bool isPartnerAIActive = false;  // a charge went off: partners stop following

    // Demolition
    static inline int c4pointId = -1;            // demolition point the player is (last) at
    static inline bool isInC4State = false;      // planting mode
    static inline bool isC4buttonPress = false;  // the charge for the current point is placed
    static inline float C4DestroyTime = 0;       // seconds left on the countdown; <= 0 is none
    static inline bool C4Exlosion = false;       // the countdown just ended: explode now

    // Screens and rewards
    static inline int watchVideo = 1;            // reward code of the next completed video (1-6)
    static inline bool isGunStor = false;        // free-coins screen opened from the gun store
    static inline bool coinsBoxTrigger = false;  // the player just touched a coin chest
    static inline bool isbuyItem = false;        // a gun was bought since the store opened
    static inline int ammoCount = 0;             // shown in the store's ammunition label

    // For tests only: puts every field back to its process-start value, so each test starts as
    // a fresh process would. The game never calls it: the record is never reset as a whole.
    static void ResetToDefaults();
};
