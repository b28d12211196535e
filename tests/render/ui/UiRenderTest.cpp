// The UI drawn for real offscreen: panels, images with fills and pictures, text from the font
// atlas, the touch kit, world text, read back from the screen.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/ContentFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineOptions.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/TouchController.h"
#include "engine/ui/TouchZone.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiModule.h"

class UiRenderTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;  // half the reference: canvas scale 0.5

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Time::Reset();
        Input::Reset();
        EngineOptions options;
        options.offscreen = true;
        options.width = kWidth;
        options.height = kHeight;
        const bool contextMade =
            Engine::Get().AddModule(std::make_unique<RenderModule>(options)).window() != nullptr;
        // A context without a renderer means our own GL programs failed to build: that is a
        // fault to report, not a machine that cannot draw.
        if (contextMade && Renderer::Get().isNull()) FAIL() << "the GL programs do not build";
        if (Renderer::Get().isNull()) GTEST_SKIP() << "no OpenGL ES 3 context can be made here";
    }
    void TearDown() override {
        Engine::Get().Shutdown();
        Input::SetTouchMode(false);
        Time::Reset();
    }
    // touch: the phone layout, mouse clicks acting as touches.
    void Load(std::function<void(Scene&)> build, bool touch = true) {
        EngineOptions options;
        options.offscreen = true;
        options.touch = touch;
        Engine::Get().AddModule(CreateUiModule(options));
        SceneManager& sm = SceneManager::Get();
        sm.Register("Render", 0, std::move(build));
        Engine::Get().Connect();
        sm.LoadScene("Render");
        sm.SwitchIfPending();
        Engine::Get().Frame(0.02f);
    }
    // The scene and its UI as they are now (rows top first).
    RgbaImage Draw() {
        Renderer& r = Renderer::Get();
        r.SubmitUi(Engine::Get().GetModule<UiModule>()->BuildBatch());
        r.RenderFrame(*SceneManager::Get().active());
        RgbaImage image;
        EXPECT_TRUE(r.ReadPixels(image));
        if (const char* dir = std::getenv("RENDER_TEST_DUMP"))
            Screenshot::Write(image,
                              std::string(dir) + "/" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                  ".png");
        return image;
    }
    // Pixels in a box (pixels) whose colour passes a test.
    static int Count(const RgbaImage& img, int x0, int y0, int x1, int y1,
                     const std::function<bool(glm::u8vec4)>& test) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(img.At(x, y)) ? 1 : 0;
        return n;
    }
    static bool Reddish(glm::u8vec4 c) { return c.r > 180 && c.g < 60 && c.b < 60; }
    static bool Bright(glm::u8vec4 c) { return c.r > 180 && c.g > 180 && c.b > 180; }
};

TEST_F(UiRenderTest, panels_fills_and_text_land_where_the_layout_puts_them) {
    Image* ring = nullptr;
    Load([&](Scene& s) {
        GameObject& cam = s.CreateGameObject("Main Camera");
        cam.SetTag("MainCamera");
        Camera& c = cam.AddComponent<Camera>();
        c.clearFlags = CameraClearFlags::SolidColor;
        c.backgroundColor = {0, 0, 0, 1};
        Canvas& canvas = UiFactory::CreateCanvas(s, "Menu");
        // Reference units: a red bar across the top 100 units, 50 pixels here.
        UiFactory::CreateImage(canvas.transform(), "Bar", {Anchor::TopLeft, {0, 0}, {1280, 100}},
                               {1, 0, 0, 1});
        UiFactory::CreateText(canvas.transform(), "Title", {Anchor::TopLeft, {0, 0}, {1280, 100}},
                              "MISSION 4", 72.0f);
        // Chinese, Korean, Japanese: drawn from the CJK font when the system has one, as boxes
        // otherwise; either way something shows.
        UiFactory::CreateText(canvas.transform(), "Languages",
                              {Anchor::TopLeft, {400, 300}, {800, 120}}, "设置 설정 設定 Ñandú",
                              56.0f);
        ring = &UiFactory::CreateImage(canvas.transform(), "Timer",
                                       {Anchor::BottomLeft, {40, -40}, {200, 200}}, {1, 0, 0, 1});
        ring->type = ImageType::Filled;
        ring->fillMethod = FillMethod::Radial360;
        ring->fillAmount = 0.25f;
    });
    const RgbaImage img = Draw();
    ASSERT_EQ(img.width, kWidth);
    // The bar: red at its ends (the title sits in the middle), black below it.
    EXPECT_EQ(Count(img, 0, 0, 60, 50, Reddish), 60 * 50);
    EXPECT_EQ(Count(img, 0, 52, 640, 100, Reddish), 0);
    // The title: white glyphs in the bar's middle, centred.
    const int title = Count(img, 200, 5, 440, 45, Bright);
    EXPECT_GT(title, 300);
    EXPECT_EQ(Count(img, 0, 0, 150, 50, Bright), 0);
    EXPECT_GT(Count(img, 200, 150, 600, 210, Bright), 200);
    // A quarter of the timer from twelve o'clock: the top-right quarter of its square only.
    // The square covers x 20-120, y 240-340 here.
    EXPECT_GT(Count(img, 72, 242, 118, 288, Reddish), 40 * 40);
    EXPECT_EQ(Count(img, 22, 242, 68, 338, Reddish), 0);
    EXPECT_EQ(Count(img, 72, 292, 118, 338, Reddish), 0);
}

TEST_F(UiRenderTest, the_touch_kit_draws_its_visible_controls_and_world_text_faces_the_camera) {
    TouchController* kit = nullptr;
    Load([&](Scene& s) {
        GameObject& cam = s.CreateGameObject("Main Camera");
        cam.SetTag("MainCamera");
        Camera& c = cam.AddComponent<Camera>();
        c.clearFlags = CameraClearFlags::SolidColor;
        c.backgroundColor = {0, 0, 0, 1};
        Canvas& hud = UiFactory::CreateCanvas(s, "HUD");
        kit = &UiFactory::CreateTouchController(hud.transform());
        GameObject& code = s.CreateGameObject("Code");
        code.transform().SetPosition({0, 0, 5});
        TextMesh& t = code.AddComponent<TextMesh>();
        t.text = "7391";
        t.characterSize = 1.0f;
        t.color = {1, 0, 0, 1};
    });
    TouchZone* fire = kit->GetZone("Fire");
    const glm::vec2 at = fire->GetComponent<RectTransform>()->screenCenter();
    RgbaImage img = Draw();
    auto lit = [](glm::u8vec4 c) { return c.r > 40; };
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    EXPECT_GT(Count(img, x - 5, y - 5, x + 5, y + 5, lit), 90);
    // The world text: red digits around the middle of the view.
    EXPECT_GT(Count(img, 250, 130, 390, 230, Reddish), 200);

    fire->SetHidden(true);
    img = Draw();
    EXPECT_EQ(Count(img, x - 5, y - 5, x + 5, y + 5, lit), 0);
}

namespace {
void PushClick(glm::vec2 pixels, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    const float ratio = Window::Main()->pixelRatio();
    e.button.x = static_cast<int>(pixels.x / ratio);
    e.button.y = static_cast<int>(pixels.y / ratio);
    SDL_PushEvent(&e);
}
}  // namespace

TEST_F(UiRenderTest, window_clicks_press_menu_buttons_and_keys_feed_named_buttons) {
    std::string pressed;
    Button* play = nullptr;
    Load(
        [&](Scene& s) {
            Canvas& canvas = UiFactory::CreateCanvas(s, "Menu");
            play = &UiFactory::CreateButton(canvas.transform(), "btnPlay",
                                            {Anchor::Center, {0, 0}, {300, 100}}, "PLAY");
            play->onClickName = [&](const std::string& n) { pressed = n; };
        },
        false);
    const glm::vec2 at = play->GetComponent<RectTransform>()->screenCenter();
    PushClick(at, true);
    Engine::Get().Frame(0.02f);
    EXPECT_TRUE(play->isPressed());
    PushClick(at, false);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_SPACE;
    SDL_PushEvent(&key);
    Engine::Get().Frame(0.02f);
    EXPECT_EQ(pressed, "btnPlay");
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_FALSE(Input::GetButton("Fire"));  // the click went to the button, not the game
}

TEST_F(UiRenderTest, with_touch_on_a_mouse_click_is_a_finger_on_the_touch_kit) {
    TouchController* kit = nullptr;
    Load([&](Scene& s) {
        Canvas& hud = UiFactory::CreateCanvas(s, "HUD");
        kit = &UiFactory::CreateTouchController(hud.transform());
    });
    EXPECT_EQ(kit->layoutName(), "phone");
    const glm::vec2 at = kit->GetZone("Reload")->GetComponent<RectTransform>()->screenCenter();
    PushClick(at, true);
    Engine::Get().Frame(0.02f);
    EXPECT_TRUE(Input::GetButtonDown("Reload"));
    ASSERT_EQ(Input::touchCount(), 1);
    // Touches and the mouse read with the camera's bottom-left origin.
    EXPECT_NEAR(Input::GetTouch(0).position.y, kHeight - at.y, 1.0f);
    EXPECT_NEAR(Input::mousePosition().y, kHeight - at.y, 1.0f);
    EXPECT_FALSE(Input::cursorLocked());  // touch play never captures the mouse
    PushClick(at, false);
    Engine::Get().Frame(0.02f);
    EXPECT_TRUE(Input::GetButtonUp("Reload"));
}

TEST_F(UiRenderTest, a_game_controller_feeds_sticks_triggers_dpad_and_buttons) {
    // The offscreen window never has focus, and SDL drops controller input to unfocused windows.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    Load([](Scene&) {}, false);
    const int device = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(device);
    ASSERT_NE(pad, nullptr);
    Engine::Get().Frame(0.02f);  // the controller is announced and opened

    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // stick pushed up
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    Engine::Get().Frame(0.02f);
    EXPECT_NEAR(Input::GetAxisRaw("Joystick Move Y"), 1.0f, 1e-3);
    EXPECT_NEAR(Input::GetAxisRaw("Xbox R Trigger"), 1.0f, 1e-3);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Xbox Dpad X"), -1.0f);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));

    // Unplugged while held: everything it held lets go.
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(device);
    Engine::Get().Frame(0.02f);
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_EQ(Input::GetAxisRaw("Joystick Move Y"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Xbox R Trigger"), 0.0f);
}

TEST_F(UiRenderTest, a_decoded_picture_draws_its_own_pixels_at_its_own_aspect) {
    // An ad card's picture as the game ships it, decoded from its PNG bytes.
    std::ifstream in(ContentFolder::Path() / "ads" / "night_ops.png", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::shared_ptr<Texture> texture = Texture::Decode(
        reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "night_ops.png", 1024);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->width(), 384);
    texture->repeat = false;
    Load([&](Scene& s) {
        GameObject& cam = s.CreateGameObject("Main Camera");
        cam.SetTag("MainCamera");
        Camera& c = cam.AddComponent<Camera>();
        c.clearFlags = CameraClearFlags::SolidColor;
        c.backgroundColor = {0, 0, 0, 1};
        Canvas& canvas = UiFactory::CreateCanvas(s, "Card");
        // Twice the picture's width of frame (reference units are two pixels here): the picture
        // keeps its shape in the middle, one pixel a texel.
        Image& frame = UiFactory::CreateImage(canvas.transform(), "Picture",
                                              {Anchor::TopLeft, {0, 0}, {1280, 304}}, {1, 1, 1, 1});
        frame.sprite = std::make_shared<Sprite>(texture);
        frame.preserveAspect = true;
    });
    const RgbaImage img = Draw();
    const int left = (kWidth - 384) / 2;
    long long difference = 0;
    for (int y = 0; y < 152; y += 4)
        for (int x = 0; x < 384; x += 4) {
            const glm::u8vec4 shown = img.At(left + x, y);
            const auto* texel = &texture->pixels()[(static_cast<size_t>(y) * 384 + x) * 4];
            for (int ch = 0; ch < 3; ++ch) difference += std::abs(int(shown[ch]) - int(texel[ch]));
        }
    EXPECT_LT(difference / (38 * 96 * 3), 6);  // mean per channel, out of 255
    auto black = [](glm::u8vec4 c) { return c.r < 8 && c.g < 8 && c.b < 8; };
    EXPECT_EQ(Count(img, 0, 0, left - 2, 152, black), (left - 2) * 152);
    EXPECT_EQ(Count(img, left + 386, 0, kWidth, 152, black), (kWidth - left - 386) * 152);
}
