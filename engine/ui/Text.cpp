/*
 * Turns a label's string into layout sizes by counting rather than measuring: tags are stripped,
 * the rest is split at newlines, and code points per line are multiplied by one fixed advance.
 * Preferred width takes the longest unwrapped line, while preferred height wraps at the
 * rectangle's current width, so a width change can alter the height. Nothing is cached, so a size
 * query strips and splits the text again.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

int Utf8Length(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// A NaN, infinite, zero or negative ratio falls back to 0.5.
Font::Font(std::string fontName, float advanceRatio)
    : mAdvanceRatio(std::isfinite(advanceRatio) && advanceRatio > 0.0f ? advanceRatio : 0.5f) {
    SetName(std::move(fontName));
}

Font* Font::GetDefault() {
    static Ref<Font> shared;
    if (!shared) shared = Object::New<Font>("Arial");
    return shared.Get();
}

void Text::SetFontSize(int size) {
    if (size < 0) {
        Debug::LogError("Text: font size " + std::to_string(size) + " is negative; using 0.");
        size = 0;
    }
    mFontSize = size;
    SetLayoutDirty();
}

std::string Text::StrippedText() const {
    if (!mRichText) return mText;
    // Drops well-formed tags such as <b>, </color>, <size=20>; a lone '<' stays as text.
    std::string out;
    out.reserve(mText.size());
    for (size_t i = 0; i < mText.size(); ++i) {
        if (mText[i] == '<') {
            size_t close = mText.find('>', i + 1);
            if (close != std::string::npos && close > i + 1) {
                // A closing tag is judged by the letter after its slash. In "</>" there is none,
                // so the slash itself is tested, fails, and the text stays.
                char first = mText[i + 1] == '/' && close > i + 2 ? mText[i + 2] : mText[i + 1];
                if (std::isalpha(static_cast<unsigned char>(first))) {
                    i = close;
                    continue;
                }
            }
        }
        out.push_back(mText[i]);
    }
    return out;
}

namespace {
std::vector<std::string> SplitLines(const std::string& s) {
    std::vector<std::string> lines(1);
    for (char c : s) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back().push_back(c);
    }
    return lines;
}
}  // namespace

float Text::characterAdvance() const {
    float ratio = mFont ? mFont->advanceRatio() : 0.5f;
    return static_cast<float>(mFontSize) * ratio;
}

int Text::longestLineLength() const {
    int longest = 0;
    for (const std::string& line : SplitLines(StrippedText())) longest = std::max(longest, Utf8Length(line));
    return longest;
}

int Text::LineCount(float width) const {
    std::vector<std::string> lines = SplitLines(StrippedText());
    float advance = characterAdvance();
    if (width <= 0.0f || advance <= 0.0f || mHorizontalOverflow == HorizontalWrapMode::Overflow)
        return static_cast<int>(lines.size());
    // The small addend keeps a width that is an exact multiple of the advance from rounding down
    // to one character fewer; the minimum of 1 avoids a zero divisor when the width is below one
    // advance.
    int perLine = std::max(1, static_cast<int>(std::floor(width / advance + 1e-4f)));
    int count = 0;
    for (const std::string& line : lines) {
        int n = Utf8Length(line);
        // Rounds up: 25 characters at 10 per line take (25 + 9) / 10 = 3 lines. Words are not kept
        // whole.
        count += n == 0 ? 1 : (n + perLine - 1) / perLine;
    }
    return count;
}

float Text::preferredWidth() const { return static_cast<float>(longestLineLength()) * characterAdvance(); }

float Text::preferredHeight() const {
    float width = 0.0f;
    if (RectTransform* rt = rectTransform()) width = rt->rect().width;
    // An empty string still splits into one line, so without this test an empty label would get a
    // line's height.
    if (mText.empty()) return 0.0f;
    return static_cast<float>(LineCount(width)) * static_cast<float>(mFontSize) * mLineSpacing;
}

}  // namespace engine
