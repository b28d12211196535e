#include "engine/ui/UiModule.h"

#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputTape.h"
#include "engine/ui/SdlInput.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/TouchController.h"
#include "engine/ui/UiCommands.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiTextures.h"

UiModule::UiModule(const EngineOptions& options) : options_(options) {
    Input::SetTouchMode(options.touch);
    UiTextures::ForgetAll();  // ids of an earlier renderer mean nothing to this run's
    InputBindings bindings = InputBindings::Load(kBindingsFile);
    for (const std::string& name : bindings.actionButtons()) Input::AddKnownButton(name);
    for (const std::string& name : bindings.actionAxes()) Input::AddKnownAxis(name);
    sdl_ = std::make_unique<SdlInput>(std::move(bindings));
    UiCommands::Register();
    Attach();
}

UiModule::~UiModule() {
    Detach();
}

void UiModule::Attach() {
    if (handler_ != 0 || options_.headless) return;
    Window* window = Window::Main();
    if (!window) return;
    handler_ = window->AddEventHandler([this](const SDL_Event& e) {
        if (sdl_) sdl_->Queue(e);
    });
}

void UiModule::Detach() {
    if (handler_ != 0)
        if (Window* window = Window::Main()) window->RemoveEventHandler(handler_);
    handler_ = 0;
}

void UiModule::OnSceneUnloading(Scene&) {
    // Pointers held on the old scene's widgets end with it (buttons held by fingers let go).
    EventSystem::Get().CancelAll();
}

void UiModule::PollEvents() {
    // The render module pumped the window's events just before this hook; they wait in the
    // queue so that this frame's edges are stamped with this frame's number.
    Attach();
    Input::BeginFrame();
    if (Window* window = Window::Main()) sdl_->SetPixelRatio(window->pixelRatio());
    sdl_->SetScreenSize(Canvas::screenSize());
    sdl_->Drain();
    sdl_->PollControllers();
    bool playing = false;
    if (Time::timeScale > 0.0f)
        for (TouchController* c : TouchController::active())
            playing = playing || RenderRegistry::Drawn(c->scene());
    sdl_->SetPlaying(playing);
    Input::FinishFrame(Time::unscaledDeltaTime);
}

void UiModule::AfterEvents() {
    InputTape::Get().Step();
}

void UiModule::Populate(UiBatch& batch) {
    UiMesh mesh(batch);
    for (const UiNode& n : UiLayout::Build()) {
        const float scale = n.canvas->scaleFactor();
        glm::mat3 toPixels(1.0f);
        toPixels[0][0] = toPixels[1][1] = scale;
        UiDrawContext ctx{mesh, toPixels * n.toCanvas, n.local, glm::vec4(1, 1, 1, n.alpha),
                          scale * std::sqrt(std::fabs(glm::determinant(glm::mat2(n.toCanvas))))};
        const Selectable* widget = n.object->GetComponent<Selectable>();
        if (widget && !widget->isActiveAndEnabled()) widget = nullptr;
        for (const auto& c : n.object->components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->isActiveAndEnabled()) continue;
            ctx.tint = glm::vec4(1, 1, 1, n.alpha);
            if (widget && g->takesWidgetTint()) ctx.tint *= widget->tint();
            g->Populate(ctx);
        }
    }
    if (TextMesh::all().empty()) return;
    const Camera* camera = Camera::main();
    if (!camera) return;
    for (const TextMesh* t : TextMesh::all())
        if (RenderRegistry::Drawn(t->scene())) t->Emit(mesh, *camera);
}

UiBatch UiModule::BuildBatch() {
    Font& font = Font::Default();
    const uint64_t generation = font.generation();
    UiBatch batch;
    Populate(batch);
    // Glyphs added this frame moved the atlas: lay the frame out again with every glyph placed.
    if (font.generation() != generation) {
        batch = UiBatch{};
        Populate(batch);
    }
    font.texture();  // uploads glyphs added after the last text asked for it
    return batch;
}

void UiModule::LateFrame(Scene&) {
    // Called once per loaded scene; the canvases of all of them make one batch.
    if (drawnFrame_ == Time::frameCount) return;
    drawnFrame_ = Time::frameCount;
    if (Renderer::Get().isNull()) {
        // Nothing will be drawn: keep the layout's results current for game code, skip the mesh.
        UiLayout::Build();
        return;
    }
    UiBatch batch = BuildBatch();
    if (!batch.commands.empty()) Renderer::Get().SubmitUi(std::move(batch));
}

void UiModule::EndFrame() {
    UiTextures::Sweep();
    Input::EndFrame();
}

void UiModule::Shutdown() {
    InputTape::Get().Stop();
    EventSystem::Get().CancelAll();
    Detach();
    sdl_.reset();
    Input::Reset();
    UiTextures::ForgetAll();
}

std::unique_ptr<EngineModule> CreateUiModule(const EngineOptions& options) {
    return std::make_unique<UiModule>(options);
}
