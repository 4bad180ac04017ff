/*
 * Holds a value in memory next to its default and touches storage only through Load, Stage and
 * Reload. Load must run before the value is read, since the constructors keep the default without
 * applying it. SetValue then raises the change mark, Stage turns a marked value into text, and
 * Reload throws unstaged edits away. The simple kinds share one template and supply just their
 * text conversion, while texts and dates follow the same cycle with a value that may be absent.
 */
#pragma once
// The simple value kinds of the saved-data tree: one value each, with a default and a change mark,
// stored as one text entry under the node's dotted key.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/services/Obscured.h"
#include "engine/text/DateTime.h"
#include "utilities/Data/FunData.h"

namespace Utilities::Pattern::Data {

// Shared body of the bool, int, float and long kinds. `Held` is how the value sits in memory.
template <class T, class Held = T>
class SimpleData : public FunData {
public:
    // Only the default is set here. A LongData made with default 10 therefore reads 0 until Load
    // runs.
    SimpleData(int pId, T pDefaultValue) : FunData(pId), mDefaultValue(pDefaultValue) {}

    T Value() const { return static_cast<T>(mValue); }
    void SetValue(T value) {
        // Cast back to T first, as Held may be an obscured type. Setting the same value leaves the
        // mark alone, but going 5, 6, 5 leaves it set, because the mark does not remember the
        // starting value.
        if (value == static_cast<T>(mValue)) return;
        mValue = value;
        mChanged = true;
    }
    bool IsChanged() const { return mChanged; }

    void Load(const std::string& pBaseKey, const std::string& pSaverIdString) override {
        // The base takes the key parts first; the read that follows goes through this node's key.
        FunData::Load(pBaseKey, pSaverIdString);
        mValue = GetSavedValue();
    }
    bool Stage() override {
        // An unchanged value stops here before any text is built. True is returned only when the
        // write was accepted.
        if (!mChanged || !SetStringValue(ToText(static_cast<T>(mValue)))) return false;
        mChanged = false;
        return true;
    }
    void Reload(bool pClearIndex) override {
        FunData::Reload(pClearIndex);
        mValue = GetSavedValue();
        mChanged = false;
    }
    // Goes through SetValue, so a reset is an ordinary change that reaches storage at the next
    // Stage; a value already at its default is not marked.
    void Reset() override { SetValue(mDefaultValue); }
    // A value equal to the default needs no entry, since a missing one reads back as that default.
    // A node whose index is -1 is never cleanable.
    bool Cleanable() override { return Index() != -1 && static_cast<T>(mValue) == mDefaultValue; }

protected:
    // The two conversions must agree: FromText has to accept whatever ToText writes, or a saved
    // value would come back as the default.
    virtual std::string ToText(T value) const = 0;
    virtual bool FromText(const std::string& text, T& out) const = 0;
    // " to int" and the like, for the parse error.
    virtual const char* KindWord() const = 0;

    T GetSavedValue();

    Held mValue{};
    T mDefaultValue;
    bool mChanged = false;
};

// Obscured in memory only as far as Held goes: the conversions receive a plain bool, so the stored
// text does not depend on the in-memory form.
class BoolData : public SimpleData<bool, engine::ObscuredBool> {
public:
    BoolData(int pId, bool pDefaultValue) : SimpleData(pId, pDefaultValue) {}

protected:
    std::string ToText(bool value) const override;
    bool FromText(const std::string& text, bool& out) const override;
    const char* KindWord() const override { return " to bool"; }
};

class IntegerData : public SimpleData<int, engine::ObscuredInt> {
public:
    IntegerData(int pId, int pDefaultValue) : SimpleData(pId, pDefaultValue) {}

protected:
    std::string ToText(int value) const override;
    bool FromText(const std::string& text, int& out) const override;
    const char* KindWord() const override { return " to int"; }
};

// Changes are found by exact comparison, so even a tiny difference marks the value.
class FloatData : public SimpleData<float> {
public:
    FloatData(int pId, float pDefaultValue) : SimpleData(pId, pDefaultValue) {}

protected:
    std::string ToText(float value) const override;
    bool FromText(const std::string& text, float& out) const override;
    const char* KindWord() const override { return " to float"; }
};

// Wide enough for the Unix seconds TimerTask keeps, which pass the 32-bit limit of 2147483647 in
// 2038.
class LongData : public SimpleData<int64_t> {
public:
    LongData(int pId, int64_t pDefaultValue) : SimpleData(pId, pDefaultValue) {}

protected:
    std::string ToText(int64_t value) const override;
    bool FromText(const std::string& text, int64_t& out) const override;
    const char* KindWord() const override { return " to long"; }
};

// A text that may be absent.
class StringData : public FunData {
public:
    StringData(int pId, std::optional<std::string> pDefaultValue) : FunData(pId), mDefaultValue(std::move(pDefaultValue)) {}

    // Returns a reference to the member, so a later SetValue or Reload shows through it; copy it
    // to keep the old text.
    const std::optional<std::string>& Value() const { return mValue; }
    void SetValue(std::optional<std::string> value);
    bool IsChanged() const { return mChanged; }

    void Load(const std::string& pBaseKey, const std::string& pSaverIdString) override;
    bool Stage() override;
    void Reload(bool pClearIndex) override;
    void Reset() override { SetValue(mDefaultValue); }
    bool Cleanable() override { return Index() != -1 && mValue == mDefaultValue; }

private:
    // The text is passed on as stored, with no parsing that could fail.
    std::optional<std::string> GetSavedValue() { return GetStringValue(); }

    std::optional<std::string> mValue;
    std::optional<std::string> mDefaultValue;
    bool mChanged = false;
};

// A date and time that may hold no value. Stored as "MM/dd/yyyy HH:mm:ss" (whole seconds).
class DateTimeData : public FunData {
public:
    using Optional = std::optional<engine::DateTime>;

    DateTimeData(int pId, Optional pDefaultValue = std::nullopt) : FunData(pId), mDefaultValue(pDefaultValue) {}

    const Optional& Value() const { return mValue; }
    void SetValue(Optional value);
    bool IsChanged() const { return mChanged; }

    // Nothing happens without a value.
    void AddYears(int pYears);
    void AddMonths(int pMonths);
    void AddDays(int pDays);
    void AddHours(int pHours);
    void AddMinutes(int pMinutes);
    void AddSeconds(int pSeconds);
    bool IsNullOrEmpty() const { return !mValue.has_value(); }

    void Load(const std::string& pBaseKey, const std::string& pSaverIdString) override;
    bool Stage() override;
    void Reload(bool pClearIndex) override;
    void Reset() override { SetValue(mDefaultValue); }
    bool Cleanable() override { return Index() != -1 && mValue == mDefaultValue; }

    // An absent date becomes empty text.
    static std::string ToText(const Optional& value);

private:
    Optional GetSavedValue();
    template <class F>
    void Move(F&& f);

    Optional mValue;
    Optional mDefaultValue;
    // The value as of the last Load, Stage, Reload or SetValue. The Add methods leave it behind
    // until the next Stage.
    Optional mCompareValue;
    bool mChanged = false;
};

}  // namespace Utilities::Pattern::Data
