// What the UI draws, read back from the batch it hands the renderer: fills, text wrapping and
// glyph fallback, tweens.
#include <cmath>

#include "UiFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/Utf8.h"

namespace {
// Adds up the triangles, each as half the absolute cross product of two edges, so the winding does
// not matter. Overlapping triangles are counted twice, and an empty batch gives 0.
float Area(const UiBatch& b) {
    float area = 0.0f;
    for (size_t i = 0; i + 2 < b.indices.size(); i += 3) {
        const glm::vec2 p = b.vertices[b.indices[i]].pos, q = b.vertices[b.indices[i + 1]].pos,
                        r = b.vertices[b.indices[i + 2]].pos;
        area += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return area;
}
}  // namespace

class DrawTest : public UiFixture {
  protected:
    Canvas* canvas = nullptr;
    // Builds the batch anew from the components as they are now, so a test can change a field and
    // read the result without running a frame.
    UiBatch Batch() { return Engine::Get().GetModule<UiModule>()->BuildBatch(); }
};

TEST_F(DrawTest, fills_cover_their_share_of_the_image) {
    Image* img = nullptr;
    Load([&](Scene& s) {
        canvas = &UiFactory::CreateCanvas(s, "Hud");
        img = &UiFactory::CreateImage(canvas->transform(), "Ring",
                                      {Anchor::TopLeft, {100, 100}, {200, 200}});
        img->type = ImageType::Filled;
    });
    const float full = 200.0f * 200.0f;
    img->fillMethod = FillMethod::Radial360;
    // Eighths of a turn on a square: each eighth is one triangle from the centre to an edge.
    for (float amount : {0.125f, 0.375f, 0.5f, 0.625f, 1.0f}) {
        img->fillAmount = amount;
        EXPECT_NEAR(Area(Batch()) / full, amount, 1e-3) << amount;
    }
    // The image runs from 100 to 300 on both axes, so its centre is (200, 200). With y growing
    // downwards, top right means x of at least 200 and y of at most 200.
    img->fillAmount = 0.25f;  // a quarter from the top, clockwise: the top-right quadrant only
    for (const UiVertex& v : Batch().vertices) {
        EXPECT_GE(v.pos.x, 200.0f - 1e-3f);
        EXPECT_LE(v.pos.y, 200.0f + 1e-3f);
    }
    img->fillAmount = 0.0f;
    EXPECT_TRUE(Batch().vertices.empty());

    img->fillMethod = FillMethod::Horizontal;
    img->fillAmount = 0.3f;
    EXPECT_NEAR(Area(Batch()), full * 0.3f, 1e-2);

    // Turned a quarter in the screen plane about its centre.
    img->type = ImageType::Simple;
    auto* rt = img->GetComponent<RectTransform>();
    rt->sizeDelta = {200, 100};
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {200, 200};
    // The rectangle now spans x 100 to 300 and y 150 to 250. Its top-left corner lies at (-100,
    // -50) from the centre; a clockwise quarter turn makes that (50, -100), which lands on (250,
    // 100). The check below also relies on the quad's first vertex being that corner.
    rt->rotation = 90.0f;
    const UiBatch b = Batch();
    ASSERT_EQ(b.vertices.size(), 4u);
    EXPECT_NEAR(b.vertices[0].pos.x, 250.0f, 1e-3);  // the top-left corner turns to the top-right
    EXPECT_NEAR(b.vertices[0].pos.y, 100.0f, 1e-3);
}

TEST_F(DrawTest, text_wraps_at_its_width_between_words_and_between_cjk_characters) {
    Font& font = Font::Default();
    const TextLayout words = TextLayout::Run(font, "The quick brown fox jumps over", 28, 200.0f);
    EXPECT_GE(words.lines.size(), 2u);
    for (const TextLine& l : words.lines) EXPECT_LE(l.width, 200.0f);
    // No line starts with the space it broke at.
    for (const TextLine& l : words.lines) EXPECT_NE(words.chars[l.first], U' ');

    // There is no space among these 11 characters, so a layout that broke only at spaces would
    // give one line far wider than 100.
    const TextLayout cjk = TextLayout::Run(font, "任务完成了敌人都被消灭", 28, 100.0f);
    EXPECT_GE(cjk.lines.size(), 3u);
    for (const TextLine& l : cjk.lines) EXPECT_LE(l.width, 100.0f);

    // A width of 0 means no limit, so the line break in the text is the only thing that splits it.
    const TextLayout lines = TextLayout::Run(font, "one\ntwo", 28, 0.0f);
    EXPECT_EQ(lines.lines.size(), 2u);
    EXPECT_NEAR(lines.size.y, 2.0f * lines.lineHeight, 1e-3);
}

TEST_F(DrawTest, glyphs_come_from_dejavu_then_the_cjk_font_then_a_box) {
    Font& font = Font::Default();
    // The face number tells where a glyph was found: 0 is the main font, 1 the fallback and -1
    // neither.
    EXPECT_EQ(font.GetGlyph(U'A', 32).face, 0);
    EXPECT_EQ(font.GetGlyph(U'é', 32).face, 0);
    const Glyph& han = font.GetGlyph(U'中', 32);
    // The fallback font may not be present where the tests run, so both outcomes are accepted,
    // each with its own expected face.
    if (font.hasFallback()) {
        EXPECT_EQ(han.face, 1);
        EXPECT_EQ(font.GetGlyph(U'한', 32).face, 1);
        EXPECT_EQ(font.GetGlyph(U'の', 32).face, 1);
    } else {
        EXPECT_EQ(han.face, -1);
    }
    const Glyph& none = font.GetGlyph(0x10FFFD, 32);  // private use: in no font
    EXPECT_EQ(none.face, -1);
    EXPECT_GT(none.w, 0);  // drawn as a box, not nothing
}

TEST_F(DrawTest, malformed_utf8_shows_replacement_characters_and_keeps_the_rest) {
    struct Case {
        std::string bytes;
        std::u32string expect;
    };
    // A broken sequence gives one replacement character, not one for each byte: a cut-off one, an
    // overlong one and an encoded surrogate all do. The text after \xFF is a separate literal
    // because a hex escape takes in each hex digit that follows, and b is one.
    for (const Case& c :
         {Case{"ok", U"ok"}, Case{"caf\xC3\xA9", U"café"},
          Case{"a\xFF"
               "b",
               U"a\uFFFDb"},
          Case{"\xE4\xB8", U"\uFFFD"}, Case{"\xC0\x80x", U"\uFFFDx"},
          Case{"\xED\xA0\x80", U"\uFFFD"}, Case{"\xF0\x9F\x98\x80", U"\U0001F600"}}) {
        EXPECT_EQ(Utf8::Decode(c.bytes), c.expect) << c.bytes;
    }
}

TEST_F(DrawTest, a_text_draws_one_quad_per_visible_glyph_in_its_colour) {
    Text* label = nullptr;
    Load([&](Scene& s) {
        canvas = &UiFactory::CreateCanvas(s, "Hud");
        label = &UiFactory::CreateText(canvas->transform(), "Coins",
                                       {Anchor::TopLeft, {10, 10}, {300, 40}}, "12 340", 30.0f,
                                       TextAnchor::MiddleRight);
        label->color = {1, 0.8f, 0, 1};
    });
    const UiBatch b = Batch();
    EXPECT_EQ(b.vertices.size(), 5u * 4u);  // the space has no quad
    float right = 0.0f;
    for (const UiVertex& v : b.vertices) {
        EXPECT_EQ(v.color, label->color);
        right = std::max(right, v.pos.x);
    }
    // The box starts at x 10 and is 300 wide, so its right edge is 310. The slack of 3 pixels
    // allows for the blank margin beside the last digit.
    EXPECT_NEAR(right, 310.0f, 3.0f);  // right-aligned in its box
    // Switching off the object is enough to take its text out of the next batch; the component
    // itself is left alone.
    label->GetComponent<RectTransform>()->gameObject().SetActive(false);
    EXPECT_TRUE(Batch().vertices.empty());
}

TEST_F(DrawTest, tweens_reach_their_end_and_raise_the_end_event_once) {
    GameObject* panel = nullptr;
    int ended = 0, replacedEnded = 0;
    Load([&](Scene& s) {
        canvas = &UiFactory::CreateCanvas(s, "Hud");
        panel = &UiFactory::CreatePanel(canvas->transform(), "Splash", {0, 0, 0, 1}).gameObject();
    });
    auto* rt = panel->GetComponent<RectTransform>();
    // The scale and the fades run side by side on one panel: a new tween replaces only one of its
    // own kind.
    Tween::ScaleTo(*panel, glm::vec3(2.0f), 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        ++ended;
    });
    Tween::FadeTo(*panel, 0.0f, 1.0f).OnComplete([&] { ++replacedEnded; });
    Tween::FadeTo(*panel, 0.5f, 0.2f);  // replaces the first fade, which never ends
    Frames(15);                         // 0.25 s
    // Half of the 0.5 s has passed, so the scale is 1 + (2 - 1) × 0.5 = 1.5. That holds only
    // because the ease is linear.
    EXPECT_NEAR(rt->scale.x, 1.5f, 0.05f);
    EXPECT_EQ(ended, 0);
    Frames(30);
    EXPECT_FLOAT_EQ(rt->scale.x, 2.0f);
    // This is where the second fade ends. Had the first one gone on, it would still be pulling the
    // alpha towards 0.
    EXPECT_FLOAT_EQ(panel->GetComponent<Image>()->color.a, 0.5f);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(replacedEnded, 0);

    // Moves run on real time: a paused game still animates its menus.
    Time::timeScale = 0.0f;
    Tween::MoveTo(*panel, {0, -100, 0}, 0.1f);
    // Ten frames are about 0.17 s, enough for a move of 0.1 s, provided it does not use the scaled
    // time, which stands still here.
    Frames(10);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, -100.0f);
}
