/*
 * Edits the text of an input field and keeps its label, placeholder and listeners in step. Typed
 * characters are filtered in TypeText, and every text change ends in SetTextInternal, which
 * applies the limit and line rules, refreshes the label and then notifies. Focus gates typing and
 * the return key, and losing it raises onEndEdit once.
 */
#include "engine/ui/InputField.h"

#include <cctype>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

namespace {
// Splits UTF-8 text into code points (a stray continuation byte stands alone).
std::vector<std::string> CodePoints(const std::string& s) {
    std::vector<std::string> out;
    for (unsigned char c : s) {
        // A byte of the form 10xxxxxx joins the entry before it if that entry began with a lead
        // byte (11xxxxxx). The two bytes of "é", C3 A9, thus form one entry.
        if ((c & 0xC0) == 0x80 && !out.empty() && !out.back().empty() &&
            (static_cast<unsigned char>(out.back()[0]) & 0xC0) == 0xC0)
            out.back().push_back(static_cast<char>(c));
        else
            out.emplace_back(1, static_cast<char>(c));
    }
    return out;
}
}  // namespace

void InputField::SetCharacterLimit(int limit) {
    if (limit < 0) {
        Debug::LogError("InputField: character limit " + std::to_string(limit) + " is negative; using no limit.");
        limit = 0;
    }
    mCharacterLimit = limit;
    // Runs the present text through the new limit, so lowering it can cut the text and raise
    // onValueChanged.
    SetTextInternal(mText, true);
}

std::string InputField::Limit(const std::string& value) const {
    if (mCharacterLimit <= 0) return value;
    auto cps = CodePoints(value);
    if (static_cast<int>(cps.size()) <= mCharacterLimit) return value;
    std::string out;
    for (int i = 0; i < mCharacterLimit; ++i) out += cps[static_cast<size_t>(i)];
    return out;
}

void InputField::SetTextInternal(const std::string& value, bool sendCallback) {
    std::string next = Limit(value);
    if (mLineType == LineType::SingleLine) {
        std::string flat;
        for (char c : next)
            if (c != '\n' && c != '\r') flat.push_back(c);
        next = flat;
    }
    // Unchanged text raises no event, so a listener that sets the same text again does not loop.
    // The label is still refreshed.
    if (next == mText) {
        UpdateLabel();
        return;
    }
    mText = next;
    UpdateLabel();
    if (sendCallback) mOnValueChanged.Invoke(mText);
}

bool InputField::Accepts(const std::string& ch) const {
    // An entry of several bytes is a non-ASCII character. The free-text types take it; the number,
    // pin, alphanumeric and e-mail types refuse it.
    if (ch.size() != 1) return mContentType == ContentType::Standard || mContentType == ContentType::Autocorrected ||
                               mContentType == ContentType::Name || mContentType == ContentType::Password ||
                               mContentType == ContentType::Custom;
    unsigned char c = static_cast<unsigned char>(ch[0]);
    switch (mContentType) {
        case ContentType::IntegerNumber:
            return std::isdigit(c) || (c == '-' && mText.empty());
        case ContentType::DecimalNumber:
            return std::isdigit(c) || (c == '-' && mText.empty()) || (c == '.' && mText.find('.') == std::string::npos);
        case ContentType::Pin:
            return std::isdigit(c);
        case ContentType::Alphanumeric:
            return std::isalnum(c);
        default:
            // Control characters such as tab are refused, with the newline as the one exception.
            return c >= 0x20 || c == '\n';
    }
}

void InputField::TypeText(const std::string& typed) {
    if (!mFocused || mReadOnly || !IsActive() || !IsInteractable()) return;
    // Edits gather in a copy that is stored once at the end, so a typed string raises at most one
    // onValueChanged however many characters it holds.
    std::string next = mText;
    for (const std::string& ch : CodePoints(typed)) {
        if (ch == "\b") {
            auto cps = CodePoints(next);
            // Cuts off all the bytes of the last code point, so no broken sequence is left behind.
            // On empty text nothing happens.
            if (!cps.empty()) next.resize(next.size() - cps.back().size());
            continue;
        }
        // In the other line types a newline inside typed text is dropped; it does not submit the
        // field.
        if (ch == "\n" && mLineType != LineType::MultiLineNewline) continue;
        if (!Accepts(ch)) continue;
        if (mCharacterLimit > 0 && static_cast<int>(CodePoints(next).size()) >= mCharacterLimit) break;
        next += ch;
    }
    SetText(next);
}

void InputField::Backspace() { TypeText("\b"); }

void InputField::ActivateInputField() {
    if (!IsActive() || !IsInteractable()) return;
    mFocused = true;
}

void InputField::DeactivateInputField() {
    if (!mFocused) return;
    // Cleared before the event, so a listener that deactivates the field again, or a deselect that
    // follows, cannot raise onEndEdit twice.
    mFocused = false;
    mOnEndEdit.Invoke(mText);
}

void InputField::PressReturn() {
    if (!mFocused) return;
    if (mLineType == LineType::MultiLineNewline) {
        TypeText("\n");
        return;
    }
    // Listeners get onSubmit before onEndEdit, while the field still counts as focused.
    // MultiLineSubmit fields take this path as well.
    mOnSubmit.Invoke(mText);
    DeactivateInputField();
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button() != InputButton::Left) return;
    ActivateInputField();
}

void InputField::OnSubmit(BaseEventData&) {
    if (!IsActive() || !IsInteractable()) return;
    if (!mFocused) ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::InternalDisable(bool ownerDeactivated) {
    // A field disabled while being edited still reports its text through onEndEdit, before the
    // base class handles the disable.
    DeactivateInputField();
    Selectable::InternalDisable(ownerDeactivated);
}

void InputField::UpdateLabel() {
    if (Text* t = mTextComponent.Get()) {
        if (mContentType == ContentType::Password || mContentType == ContentType::Pin)
            t->SetText(std::string(static_cast<size_t>(Utf8Length(mText)), mAsteriskChar));
        else
            t->SetText(mText);
    }
    if (Graphic* p = mPlaceholder.Get()) p->SetEnabled(mText.empty());
}

}  // namespace engine
