/*
 * Rasterises glyphs on demand into an atlas kept in memory and uploads it when a texture is asked
 * for. GetGlyph opens the fonts on first use, looks in a cache keyed by character and size, takes
 * the first face that has the character, and has Place pack the bitmap, growing or clearing the
 * atlas when it is full. Both of those raise generation_, which tells callers that texture
 * coordinates they worked out are stale. dirty_ means the texels changed and the next texture()
 * call has to upload.
 */
#include "engine/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/ContentFolder.h"
#include "engine/core/Log.h"
#include "engine/core/MappedFile.h"
#include "engine/ui/UiTextures.h"

namespace {
constexpr int kMaxAtlasHeight = 4096;
constexpr int kMaxPixelSize = 512;

struct Face {
    std::string path;
    // Mapped, not copied: the CJK fallback is megabytes, of which a run reads a few tables.
    MappedFile file;
    // Keeps pointers into the mapped bytes, so the mapping has to last as long as the face is
    // used.
    stbtt_fontinfo info{};
};

bool OpenFace(const std::string& path, Face& face) {
    if (!face.file.Open(path)) return false;
    // Index 0 is the first font of a collection (.ttc), or the font itself in a plain file; a
    // negative offset means the data is neither.
    const int offset = stbtt_GetFontOffsetForIndex(face.file.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face.info, face.file.data(), offset)) {
        Log::Error("ui: {}: not a font stb_truetype can read", path);
        return false;
    }
    face.path = path;
    return true;
}

// The size takes the low 12 bits and the character the bits above. Sizes are clamped to 512 before
// they get here, so they fit and two pairs cannot share a key: 'A' (65) at 16 px gives 65 * 4096 +
// 16 = 266256.
uint64_t Key(char32_t c, int px) {
    return (static_cast<uint64_t>(c) << 12) | static_cast<uint64_t>(px);
}
}  // namespace

struct Font::Impl {
    std::vector<std::string> primaryPaths, fallbackPaths;
    bool opened = false;
    std::vector<Face> faces;  // [0] the primary when found, then the fallback
    // With no primary the fallback sits at faces[0], so the index alone does not tell which font
    // it is. Kerning checks the flag for that reason, while Metrics takes whichever face is first.
    bool hasPrimary = false, hasFallback = false;
    std::unordered_map<uint64_t, Glyph> glyphs;
};

Font& Font::Default() {
    // A copy in the content folder first (the browser build ships its fonts there), then the
    // system's fonts.
    static Font font({ContentFolder::Resolve("fonts/DejaVuSans.ttf").string(),
                      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
                     {ContentFolder::Resolve("fonts/wqy-microhei.ttc").string(),
                      "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                      "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
                      "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                      "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"});
    return font;
}

Font::Font(std::vector<std::string> primaryPaths, std::vector<std::string> fallbackPaths)
    : impl_(std::make_unique<Impl>()) {
    impl_->primaryPaths = std::move(primaryPaths);
    impl_->fallbackPaths = std::move(fallbackPaths);
    atlas_.assign(static_cast<size_t>(atlasW_) * atlasH_ * 4, 0);
    // Empty texels are white with zero alpha, so filtering at a glyph's edge fades the coverage
    // without mixing in black.
    for (size_t i = 0; i < atlas_.size(); i += 4) atlas_[i] = atlas_[i + 1] = atlas_[i + 2] = 255;
}

Font::~Font() = default;

void Font::Open() {
    if (impl_->opened) return;
    // Set before the search, so missing fonts are reported once and not looked for again on each
    // call.
    impl_->opened = true;
    auto openFirst = [this](const std::vector<std::string>& paths) {
        for (const std::string& p : paths) {
            Face face;
            if (OpenFace(p, face)) {
                impl_->faces.push_back(std::move(face));
                return true;
            }
        }
        return false;
    };
    impl_->hasPrimary = openFirst(impl_->primaryPaths);
    if (!impl_->hasPrimary)
        Log::Error("ui: no UI font found (looked for {}); text is drawn as boxes",
                   impl_->primaryPaths.empty() ? std::string("none") : impl_->primaryPaths[0]);
    impl_->hasFallback = openFirst(impl_->fallbackPaths);
    if (!impl_->hasFallback)
        Log::Debug("ui: no CJK font found; Chinese, Japanese and Korean text shows as boxes");
}

Font::LineMetrics Font::Metrics(int px) {
    Open();
    px = std::clamp(px, 1, kMaxPixelSize);
    if (impl_->faces.empty()) {
        const float p = static_cast<float>(px);
        return {p * 0.8f, -p * 0.2f, p * 1.15f};
    }
    const stbtt_fontinfo& f = impl_->faces[0].info;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&f, &ascent, &descent, &gap);
    const float s = stbtt_ScaleForPixelHeight(&f, static_cast<float>(px));
    // descent is negative, so subtracting it adds the part below the baseline. Ascent 800, descent
    // -200 and gap 100 at 10 px scale by 0.01 to 8, -2 and a line height of 11.
    return {ascent * s, descent * s, (ascent - descent + gap) * s};
}

// Glyph index 0 is a font's entry for missing characters, so it counts as not found here, in
// Kerning and in GetGlyph.
bool Font::HasGlyph(char32_t c) {
    Open();
    for (const Face& f : impl_->faces)
        if (stbtt_FindGlyphIndex(&f.info, static_cast<int>(c)) != 0) return true;
    return false;
}

bool Font::hasFallback() {
    Open();
    return impl_->hasFallback;
}

// Only the primary face is asked. A pair with either character missing there gets no kerning,
// since at least one of them is drawn from another face or as a box.
float Font::Kerning(char32_t a, char32_t b, int px) {
    Open();
    if (!impl_->hasPrimary) return 0.0f;
    const stbtt_fontinfo& f = impl_->faces[0].info;
    const int ga = stbtt_FindGlyphIndex(&f, static_cast<int>(a));
    const int gb = stbtt_FindGlyphIndex(&f, static_cast<int>(b));
    if (ga == 0 || gb == 0) return 0.0f;
    px = std::clamp(px, 1, kMaxPixelSize);
    return stbtt_GetGlyphKernAdvance(&f, ga, gb) *
           stbtt_ScaleForPixelHeight(&f, static_cast<float>(px));
}

// Boxes for missing characters are cached like real glyphs. The reference points into that cache,
// and a later call for another glyph can clear it when the atlas is full, so copy the glyph if it
// has to outlast such a call.
const Glyph& Font::GetGlyph(char32_t c, int px) {
    Open();
    px = std::clamp(px, 1, kMaxPixelSize);
    auto& glyphs = impl_->glyphs;
    if (auto it = glyphs.find(Key(c, px)); it != glyphs.end()) return it->second;

    Glyph g;
    int faceIndex = -1, glyphIndex = 0;
    for (size_t i = 0; i < impl_->faces.size() && glyphIndex == 0; ++i) {
        glyphIndex = stbtt_FindGlyphIndex(&impl_->faces[i].info, static_cast<int>(c));
        if (glyphIndex != 0) faceIndex = static_cast<int>(i);
    }
    std::vector<unsigned char> bitmap;
    if (faceIndex >= 0) {
        const stbtt_fontinfo& f = impl_->faces[static_cast<size_t>(faceIndex)].info;
        const float s = stbtt_ScaleForPixelHeight(&f, static_cast<float>(px));
        int adv = 0, lsb = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphHMetrics(&f, glyphIndex, &adv, &lsb);
        // The box is in pixels relative to the pen on the baseline with y running down, so y0 is
        // negative for a glyph that rises above the line.
        stbtt_GetGlyphBitmapBox(&f, glyphIndex, s, s, &x0, &y0, &x1, &y1);
        g.face = faceIndex;
        g.advance = adv * s;
        g.xoff = static_cast<float>(x0);
        g.yoff = static_cast<float>(y0);
        g.w = std::max(0, x1 - x0);
        g.h = std::max(0, y1 - y0);
        // A space has an advance but no bitmap, so it takes no room in the atlas.
        if (g.w > 0 && g.h > 0) {
            bitmap.assign(static_cast<size_t>(g.w) * g.h, 0);
            stbtt_MakeGlyphBitmap(&f, bitmap.data(), g.w, g.h, g.w, s, s, glyphIndex);
        }
    } else if (c == U' ' || c == U'\t') {
        g.advance = px * 0.3f;
    } else {
        // A hollow box the size of a capital letter, so missing text still shows its shape.
        const float p = static_cast<float>(px);
        // At 32 px the box is 16 by 22 with a 2 px gap on each side, an advance of 20 and a border
        // 2 px thick. The minimum of 3 leaves a hole inside the 1 px border at tiny sizes.
        g.w = std::max(3, static_cast<int>(std::lround(p * 0.5f)));
        g.h = std::max(3, static_cast<int>(std::lround(p * 0.7f)));
        g.xoff = std::round(p * 0.06f);
        g.yoff = static_cast<float>(-g.h);
        g.advance = g.w + 2.0f * g.xoff;
        const int line = std::max(1, px / 16);
        bitmap.assign(static_cast<size_t>(g.w) * g.h, 0);
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x)
                if (x < line || y < line || x >= g.w - line || y >= g.h - line)
                    bitmap[static_cast<size_t>(y) * g.w + x] = 255;
    }
    if (!bitmap.empty()) {
        if (!Place(g.w, g.h, g.x, g.y)) {
            g.w = g.h = 0;  // larger than the whole atlas: nothing to draw
        } else {
            // Only alpha is written; the colour bytes stay white. The atlas is indexed after Place
            // because Place may have resized it.
            for (int y = 0; y < g.h; ++y)
                for (int x = 0; x < g.w; ++x)
                    atlas_[(static_cast<size_t>(g.y + y) * atlasW_ + (g.x + x)) * 4 + 3] =
                        bitmap[static_cast<size_t>(y) * g.w + x];
            dirty_ = true;
        }
    }
    // Inserted after Place, which may clear the cache; an entry added earlier would be lost with
    // the rest.
    return glyphs.emplace(Key(c, px), g).first->second;
}

// Packs glyphs left to right on shelves as tall as their tallest glyph, one texel apart. In an
// atlas 1024 wide, a glyph 30 wide at shelfX_ 1000 would need 1031, so it starts a new shelf. The
// second attempt runs on an emptied atlas, where anything that passed the size check fits.
bool Font::Place(int w, int h, int& x, int& y) {
    if (w + 2 > atlasW_ || h + 2 > kMaxAtlasHeight) return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (shelfX_ + w + 1 > atlasW_) {
            shelfY_ += shelfH_ + 1;
            shelfX_ = 1;
            shelfH_ = 0;
        }
        while (shelfY_ + h + 1 > atlasH_ && atlasH_ < kMaxAtlasHeight) Grow();
        if (shelfY_ + h + 1 <= atlasH_) {
            x = shelfX_;
            y = shelfY_;
            shelfX_ += w + 1;
            shelfH_ = std::max(shelfH_, h);
            return true;
        }
        // Full at the largest size: start again; every text lays out anew next draw.
        Clear();
    }
    return false;
}

// The width stays the same and rows are added at the end, so glyphs keep their x and y. Their v
// coordinates still change: row 128 is at 0.5 of a height of 256 but at 0.25 of 512.
void Font::Grow() {
    const int newH = std::min(kMaxAtlasHeight, atlasH_ * 2);
    const size_t oldBytes = atlas_.size();
    atlas_.resize(static_cast<size_t>(atlasW_) * newH * 4, 0);
    for (size_t i = oldBytes; i < atlas_.size(); i += 4)
        atlas_[i] = atlas_[i + 1] = atlas_[i + 2] = 255;
    atlasH_ = newH;
    ++generation_;
    dirty_ = true;
}

// Keeps the height already reached and zeroes only the alpha bytes. The cached glyphs must go too,
// as their places are about to be reused.
void Font::Clear() {
    Log::Debug("ui: font atlas full at {}x{}; starting it again", atlasW_, atlasH_);
    impl_->glyphs.clear();
    for (size_t i = 3; i < atlas_.size(); i += 4) atlas_[i] = 0;
    shelfX_ = shelfY_ = 1;
    shelfH_ = 0;
    ++generation_;
    dirty_ = true;
}

TextureId Font::texture() {
    // After a change of generation the stored id no longer applies, so it is dropped and the whole
    // atlas is uploaded again, even if no glyph was added.
    if (textureGeneration_ != UiTextures::generation()) {
        textureId_ = 0;
        dirty_ = true;
        textureGeneration_ = UiTextures::generation();
    }
    if (dirty_) {
        textureId_ = UiTextures::Upload(textureId_, atlasW_, atlasH_, atlas_.data());
        dirty_ = false;
    }
    return textureId_;
}
