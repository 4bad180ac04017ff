#pragma once
// A single- or multi-line text entry. Typed text goes in while the field is focused; the character
// limit counts code points and never splits a UTF-8 sequence.
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class InputField : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    enum class ContentType { Standard = 0, Autocorrected = 1, IntegerNumber = 2, DecimalNumber = 3, Alphanumeric = 4,
                             Name = 5, EmailAddress = 6, Password = 7, Pin = 8, Custom = 9 };
    enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };
    using StringEvent = UIEvent<std::string>;

    InputField() = default;
    InputField(const InputField&) = default;

    const std::string& text() const { return mText; }
    // Applies the character limit; raises onValueChanged when the text changes.
    void SetText(const std::string& value) { SetTextInternal(value, true); }
    void SetTextWithoutNotify(const std::string& value) { SetTextInternal(value, false); }
    // 0 = no limit; negative values become 0 with an error.
    int characterLimit() const { return mCharacterLimit; }
    void SetCharacterLimit(int limit);
    ContentType contentType() const { return mContentType; }
    void SetContentType(ContentType t) { mContentType = t; UpdateLabel(); }
    LineType lineType() const { return mLineType; }
    void SetLineType(LineType t) { mLineType = t; }
    bool readOnly() const { return mReadOnly; }
    void SetReadOnly(bool v) { mReadOnly = v; }
    char asteriskChar() const { return mAsteriskChar; }
    void SetAsteriskChar(char c) { mAsteriskChar = c; UpdateLabel(); }
    Text* textComponent() const { return mTextComponent.Get(); }
    void SetTextComponent(Text* t) { mTextComponent = t; UpdateLabel(); }
    Graphic* placeholder() const { return mPlaceholder.Get(); }
    void SetPlaceholder(Graphic* g) { mPlaceholder = g; UpdateLabel(); }
    StringEvent& onValueChanged() { return mOnValueChanged; }
    StringEvent& onEndEdit() { return mOnEndEdit; }
    StringEvent& onSubmit() { return mOnSubmit; }

    bool isFocused() const { return mFocused; }
    void ActivateInputField();
    // Ends editing: onEndEdit with the text when the field was focused.
    void DeactivateInputField();
    // Typed input while focused and interactable (not read-only); "\b" deletes the last character.
    void TypeText(const std::string& typed);
    void Backspace();
    // Return key: submits a single-line field (onSubmit, then end of edit).
    void PressReturn();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

protected:
    void InternalDisable(bool ownerDeactivated) override;

private:
    void SetTextInternal(const std::string& value, bool sendCallback);
    std::string Limit(const std::string& value) const;
    bool Accepts(const std::string& ch) const;
    void UpdateLabel();

    std::string mText;
    int mCharacterLimit = 0;
    ContentType mContentType = ContentType::Standard;
    LineType mLineType = LineType::SingleLine;
    bool mReadOnly = false;
    char mAsteriskChar = '*';
    bool mFocused = false;
    Ref<Text> mTextComponent;
    Ref<Graphic> mPlaceholder;
    StringEvent mOnValueChanged;
    StringEvent mOnEndEdit;
    StringEvent mOnSubmit;
};

}  // namespace engine
