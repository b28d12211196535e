/*
 * Paints small pictures of bullet and melee marks with a seeded random generator and hands them to
 * a WeaponEffects. Each material function seeds its own generator, layers Line, Rays and Hole
 * strokes on a fresh Canvas, and turns the result into a named Texture. Later strokes cover
 * earlier ones, so the order of calls in a material function is part of the picture. Apply builds
 * the whole set once, then copies it and the index lists that point into it to the given object.
 */
#include "scenes/weapons/MarkPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "game/combat/weapons/WeaponEffects.h"

namespace {
constexpr int kSide = 64;  // pixels
constexpr float kPi = 3.14159265f;

// Four float planes, one value per pixel, stored row by row. They start at zero, which is black
// and fully transparent, so pixels no stroke touches stay invisible.
struct Canvas {
    std::vector<float> r, g, b, a;
    Canvas() : r(kSide * kSide), g(kSide * kSide), b(kSide * kSide), a(kSide * kSide) {}
    // Paints a colour over the pixel with coverage `cover` (0..1).
    void Over(int x, int y, glm::vec3 c, float cover) {
        // Strokes may run past the border: Line's brush reaches two pixels around its centre, and
        // this test drops what falls outside before the index is computed.
        if (x < 0 || y < 0 || x >= kSide || y >= kSide || cover <= 0.0f) return;
        const size_t i = static_cast<size_t>(y * kSide + x);
        cover = std::min(cover, 1.0f);
        r[i] = r[i] * (1 - cover) + c.x * cover;
        g[i] = g[i] * (1 - cover) + c.y * cover;
        b[i] = b[i] * (1 - cover) + c.z * cover;
        // Opacity builds up towards 1 and cannot pass it: two layers of 0.5 give 0.5, then 0.5 +
        // 0.5 * 0.5 = 0.75.
        a[i] = a[i] + (1 - a[i]) * cover;
    }
    std::shared_ptr<Texture> Make(const std::string& name) const {
        std::vector<uint8_t> px(static_cast<size_t>(kSide * kSide * 4));
        // Clamps before scaling so the cast cannot overflow a byte; the cast cuts the fraction, so
        // 0.5 becomes 127.
        auto q = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
        for (size_t i = 0; i < r.size(); ++i) {
            px[i * 4] = q(r[i]);
            px[i * 4 + 1] = q(g[i]);
            px[i * 4 + 2] = q(b[i]);
            px[i * 4 + 3] = q(a[i]);
        }
        auto t = std::make_shared<Texture>(kSide, kSide, std::move(px), name);
        t->repeat = false;
        return t;
    }
};

// A round hole: a dark pit of radius `pit`, a rim of `rim` colour out to `edge` (fractions of
// the half side), its outline roughened by `rough`.
void Hole(Canvas& c, std::mt19937& rng, float pit, float edge, glm::vec3 rim, float rough) {
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    float bumps[12];
    // One random offset for each of twelve equal sectors around the centre. They are drawn before
    // the pixel loop so that all pixels of a sector share the same outline.
    for (float& b : bumps) b = u(rng) * rough;
    const float h = kSide * 0.5f;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const float dx = (x + 0.5f - h) / h, dy = (y + 0.5f - h) / h;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float ang = std::atan2(dy, dx) / (2 * kPi) + 0.5f;
            // The angle is mapped to 0..1 and picks a sector: 0.3 * 12 = 3.6 gives sector 3. The %
            // 12 folds an angle of exactly 1 back to sector 0 instead of reading past the array.
            const float e = edge * (1.0f + bumps[static_cast<int>(ang * 12) % 12]);
            // The rim fades in from the outline and reaches its 0.9 limit 0.1125 inside it, about
            // 3.6 pixels. The random factor varies the brightness per pixel from 0.4 to 1.0 of the
            // rim colour.
            if (d < e)
                c.Over(x, y, rim * (0.7f + 0.3f * u(rng)), std::clamp((e - d) * 8, 0.f, 0.9f));
            // Painted after the rim so the pit covers it; the steeper factor makes it solid within
            // 0.05, or 1.6 pixels.
            if (d < pit) c.Over(x, y, {0.03f, 0.03f, 0.03f}, std::clamp((pit - d) * 20, 0.f, 1.f));
        }
}

// A straight line from (x0, y0) to (x1, y1), pixels, `width` wide.
void Line(Canvas& c, float x0, float y0, float x1, float y1, glm::vec3 col, float width,
          float cover) {
    const float len = std::hypot(x1 - x0, y1 - y0);
    // Two steps per pixel of length leave no gaps. Steps overlap, so a pixel is often painted more
    // than once and ends up denser than `cover`. The minimum of 1 avoids dividing by zero for a
    // very short line.
    const int steps = std::max(1, static_cast<int>(len * 2));
    for (int s = 0; s <= steps; ++s) {
        const float t = static_cast<float>(s) / steps;
        const float x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
        for (int oy = -2; oy <= 2; ++oy)
            for (int ox = -2; ox <= 2; ++ox) {
                const float d = std::hypot(static_cast<float>(ox), static_cast<float>(oy));
                // The brush is a disc: width 1.2 paints one pixel per step, 2.5 adds the four
                // direct neighbours, and 3.0 fills a 3 by 3 block.
                if (d <= width * 0.5f)
                    c.Over(static_cast<int>(x) + ox, static_cast<int>(y) + oy, col, cover);
            }
    }
}

// Draws `count` streaks outward from the centre. Each starts within the first 40% of its own equal
// slice of the circle, so streaks look irregular but never swap places. `from` and `to` are
// fractions of the half side; the outer end falls between 60% and 100% of `to`.
void Rays(Canvas& c, std::mt19937& rng, int count, float from, float to, glm::vec3 col, float width,
          float cover) {
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const float h = kSide * 0.5f;
    for (int i = 0; i < count; ++i) {
        const float ang = (i + 0.4f * u(rng)) * 2 * kPi / count;
        const float r1 = h * from, r2 = h * (to * (0.6f + 0.4f * u(rng)));
        Line(c, h + std::cos(ang) * r1, h + std::sin(ang) * r1, h + std::cos(ang) * r2,
             h + std::sin(ang) * r2, col, width, cover);
    }
}

std::shared_ptr<Texture> Dirt(unsigned seed) {
    std::mt19937 rng(seed);
    Canvas c;
    Hole(c, rng, 0.22f, 0.6f, {0.3f, 0.22f, 0.14f}, 0.25f);
    return c.Make("mark_dirt_" + std::to_string(seed));
}
std::shared_ptr<Texture> Metal(unsigned seed) {
    std::mt19937 rng(seed);
    Canvas c;
    Hole(c, rng, 0.2f, 0.42f, {0.78f, 0.78f, 0.8f}, 0.05f);
    // The second, darker hole covers the middle of the first and leaves its bright rim showing
    // from about 0.3 to 0.42.
    Hole(c, rng, 0.26f, 0.3f, {0.35f, 0.35f, 0.37f}, 0.02f);
    return c.Make("mark_metal_" + std::to_string(seed));
}
std::shared_ptr<Texture> Wood(unsigned seed) {
    std::mt19937 rng(seed);
    Canvas c;
    // The streaks go first so that the hole hides their inner ends.
    Rays(c, rng, 7, 0.15f, 0.8f, {0.55f, 0.4f, 0.22f}, 2.5f, 0.8f);
    Hole(c, rng, 0.2f, 0.34f, {0.25f, 0.16f, 0.08f}, 0.2f);
    return c.Make("mark_wood_" + std::to_string(seed));
}
std::shared_ptr<Texture> Glass(unsigned seed) {
    std::mt19937 rng(seed);
    Canvas c;
    Rays(c, rng, 11, 0.08f, 0.95f, {0.92f, 0.96f, 1.0f}, 1.2f, 0.9f);
    Hole(c, rng, 0.1f, 0.2f, {0.85f, 0.9f, 0.95f}, 0.1f);
    return c.Make("mark_glass_" + std::to_string(seed));
}
std::shared_ptr<Texture> Stone(unsigned seed) {
    std::mt19937 rng(seed);
    Canvas c;
    Rays(c, rng, 5, 0.3f, 0.85f, {0.2f, 0.2f, 0.2f}, 1.2f, 0.7f);
    Hole(c, rng, 0.18f, 0.55f, {0.7f, 0.68f, 0.64f}, 0.35f);
    return c.Make("mark_stone_" + std::to_string(seed));
}
std::shared_ptr<Texture> Scrape(unsigned seed, glm::vec3 col) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-4.0f, 4.0f);
    Canvas c;
    for (int i = 0; i < 3; ++i) {
        // Three strokes 9 pixels apart, each shifted by up to 4 and tilted by up to 4 more at
        // either end, which keeps them between rows 14 and 48.
        const float y = 22.0f + i * 9.0f + u(rng);
        Line(c, 6.0f, y + u(rng), 58.0f, y + u(rng), col, 3.0f, 0.85f);
    }
    return c.Make("mark_scrape_" + std::to_string(seed));
}
}  // namespace

void MarkPictures::Apply(WeaponEffects& fx) {
    // Made once for the process: every mission shares the same pictures.
    static const std::vector<WeaponEffects::MarkLook> looks = [] {
        const glm::vec4 white{1.0f};
        std::vector<WeaponEffects::MarkLook> l;
        // The order of these pushes fixes the indices used below. Another metal seed, for example,
        // would move wood, glass, stone and the scrapes up by one, and their lists would have to
        // follow.
        for (unsigned s : {1u, 2u, 3u}) l.push_back({Dirt(s), white, 0.12f});
        for (unsigned s : {4u, 5u}) l.push_back({Metal(s), white, 0.1f});
        for (unsigned s : {6u, 7u}) l.push_back({Wood(s), white, 0.12f});
        l.push_back({Glass(8), white, 0.22f});
        for (unsigned s : {9u, 10u}) l.push_back({Stone(s), white, 0.13f});
        l.push_back({Scrape(11, {0.12f, 0.1f, 0.08f}), white, 0.22f});
        l.push_back({Scrape(12, {0.85f, 0.85f, 0.88f}), white, 0.22f});
        l.push_back({Scrape(13, {0.3f, 0.2f, 0.1f}), white, 0.22f});
        return l;
    }();
    fx.markLooks = looks;
    fx.dirtMarksID = {0, 1, 2};
    fx.metalMarksID = {3, 4};
    fx.woodMarksID = {5, 6};
    fx.glassMarksID = {7};
    fx.stoneMarksID = {8, 9};
    fx.dirtMarksMeleeID = {10};
    fx.metalMarksMeleeID = {11};
    fx.woodMarksMeleeID = {12};
}
