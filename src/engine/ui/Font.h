#pragma once
// The UI's typeface: DejaVu Sans from the system fonts folder, with a CJK font as a fallback
// for Chinese, Japanese and Korean (DejaVu has none); a character found in neither is drawn as
// a box. Glyphs are rasterised by stb_truetype on first use, per pixel size, into one atlas
// texture that grows (taller) as more are needed.
//
// Sizes are pixels: a pixel size is the height from the lowest descender to the highest
// ascender the font declares.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/TextureId.h"

struct Glyph {
    int x = 0, y = 0, w = 0, h = 0;  // atlas pixels of the bitmap (0×0 for a space)
    float xoff = 0, yoff = 0;        // from the pen on the baseline to the bitmap's top-left
    float advance = 0;               // pen movement, pixels
    int face = -1;                   // which font it came from; -1 a box for a missing glyph
};

class Font {
  public:
    struct LineMetrics {
        float ascent;      // baseline below the line's top, pixels
        float descent;     // below the baseline (negative), pixels
        float lineHeight;  // from one baseline to the next
    };

    static Font& Default();

    // Fonts are opened on first use from these paths (the first that opens of each list).
    explicit Font(std::vector<std::string> primaryPaths, std::vector<std::string> fallbackPaths);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    LineMetrics Metrics(int pixelSize);
    // Rasterises on first request; the reference stays valid until the atlas is cleared.
    const Glyph& GetGlyph(char32_t codePoint, int pixelSize);
    float Kerning(char32_t left, char32_t right, int pixelSize);
    bool HasGlyph(char32_t codePoint);  // in some face: not a box
    bool hasFallback();                 // a CJK font was found

    // The atlas: RGBA, white with coverage in alpha, rows top first.
    int atlasWidth() const { return atlasW_; }
    int atlasHeight() const { return atlasH_; }
    // Changes whenever glyphs already handed out may have moved (growth, clearing).
    uint64_t generation() const { return generation_; }
    // The atlas in the current renderer, uploaded if glyphs were added since the last call.
    TextureId texture();

  private:
    struct Impl;
    void Open();
    bool Place(int w, int h, int& x, int& y);
    void Grow();
    void Clear();

    std::unique_ptr<Impl> impl_;
    std::vector<uint8_t> atlas_;
    int atlasW_ = 1024, atlasH_ = 256;
    int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
    uint64_t generation_ = 1;
    bool dirty_ = true;
    TextureId textureId_ = 0;
    uint64_t textureGeneration_ = 0;  // UiTextures generation textureId_ belongs to
};
