/*
 * Pushes synthetic SDL events into the queue, runs one engine frame to have them handled, then
 * checks the effect on handlers, the quit flag or the drawn pixels. Each push needs a following
 * frame before its result can be checked.
 */
#include <SDL2/SDL.h>

#include "RenderFixture.h"
#include "engine/render/Window.h"

namespace {
class WindowEventsTest : public RenderFixture {
  protected:
    static void PushKey(SDL_Keycode key) {
        // Zeroed first, so only the type and keycode carry values; SDL copies the event, so a
        // local is enough.
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
};

TEST_F(WindowEventsTest, pumped_events_reach_every_handler_and_quit_stops_the_engine) {
    Load([](Scene& s) { AddCamera(s, {0, 1, 0}, {0, 1, 1}); });
    Window* w = Window::Main();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->width(), kWidth);
    EXPECT_EQ(w->height(), kHeight);
    int first = 0, second = 0;
    // The comparison adds 1 for a key press and 0 for any other event the window delivers.
    w->AddEventHandler([&](const SDL_Event& e) { first += e.type == SDL_KEYDOWN; });
    const int id = w->AddEventHandler([&](const SDL_Event& e) { second += e.type == SDL_KEYDOWN; });
    PushKey(SDLK_a);
    Frames(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // Dropping the second handler must leave the first connected: the next key takes the counts to
    // 2 and 1.
    w->RemoveEventHandler(id);
    PushKey(SDLK_b);
    Frames(1);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);

    EXPECT_FALSE(Engine::Get().quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Frames(1);
    EXPECT_TRUE(Engine::Get().quitRequested());
    EXPECT_EQ(Engine::Get().exitStatus(), 0);
}

TEST_F(WindowEventsTest, f3_shows_the_developer_overlay_over_the_picture) {
    RenderSettings::ambientLight = glm::vec3(0.0f);
    Load([](Scene& s) {
        GameObject& cam = AddCamera(s, {0, 1, 0}, {0, 1, 1});
        cam.GetComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
        cam.GetComponent<Camera>()->backgroundColor = glm::vec4(1, 1, 1, 1);
    });
    Frames(1);
    // Counts dark pixels in the top-left 80 by 40 block, 3200 in all; the white background alone
    // gives 0.
    auto darkPixels = [](const RgbaImage& img) {
        int n = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 80; ++x) n += img.At(x, y).r < 128;
        return n;
    };
    EXPECT_EQ(darkPixels(Draw()), 0);
    PushKey(SDLK_F3);
    Frames(1);
    EXPECT_TRUE(Renderer::Get().overlayVisible);
    EXPECT_GT(darkPixels(Draw()), 200);  // its shaded panel with the figures
    PushKey(SDLK_F3);
    Frames(1);
    EXPECT_EQ(darkPixels(Draw()), 0);
}
}  // namespace
