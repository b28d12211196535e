/*
 * Breaks decoded text into lines and records a pen position for each character kept. Run measures
 * one unbreakable run at a time, ends the line if the run does not fit, then places its
 * characters; LineOffset and TopOffset later align the result in a box. The chars and x arrays
 * grow together, so a line's first and count index both.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

namespace {
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// The enum lists three columns per row, so its order matters: MiddleRight is 5, which gives column
// 2 and row 1.
int Column(TextAnchor a) {
    return static_cast<int>(a) % 3;
}
int Row(TextAnchor a) {
    return static_cast<int>(a) / 3;
}
}  // namespace

TextLayout TextLayout::Run(Font& font, std::string_view utf8, int pixelSize, float wrapWidth,
                           float lineSpacing) {
    TextLayout out;
    out.pixelSize = pixelSize;
    const Font::LineMetrics m = font.Metrics(pixelSize);
    out.ascent = m.ascent;
    out.lineHeight = m.lineHeight * (lineSpacing > 0.0f ? lineSpacing : 1.0f);
    const std::u32string text = Utf8::Decode(utf8);

    TextLine line;
    float pen = 0.0f;     // pen position on the current line
    float inkEnd = 0.0f;  // end of the last non-space character
    char32_t previous = 0;
    auto endLine = [&] {
        line.width = inkEnd;
        out.lines.push_back(line);
        out.size.x = std::max(out.size.x, inkEnd);
        // The next line begins at the current end of chars. Clearing previous as well keeps
        // kerning from reaching across the break.
        line = TextLine{out.chars.size(), 0, 0.0f};
        pen = inkEnd = 0.0f;
        previous = 0;
    };
    auto put = [&](char32_t c, float advance) {
        out.chars.push_back(c);
        out.x.push_back(pen);
        ++line.count;
        pen += advance;
        if (!IsSpace(c)) inkEnd = pen;
        previous = c;
    };
    auto advanceOf = [&](char32_t c, char32_t before) {
        return font.GetGlyph(c, pixelSize).advance +
               (before ? font.Kerning(before, c, pixelSize) : 0.0f);
    };

    size_t i = 0;
    while (i < text.size()) {
        const char32_t c = text[i];
        if (c == U'\n') {
            endLine();
            ++i;
            continue;
        }
        if (c < 0x20 && c != U'\t') {
            ++i;  // other control characters (\r, stray bytes of downloaded text) show nothing
            continue;
        }
        // Leading spaces survive on the first line, after '\n' and when nothing wraps, so indents
        // are kept.
        if (IsSpace(c)) {
            // Spaces never start a wrapped line; at a line's end they take no width.
            if (line.count > 0 || out.lines.empty() || wrapWidth <= 0.0f ||
                (i > 0 && text[i - 1] == U'\n'))
                put(c, advanceOf(c, previous));
            ++i;
            continue;
        }
        // The next unbreakable run: a word, or one CJK character.
        size_t end = i + 1;
        if (!Utf8::IsCjk(c))
            while (end < text.size() && !IsSpace(text[end]) && text[end] >= 0x20 &&
                   !Utf8::IsCjk(text[end]))
                ++end;
        float width = 0.0f;
        for (size_t k = i; k < end; ++k)
            width += advanceOf(text[k], k > i ? text[k - 1] : previous);
        // With wrapWidth 100 and the pen at 70, a word 40 wide would reach 110, so it moves to the
        // next line. An empty line is not ended here, which would only leave a blank one.
        if (wrapWidth > 0.0f && line.count > 0 && pen + width > wrapWidth) endLine();
        for (size_t k = i; k < end; ++k) {
            // The check on line.count below lets each line take at least one character, so even a
            // glyph wider than wrapWidth gets placed.
            const float adv = advanceOf(text[k], previous);
            // A word wider than the whole line breaks where it must.
            if (wrapWidth > 0.0f && line.count > 0 && pen + adv > wrapWidth) endLine();
            put(text[k], adv);
        }
        i = end;
    }
    // Closes the last line even when it is empty: empty text yields one line, and "a\n" yields
    // two.
    endLine();
    out.size.y = out.lineHeight * static_cast<float>(out.lines.size());
    return out;
}

float TextLayout::LineOffset(const TextLine& line, float boxWidth, TextAnchor anchor) const {
    switch (Column(anchor)) {
        case 1:
            // Turns negative when the line is wider than the box, so it sticks out equally on both
            // sides.
            return (boxWidth - line.width) * 0.5f;
        case 2:
            return boxWidth - line.width;
        default:
            return 0.0f;
    }
}

float TextLayout::TopOffset(float boxHeight, TextAnchor anchor) const {
    switch (Row(anchor)) {
        case 1:
            return (boxHeight - size.y) * 0.5f;
        case 2:
            return boxHeight - size.y;
        default:
            return 0.0f;
    }
}
