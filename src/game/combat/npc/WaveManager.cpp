#include "game/combat/npc/WaveManager.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/npc/NPCSpawner.h"
#include "game/combat/npc/PlayerSide.h"
#include "game/combat/npc/WarmupText.h"
#include "game/combat/npc/WaveText.h"

namespace {
constexpr float kCompleteShown = 3.0f;  // s "WAVE COMPLETE" stays before the countdown runs
constexpr float kFadeAfter = -2.75f;    // s of countdown past 0 at which the banner fades
constexpr float kFadeDrop = 9.0f;       // canvas units per second the fading banner sinks

float Now() {
    return static_cast<float>(Time::time);
}

template <class T>
T* DisplayOn(GameObject* object) {
    if (!object) return nullptr;
    if (T* d = object->GetComponentInChildren<T>(true)) return d;
    return &object->AddComponent<T>();
}

glm::vec2 PositionOf(Text* widget) {
    RectTransform* rt = widget ? widget->GetComponent<RectTransform>() : nullptr;
    return rt ? rt->anchoredPosition : glm::vec2(0.0f);
}
}  // namespace

void WaveManager::Start() {
    GameObject* player = PlayerSide::FindPlayer();
    FPSPlayerComponent = PlayerSide::FindVitals(player);
    asource = &gameObject().AddComponent<AudioSource>();
    asource->playOnAwake = false;
    asource->spatialBlend = 0.0f;

    GameObject* wave = nullptr;
    GameObject* waveShadow = nullptr;
    GameObject* warmup = nullptr;
    GameObject* warmupShadow = nullptr;
    PlayerSide::WaveDisplays(FPSPlayerComponent, wave, waveShadow, warmup, warmupShadow);
    if (!WaveText) WaveText = DisplayOn<::WaveText>(wave);
    if (!WaveTextShadow) WaveTextShadow = DisplayOn<::WaveText>(waveShadow);
    if (!WarmupText) WarmupText = DisplayOn<::WarmupText>(warmup);
    if (!WarmupTextShadow) WarmupTextShadow = DisplayOn<::WarmupText>(warmupShadow);

    ShowWave();
    if (WarmupText) tempColor = WarmupText->textColor;
    if (WarmupTextShadow) tempColor2 = WarmupTextShadow->textColor;
    ShowCountDown();

    if (!WarmupUIText1 && WarmupText) WarmupUIText1 = WarmupText->GetComponent<Text>();
    if (!WarmupUIText2 && WarmupTextShadow) WarmupUIText2 = WarmupTextShadow->GetComponent<Text>();
    warmupTextPos1Orig = PositionOf(WarmupUIText1);
    warmupTextPos2Orig = PositionOf(WarmupUIText2);
    StartCoroutine("StartWave", StartWave());
}

void WaveManager::FixedUpdate() {
    if (NpcsToSpawn - killedNpcs != shownRemaining_) ShowWave();
}

void WaveManager::ShowWave() {
    shownRemaining_ = NpcsToSpawn - killedNpcs;
    for (::WaveText* d : {WaveText, WaveTextShadow}) {
        if (!d) continue;
        d->waveGui = waveNumber;
        d->waveGui2 = shownRemaining_;
        d->Refresh();
    }
}

void WaveManager::ShowCountDown() {
    for (::WarmupText* d : {WarmupText, WarmupTextShadow}) {
        if (!d) continue;
        d->warmupGui = countDown;
        d->Refresh();
    }
}

void WaveManager::SetWarmupFlags(bool begins, bool complete) {
    for (::WarmupText* d : {WarmupText, WarmupTextShadow}) {
        if (!d) continue;
        d->waveBegins = begins;
        d->waveComplete = complete;
        d->Refresh();
    }
}

void WaveManager::PlaceWidgets(const glm::vec2& a, const glm::vec2& b) {
    if (WarmupUIText1)
        if (auto* rt = WarmupUIText1->GetComponent<RectTransform>()) rt->anchoredPosition = a;
    if (WarmupUIText2)
        if (auto* rt = WarmupUIText2->GetComponent<RectTransform>()) rt->anchoredPosition = b;
}

void WaveManager::ColourWidgets(bool enable) {
    if (WarmupUIText1) {
        WarmupUIText1->SetEnabled(enable);
        WarmupUIText1->color = tempColor;
    }
    if (WarmupUIText2) {
        WarmupUIText2->SetEnabled(enable);
        WarmupUIText2->color = tempColor2;
    }
}

// Steps to the next wave (back to the first after the last); false when there are none.
bool WaveManager::NextWaveNumber() {
    const int count = static_cast<int>(waves.size());
    if (count == 0) {
        Log::Error("WaveManager '{}': no waves to run", gameObject().name());
        return false;
    }
    if (waveNumber > count) {
        waveNumber = 1;
    } else if (waveNumber < count) {
        ++waveNumber;
    } else {
        waveNumber = 1;
        lastWave = true;
    }
    return true;
}

// From the second wave on: the end-of-wave sound with a moment of bullet time.
void WaveManager::WaveEndFx() {
    if (waveNumber >= 2 || lastWave) {
        startTime = Now();
        SetWarmupFlags(false, true);
        if (waveEndFx && !fxPlayed2) {
            if (asource) asource->PlayOneShot(waveEndFx, 1.0f);
            PlayerSide::ActivateBulletTime(FPSPlayerComponent, 1.0f);
            fxPlayed2 = true;
        }
        lastWave = false;
    }
}

// Hands each spawner its part of the wave, paused until the countdown ends.
void WaveManager::ArmSpawners() {
    const MultiDimensionalInt& w = waves[static_cast<size_t>(waveNumber - 1)];
    for (size_t k = 0; k < NpcSpawners.size(); ++k) {
        NPCSpawner* spawner = NpcSpawners[k];
        if (!spawner) continue;
        spawner->NPCTemplate = k < w.NpcTypes.size() ? w.NpcTypes[k] : std::string();
        spawner->NpcsToSpawn = k < w.NpcCounts.size() ? w.NpcCounts[k] : 0;
        spawner->maxActiveNpcs = k < w.NpcLoads.size() ? w.NpcLoads[k] : 0;
        spawner->spawnDelay = k < w.NpcDelay.size() ? w.NpcDelay[k] : 0.0f;
        NpcsToSpawn += spawner->NpcsToSpawn;
        spawner->pauseSpawning = true;
        spawner->spawnedNpcAmt = 0;
        spawner->huntPlayer = true;
        spawner->unlimitedSpawning = false;
        spawner->WaveManager = this;
    }
}

// One frame of the countdown: the text, the release of the spawners at zero; true once the
// banner starts to fade and the sequence ends.
bool WaveManager::WarmupFrame() {
    PlaceWidgets(warmupTextPos1Orig, warmupTextPos2Orig);
    warmupTextPos1 = warmupTextPos1Orig;
    warmupTextPos2 = warmupTextPos2Orig;
    if (Now() - startTime > kCompleteShown) {
        for (::WarmupText* d : {WarmupText, WarmupTextShadow})
            if (d) d->waveComplete = false;
        countDown -= Time::deltaTime;
        ShowCountDown();
    }
    ColourWidgets(true);
    if (countDown <= 0.0f && waveStartFx && !fxPlayed) {
        for (NPCSpawner* spawner : NpcSpawners)
            if (spawner) spawner->pauseSpawning = false;
        SetWarmupFlags(true, false);
        fxPlayed = true;
        fxPlayed2 = false;
        if (asource) asource->PlayOneShot(waveStartFx, 1.0f);
    }
    if (countDown <= kFadeAfter) {
        StartCoroutine("Fade", Fade());
        fxPlayed = false;
        return true;
    }
    return false;
}

Sequence WaveManager::StartWave() {
    // A wave whose soldiers all die before its banner has faded starts the next one while the
    // old sequence still runs: the new one takes over, or the two would share the countdown and
    // the release flag and the next wave might never be let out.
    const int run = ++run_;
    fxPlayed = false;
    countDown = warmupTime;
    ShowCountDown();
    killedNpcs = 0;
    NpcsToSpawn = 0;

    if (!NextWaveNumber()) co_return;
    ShowWave();

    tempColor.a = 1.0f;
    tempColor2.a = 1.0f;
    SetWarmupFlags(false, false);
    WaveEndFx();
    ArmSpawners();
    ShowWave();

    for (;;) {
        if (run != run_) co_return;
        if (WarmupFrame()) co_return;
        co_await NextFrame{};
    }
}

Sequence WaveManager::Fade() {
    const int run = run_;
    for (;;) {
        if (run != run_) co_return;
        tempColor.a -= Time::deltaTime;
        tempColor2.a -= Time::deltaTime;
        warmupTextPos1.y += kFadeDrop * Time::deltaTime;
        warmupTextPos2.y += kFadeDrop * Time::deltaTime;
        PlaceWidgets(warmupTextPos1, warmupTextPos2);
        ColourWidgets(true);
        if (tempColor.a <= 0.0f && tempColor2.a <= 0.0f) {
            ColourWidgets(false);
            co_return;
        }
        co_await NextFrame{};
    }
}
