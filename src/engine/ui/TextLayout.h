#pragma once
// Lines of text at one pixel size: where each character's pen sits, broken to a width at spaces
// and between CJK characters (a word longer than the width is broken inside), and at '\n'.
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextLine {
    size_t first = 0, count = 0;  // characters of this line in TextLayout::chars
    float width = 0.0f;           // pixels, trailing spaces left out
};

struct TextLayout {
    std::u32string chars;  // without the line breaks
    std::vector<float> x;  // pen position of each character from its line's start, pixels
    std::vector<TextLine> lines;
    int pixelSize = 0;
    float ascent = 0.0f, lineHeight = 0.0f;  // pixels
    glm::vec2 size{0.0f};                    // widest line × the lines' height, pixels

    // wrapWidth <= 0 never wraps.
    static TextLayout Run(Font& font, std::string_view utf8, int pixelSize, float wrapWidth,
                          float lineSpacing = 1.0f);
    // Offset of each line's start and the block's top within a box of `box` pixels.
    float LineOffset(const TextLine& line, float boxWidth, TextAnchor anchor) const;
    float TopOffset(float boxHeight, TextAnchor anchor) const;
};
