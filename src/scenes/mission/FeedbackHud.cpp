/*
 * Registers the hit-marker looks as templates and builds the part of the HUD that uses them, along
 * with the object that speaks the instructions. The two halves meet only through the names from
 * MarkerName: Build gives the controller names, not objects, so RegisterTemplates has to have run
 * by the time a marker is popped. Build itself makes no marker; it leaves a layer, a spawn point
 * and a silent audio source for the two controllers to work with.
 */
#include "scenes/mission/FeedbackHud.h"

#include <fmt/format.h>

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Console.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiFactory.h"
#include "game/mission/HitMarkerPop.h"
#include "game/mission/HitPointShowController.h"
#include "game/mission/InstructionController.h"

namespace {
// Must match the looks registered in RegisterTemplates, numbered from 0; a higher count would hand
// the controller a name that has no template.
constexpr int kMarkerLooks = 3;
const glm::vec4 kMarkerColour{1.0f, 0.95f, 0.85f, 1.0f};
// The order here becomes the order of instructionclip, so a line added in the middle shifts the
// index of those after it.
const char* const kInstructionLines[] = {
    "voice_instruction_eliminate_enemies.wav", "voice_instruction_plant_charge.wav",
    "voice_instruction_enter_code.wav",        "voice_instruction_get_clear.wav",
    "voice_instruction_protect_squad.wav",
};

std::string MarkerName(int look) {
    return fmt::format("HUD/hitMarker/{}", look);
}

// A marker's root: a fixed-size rectangle in the middle of whatever it is moved under, carrying
// its animation and the controller whose DestroyObj the animation ends with.
GameObject& MarkerRoot(Scene& scene, int look) {
    GameObject& root = scene.CreateGameObject(MarkerName(look));
    RectTransform& rect = root.AddComponent<RectTransform>();
    // With both anchors on one point, sizeDelta is the size itself and does not stretch with the
    // parent.
    rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
    rect.sizeDelta = {48.0f, 48.0f};
    // Unlike the controller in Build, this one is given no looks, spawn point or parent: it is
    // here for the marker's own removal.
    root.AddComponent<HitPointShowController>();
    root.AddComponent<HitMarkerPop>();
    return root;
}

GameObject& Ticks(Scene& scene) {
    GameObject& root = MarkerRoot(scene, 0);
    // Four short bars around the centre, each turned 45 degrees: an open cross.
    const glm::vec2 at[] = {{-14, -14}, {14, -14}, {-14, 14}, {14, 14}};
    for (int i = 0; i < 4; ++i) {
        Image& bar = UiFactory::CreateImage(root.transform(), fmt::format("Tick{}", i),
                                            {{0.5f, 0.5f}, at[i], {5, 16}}, kMarkerColour);
        bar.raycastTarget = false;
        // Ticks 0 and 3 lie on one diagonal, 1 and 2 on the other, and each bar is turned along
        // its own. The centres are about 19.8 from the middle and the bars 16 long, which leaves
        // an opening of about 12 around the aim point.
        if (auto* r = bar.GetComponent<RectTransform>())
            r->rotation = (i == 0 || i == 3) ? -45 : 45;
    }
    return root;
}

GameObject& RingMarker(Scene& scene) {
    GameObject& root = MarkerRoot(scene, 1);
    UiFactory::CreateImage(root.transform(), "Ring", {{0.5f, 0.5f}, {0, 0}, {40, 40}},
                           kMarkerColour, Sprite::Ring(0.18f))
        .raycastTarget = false;
    return root;
}

GameObject& Spark(Scene& scene) {
    GameObject& root = MarkerRoot(scene, 2);
    UiFactory::CreateImage(root.transform(), "Dot", {{0.5f, 0.5f}, {0, 0}, {14, 14}},
                           {1.0f, 0.55f, 0.2f, 1.0f}, Sprite::Circle())
        .raycastTarget = false;
    UiFactory::CreateImage(root.transform(), "Halo", {{0.5f, 0.5f}, {0, 0}, {34, 34}},
                           kMarkerColour, Sprite::Ring(0.1f))
        .raycastTarget = false;
    return root;
}
}  // namespace

void FeedbackHud::RegisterTemplates() {
    Templates::Register(MarkerName(0), Ticks);
    Templates::Register(MarkerName(1), RingMarker);
    Templates::Register(MarkerName(2), Spark);
    // The count is taken when the variable is read, not when it is registered.
    Console::Get().RegisterVar("hud.hitMarkers",
                               [] { return std::to_string(HitMarkerPop::LiveCount()); });
}

void FeedbackHud::Build(Scene& scene, Transform& canvas) {
    RectTransform& layer =
        UiFactory::CreateRect(canvas, "HitMarkers", {{0.5f, 0.5f}, {0, 0}, {10, 10}});
    RectTransform& spawn = UiFactory::CreateRect(layer.transform(), "HitMarkerSpawn",
                                                 {{0.5f, 0.5f}, {0, 0}, {10, 10}});
    HitPointShowController& markers = layer.gameObject().AddComponent<HitPointShowController>();
    // Looks are listed by template name, in the same order as their numbers.
    for (int look = 0; look < kMarkerLooks; ++look)
        markers.hitPointPrefeb.push_back(MarkerName(look));
    // New markers start at the spawn point and hang under the layer, so both must belong to this
    // canvas. Their size is fixed, so the small layer does not limit them.
    markers.genPos = &spawn.transform();
    markers.parent = &layer.transform();

    GameObject& voice = scene.CreateGameObject("InstructionVoice", &canvas);
    AudioSource& source = voice.AddComponent<AudioSource>();
    // Nothing sounds until a line is asked for, and with no spatial blend it is equally loud
    // wherever the listener stands.
    source.playOnAwake = false;
    source.spatialBlend = 0.0f;
    source.volume = InstructionController::kVolume;
    InstructionController& lines = voice.AddComponent<InstructionController>();
    // The clips are loaded now rather than when first spoken, and each is added without a check,
    // so the indices keep matching kInstructionLines.
    for (const char* file : kInstructionLines)
        lines.instructionclip.push_back(AudioClip::Load(std::string("sounds/") + file));
    lines.source = &source;
}
