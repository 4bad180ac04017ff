#pragma once
// A record leaf of the saved-data tree, stored as the record's JSON object text. Changes made in place
// on the live record are found at stage time by comparing it with a deep copy taken at the last
// assignment or stage.
#include <compare>
#include <concepts>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/base/Log.h"
#include "engine/text/Json.h"
#include "utilities/Data/FunData.h"

namespace Utilities::Pattern::Data {

// Records are serialisable unless a specialisation says otherwise; such a type then raises the
// argument error of the deep copy.
template <class T>
struct IsSerializable : std::true_type {};

namespace object_detail {
template <class T>
concept HasCompareTo = requires(const T& a, const T& b) {
    { a.CompareTo(b) } -> std::convertible_to<int>;
};

// The type's ordering: CompareTo when it has one, else its comparison operators.
template <class T>
int Order(const T& a, const T& b) {
    if constexpr (HasCompareTo<T>) {
        return a.CompareTo(b);
    } else if constexpr (std::three_way_comparable<T>) {
        const auto r = a <=> b;
        return r < 0 ? -1 : r > 0 ? 1 : 0;
    } else {
        return a == b ? 0 : 1;
    }
}
}  // namespace object_detail

template <class T>
class ObjectData : public FunData {
public:
    using Optional = std::optional<T>;

    ObjectData(int pId, Optional pDefaultValue = std::nullopt) : FunData(pId), mDefaultValue(std::move(pDefaultValue)) {}

    // The live value (the default when there is none); fields changed through it are found by Stage.
    Optional& Value() { return mValue ? mValue : mDefaultValue; }
    const Optional& Value() const { return mValue ? mValue : mDefaultValue; }
    // Throws std::invalid_argument for a type that is not serialisable.
    void SetValue(Optional v) {
        if (!Differs(mValue, v)) return;
        mValue = std::move(v);
        mCompareValue = Clone(mValue);
        mChanged = true;
    }
    bool IsChanged() const { return mChanged; }

    void Load(const std::string& pBaseKey, const std::string& pSaverIdString) override {
        FunData::Load(pBaseKey, pSaverIdString);
        mValue = GetSavedValue();
    }
    bool Stage() override {
        if (!Differs(mValue, mCompareValue) && !mChanged) return false;
        const std::string text = mValue ? engine::ToJson(*mValue) : std::string();
        // The writer refused the record (logged): the stored text stays rather than being emptied.
        if ((mValue && text.empty()) || !SetStringValue(text)) return false;
        mCompareValue = Clone(Value());
        mChanged = false;
        return true;
    }
    void Reload(bool pClearIndex) override {
        FunData::Reload(pClearIndex);
        mValue = GetSavedValue();
        mChanged = false;
    }
    void Reset() override { SetValue(mDefaultValue); }
    bool Cleanable() override { return false; }

private:
    static bool Differs(const Optional& a, const Optional& b) {
        if (a.has_value() != b.has_value()) return true;
        return a && object_detail::Order(*a, *b) != 0;
    }
    static Optional Clone(const Optional& source) {
        if constexpr (!IsSerializable<T>::value) {
            throw std::invalid_argument("The type must be serializable. (Parameter 'source')");
        } else {
            return source;  // value semantics: the copy shares nothing with the live record
        }
    }
    Optional GetSavedValue() {
        std::optional<std::string> text = GetStringValue();
        if (!text || text->empty()) return mDefaultValue;
        engine::JsonValue doc;
        const char* name = EngineJsonTypeName(static_cast<const T*>(nullptr));
        if (engine::TryParseJson(*text, doc, name)) {
            T value{};
            if (engine::FromJsonValueOverwrite(doc, value)) return value;
        }
        SetValue(mDefaultValue);
        return mDefaultValue;
    }

    Optional mValue;
    Optional mDefaultValue;
    Optional mCompareValue;
    bool mChanged = false;
};

}  // namespace Utilities::Pattern::Data
