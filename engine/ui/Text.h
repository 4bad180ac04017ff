#pragma once
// Text labels. There is no glyph rendering: sizes are estimated with a fixed advance per character
// (half the font size, times the font's advance ratio), which is enough for layout and fitting.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutTypes.h"

namespace engine {

// A font asset: a name and the advance of one character as a fraction of the font size.
class Font : public Object {
public:
    explicit Font(std::string fontName = "Arial", float advanceRatio = 0.5f);
    Font(const Font&) = default;
    float advanceRatio() const { return mAdvanceRatio; }
    // The shared built-in font, made on first use.
    static Font* GetDefault();

private:
    float mAdvanceRatio = 0.5f;
};

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

class Text : public Graphic, public ILayoutElement {
public:
    Text() = default;
    Text(const Text&) = default;

    const std::string& text() const { return mText; }
    virtual void SetText(std::string value) {
        mText = std::move(value);
        SetLayoutDirty();
    }
    Font* font() const { return mFont.Get(); }
    void SetFont(Font* f) {
        mFont = f;
        SetLayoutDirty();
    }
    int fontSize() const { return mFontSize; }
    // At least 0 (negative sizes become 0 with an error).
    void SetFontSize(int size);
    FontStyle fontStyle() const { return mFontStyle; }
    void SetFontStyle(FontStyle s) { mFontStyle = s; }
    TextAnchor alignment() const { return mAlignment; }
    void SetAlignment(TextAnchor a) { mAlignment = a; }
    bool alignByGeometry() const { return mAlignByGeometry; }
    void SetAlignByGeometry(bool v) { mAlignByGeometry = v; }
    float lineSpacing() const { return mLineSpacing; }
    void SetLineSpacing(float v) {
        mLineSpacing = v;
        SetLayoutDirty();
    }
    bool supportRichText() const { return mRichText; }
    void SetSupportRichText(bool v) {
        mRichText = v;
        SetLayoutDirty();
    }
    HorizontalWrapMode horizontalOverflow() const { return mHorizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode m) {
        mHorizontalOverflow = m;
        SetLayoutDirty();
    }
    VerticalWrapMode verticalOverflow() const { return mVerticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode m) { mVerticalOverflow = m; }
    bool resizeTextForBestFit() const { return mBestFit; }
    void SetResizeTextForBestFit(bool v) { mBestFit = v; }
    int resizeTextMinSize() const { return mBestFitMin; }
    void SetResizeTextMinSize(int v) { mBestFitMin = v; }
    int resizeTextMaxSize() const { return mBestFitMax; }
    void SetResizeTextMaxSize(int v) { mBestFitMax = v; }

    // Width of one character in canvas units.
    float characterAdvance() const;
    // Number of characters (code points) of the longest line, rich-text tags left out when supported.
    int longestLineLength() const;
    // Lines after wrapping at `width` (no wrapping when width <= 0 or overflow is allowed).
    int LineCount(float width) const;

    // Unwrapped width of the longest line; height of the lines when wrapped at the current width.
    float minWidth() const override { return 0.0f; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1.0f; }
    float minHeight() const override { return 0.0f; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1.0f; }

    // The shown text without rich-text tags (when they are supported).
    std::string StrippedText() const;

private:
    std::string mText;
    Ref<Font> mFont;
    int mFontSize = 14;
    FontStyle mFontStyle = FontStyle::Normal;
    TextAnchor mAlignment = TextAnchor::UpperLeft;
    bool mAlignByGeometry = false;
    float mLineSpacing = 1.0f;
    bool mRichText = true;
    HorizontalWrapMode mHorizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode mVerticalOverflow = VerticalWrapMode::Truncate;
    bool mBestFit = false;
    int mBestFitMin = 10;
    int mBestFitMax = 40;
};

// Counts UTF-8 code points (continuation bytes are not counted).
int Utf8Length(const std::string& s);

}  // namespace engine
