#pragma once
// An engine role (physics, navigation, rendering, audio, input, UI) plugged into the frame.
// Each hook runs at its named place in Engine::Frame; modules that do not need one ignore it.
class Scene;

class EngineModule {
  public:
    virtual ~EngineModule() = default;
    virtual const char* name() const = 0;

    virtual void OnSceneCreated(Scene&) {}    // before the scene's builder runs: add services
    virtual void OnSceneUnloading(Scene&) {}  // before its objects are destroyed
    virtual void PollEvents() {}              // 1: platform events into input state
    virtual void AfterEvents() {}             // 1: after console scripts: the input is settled
    virtual void DeliverCompletions() {}      // 2: HTTP, ad callbacks, between frames
    virtual void FixedStep(Scene&, float) {}  // 4: after FixedUpdate, once per fixed step (s)
    virtual void AfterUpdate(Scene&) {}       // 5: after Update and the scheduler (agents move)
    virtual void LateFrame(Scene&) {}         // 7: animation, audio, particles
    virtual void Render(Scene&) {}            // 8: world, then UI
    virtual void EndFrame() {}                // 9: after destruction and any scene switch
    virtual void BeforeWait() {}              // the loop waits for the next frame's time next
    virtual void Shutdown() {}
};
