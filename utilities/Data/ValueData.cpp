/*
 * Moves each value between memory and its text entry: Load and Reload parse the saved text, Stage
 * writes the current value back. The simple kinds and dates share one reading rule, in which
 * missing or empty text gives the default and text that does not parse is logged before giving it
 * too. Setters only mark a change, so nothing is written until Stage runs. Stage clears the mark
 * after the write is accepted, which leaves a refused value marked for the next call.
 */
#include "utilities/Data/ValueData.h"

#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/NumberParse.h"

namespace Utilities::Pattern::Data {

template <class T, class Held>
T SimpleData<T, Held>::GetSavedValue() {
    // A missing or empty entry is normal and gives the default silently; only text that fails to
    // parse is logged. The bad text stays stored, because falling back sets no change mark.
    std::optional<std::string> text = GetStringValue();
    if (!text || text->empty()) return mDefaultValue;
    T value{};
    if (FromText(*text, value)) return value;
    engine::Debug::LogError("can not parse key " + mKey + " with value " + *text + KindWord());
    return mDefaultValue;
}

// The template body sits in this source file, so each value type needs its instantiation here; a
// new kind without one would fail to link.
template class SimpleData<bool, engine::ObscuredBool>;
template class SimpleData<int, engine::ObscuredInt>;
template class SimpleData<float>;
template class SimpleData<int64_t>;

std::string BoolData::ToText(bool value) const {
    return value ? "True" : "False";
}
bool BoolData::FromText(const std::string& text, bool& out) const {
    return engine::TryParseBool(text, out);
}

std::string IntegerData::ToText(int value) const {
    return engine::ToString(value);
}
bool IntegerData::FromText(const std::string& text, int& out) const {
    // Whole numbers only: "1.5" or "1e3" is not an int.
    for (char c : text)
        if (c == '.' || c == 'e' || c == 'E') return false;
    return engine::TryParseInt(text, out);
}

std::string FloatData::ToText(float value) const {
    // Shortest text that reads back to the same float: seven digits would lose the low digits of
    // large mantissas (big numbers keep 12).
    return engine::ToRoundTripString(value);
}
bool FloatData::FromText(const std::string& text, float& out) const {
    return engine::TryParseFloat(text, out);
}

std::string LongData::ToText(int64_t value) const {
    return engine::ToString(value);
}
bool LongData::FromText(const std::string& text, int64_t& out) const {
    // Checked before parsing so that a fraction or exponent is refused: "1.5" returns false and
    // GetSavedValue gives the default, not 1.
    for (char c : text)
        if (c == '.' || c == 'e' || c == 'E') return false;
    return engine::TryParseInt64(text, out);
}

// ---- StringData ----

void StringData::SetValue(std::optional<std::string> value) {
    // An absent text and an empty one compare as different, so going from one to the other counts
    // as a change.
    if (value == mValue) return;
    mValue = std::move(value);
    mChanged = true;
}

void StringData::Load(const std::string& pBaseKey, const std::string& pSaverIdString) {
    FunData::Load(pBaseKey, pSaverIdString);
    std::optional<std::string> saved = GetSavedValue();
    // Tests for presence, not content: a saved empty text stays empty and does not turn into the
    // default.
    mValue = saved ? saved : mDefaultValue;
}

bool StringData::Stage() {
    if (!mChanged || !SetStringValue(mValue.value_or(""))) return false;
    mChanged = false;
    return true;
}

void StringData::Reload(bool pClearIndex) {
    FunData::Reload(pClearIndex);
    mValue = GetSavedValue();
    mChanged = false;
}

// ---- DateTimeData ----

std::string DateTimeData::ToText(const Optional& value) {
    return value ? value->ToString() : "";
}

void DateTimeData::SetValue(Optional value) {
    if (value == mValue) return;
    mValue = value;
    mCompareValue = value;
    mChanged = true;
}

template <class F>
void DateTimeData::Move(F&& f) {
    if (!mValue) return;
    try {
        // If f throws, the assignment never happens and the mark keeps its state. Otherwise the
        // mark is set without comparing, so even AddDays(0) gets staged.
        mValue = f(*mValue);
        mChanged = true;
    } catch (const std::exception& e) {
        // Past the end of the calendar: the value stays.
        engine::Debug::LogError(std::string("can not move the date of key ") + mKey + ": " + e.what());
    }
}

void DateTimeData::AddYears(int n) {
    Move([n](const engine::DateTime& d) { return d.AddYears(n); });
}
void DateTimeData::AddMonths(int n) {
    Move([n](const engine::DateTime& d) { return d.AddMonths(n); });
}
void DateTimeData::AddDays(int n) {
    Move([n](const engine::DateTime& d) { return d.AddDays(n); });
}
void DateTimeData::AddHours(int n) {
    Move([n](const engine::DateTime& d) { return d.AddHours(n); });
}
void DateTimeData::AddMinutes(int n) {
    Move([n](const engine::DateTime& d) { return d.AddMinutes(n); });
}
void DateTimeData::AddSeconds(int n) {
    Move([n](const engine::DateTime& d) { return d.AddSeconds(n); });
}

DateTimeData::Optional DateTimeData::GetSavedValue() {
    std::optional<std::string> text = GetStringValue();
    if (!text || text->empty()) return mDefaultValue;
    engine::DateTime value;
    if (engine::DateTime::TryParse(*text, value)) return value;
    engine::Debug::LogError("can not parse key " + mKey + " with value " + *text + " to DateTime");
    return mDefaultValue;
}

void DateTimeData::Load(const std::string& pBaseKey, const std::string& pSaverIdString) {
    FunData::Load(pBaseKey, pSaverIdString);
    mValue = GetSavedValue();
    mCompareValue = mValue;
}

bool DateTimeData::Stage() {
    // SetValue moves mCompareValue along with the value, so the comparison alone would miss its
    // changes; the mark has to be tested too.
    if (mCompareValue == mValue && !mChanged) return false;
    if (!SetStringValue(ToText(mValue))) return false;
    mCompareValue = mValue;
    mChanged = false;
    return true;
}

void DateTimeData::Reload(bool pClearIndex) {
    // Unsaved edits are dropped: value, comparison copy and mark all go back to the stored state
    // together.
    FunData::Reload(pClearIndex);
    mValue = GetSavedValue();
    mCompareValue = mValue;
    mChanged = false;
}

}  // namespace Utilities::Pattern::Data
