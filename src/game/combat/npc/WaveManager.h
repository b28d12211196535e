#pragma once
// Runs its spawners in counted waves: a warm-up countdown, the wave (spawners released,
// "INCOMING WAVE" fading out), all of its NPCs dead, "WAVE COMPLETE" for 3 seconds with bullet
// time, the next warm-up; after the last wave the numbering starts again at 1.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

class AudioSource;
class PlayerVitals;
class NPCSpawner;
class Text;
class WarmupText;
class WaveText;

// One wave: per spawner, in the order of NpcSpawners, its count, load, delay and template.
struct MultiDimensionalInt {
    std::vector<int> NpcCounts;         // NPCs to create in this wave
    std::vector<int> NpcLoads;          // alive at one time at most
    std::vector<float> NpcDelay;        // s between spawns
    std::vector<std::string> NpcTypes;  // template names
};

class WaveManager : public Component {
  public:
    std::vector<NPCSpawner*> NpcSpawners;
    std::vector<MultiDimensionalInt> waves;
    float warmupTime = 30.0f;  // s before each wave
    AudioClipPtr waveStartFx;  // releases the spawners when the countdown ends: needed
    AudioClipPtr waveEndFx;

    float startTime = -512.0f;  // when the last wave ended
    float countDown = 0.0f;
    int NpcsToSpawn = 0;  // NPCs of the current wave
    int killedNpcs = 0;
    int waveNumber = 0;  // 0 before the first wave
    bool fxPlayed = false;
    bool fxPlayed2 = false;
    bool lastWave = false;
    AudioSource* asource = nullptr;
    PlayerVitals* FPSPlayerComponent = nullptr;
    ::WaveText* WaveText = nullptr;  // the displays; taken from the player's HUD when unset
    ::WaveText* WaveTextShadow = nullptr;
    ::WarmupText* WarmupText = nullptr;
    ::WarmupText* WarmupTextShadow = nullptr;
    Text* WarmupUIText1 = nullptr;
    Text* WarmupUIText2 = nullptr;
    glm::vec4 tempColor{1.0f};
    glm::vec4 tempColor2{1.0f};
    glm::vec2 warmupTextPos1Orig{0.0f}, warmupTextPos2Orig{0.0f};
    glm::vec2 warmupTextPos1{0.0f}, warmupTextPos2{0.0f};

    Sequence StartWave();

    void Start() override;
    void FixedUpdate() override;

  private:
    Sequence Fade();
    void ShowWave();
    void ShowCountDown();
    void SetWarmupFlags(bool begins, bool complete);
    void PlaceWidgets(const glm::vec2& a, const glm::vec2& b);
    void ColourWidgets(bool enable);
    // The steps of StartWave.
    bool NextWaveNumber();
    void WaveEndFx();
    void ArmSpawners();
    bool WarmupFrame();
    int shownRemaining_ = -512;
    int run_ = 0;  // numbers the StartWave sequences: only the latest goes on
};
