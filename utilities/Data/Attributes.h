/*
 * Turns stored numbers into per-level values and reads them back as float, int or bool. The int
 * and bool forms derive from the float result, by rounding and by a threshold of 1. In the
 * collection and the container, lookups scan in order and return the first match, while
 * AssembleAtts adds up the entries that share an id. Overloads without a level read the stored
 * base value and ignore unlock and growth; those with a level go through GetValue. The caller's
 * default stands in only for an id that is not found, so a locked attribute reads as 0, not as the
 * default.
 */
#pragma once
// Level-scaled attributes: a base value, the level that unlocks it, a growth per level and a cap on the
// growth. `AttributeParse` is the stored design-data row (which can take its numbers from per-index
// arrays), `BaseAttribute` the runtime form; the collection and the container look them up by id.
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/text/Json.h"
#include "engine/text/NumberFormat.h"

namespace Utilities::Pattern::Data {

namespace attribute_detail {
// Rounds half to even, clamped into the int range.
int RoundToInt(float value);
// Expects the values of the current and the next level, not the gain, which it works out itself.
std::string Describe(float cur, float next, bool coloured);
}  // namespace attribute_detail

struct AttributeParse {
    int id = 0;
    float value = 0.0f;
    int unlock = 0;
    float increase = 0.0f;
    float max = 0.0f;
    // The arrays hold alternatives for the scalars above, picked by the index arguments of
    // GetValue. They are separate lists and may differ in length, as each index is checked against
    // its own array.
    std::vector<float> values;
    std::vector<float> increases;
    // Held as floats, unlike the scalar unlock, so a fractional level is possible: an unlock of
    // 2.5 gives half an increase of growth at level 3.
    std::vector<float> unlocks;
    std::vector<float> maxes;
    std::string valueString;

    // A negative index means no replacement; a replacement applies only where the scalar is 0. An
    // index past its array is logged and ignored.
    float GetValue(int pLevel, int pValueIndex = -1, int pIncreaseIndex = -1, int pUnlockIndex = -1,
                   int pMaxIndex = -1) const;
    int GetIntValue(int pLevel, int pValueIndex = -1, int pIncreaseIndex = -1, int pUnlockIndex = -1,
                    int pMaxIndex = -1) const {
        return attribute_detail::RoundToInt(GetValue(pLevel, pValueIndex, pIncreaseIndex, pUnlockIndex, pMaxIndex));
    }
    // A threshold, not a test for nonzero: 0.99 is false and 1 is true.
    bool GetBoolValue(int pLevel, int pValueIndex = -1, int pIncreaseIndex = -1, int pUnlockIndex = -1,
                      int pMaxIndex = -1) const {
        return GetValue(pLevel, pValueIndex, pIncreaseIndex, pUnlockIndex, pMaxIndex) >= 1.0f;
    }
    // "cur (<color=#299110>+gain</color>)" when the next level's value differs, else the bare value.
    std::string GetDescription(int pLevel, int pNextLevel, int pValueIndex = -1, int pIncreaseIndex = -1,
                               int pUnlockIndex = -1, int pMaxIndex = -1) const;
};
// The listed field names tie the struct to its JSON form, so a new field that has to be stored
// must be added here too.
ENGINE_JSON_FIELDS(AttributeParse, id, value, unlock, increase, max, values, increases, unlocks, maxes, valueString)

class BaseAttribute {
public:
    BaseAttribute() = default;
    BaseAttribute(int pId, float pValue, int pUnlock = 0, float pIncrease = 0.0f, float pMax = 0.0f)
        : mId(pId), mUnlock(pUnlock), mIncrease(pIncrease), mValue(pValue), mMax(pMax) {}
    // Copies the scalars only. The per-index arrays and valueString stay behind, so a row whose
    // value is 0 and comes from `values` gives a base value of 0 here.
    explicit BaseAttribute(const AttributeParse& p)
        : mId(p.id), mUnlock(p.unlock), mIncrease(p.increase), mValue(p.value), mMax(p.max) {}
    virtual ~BaseAttribute() = default;
    // Declaring the copy operations leaves the class without implicit moves, so moving an
    // attribute copies it.
    BaseAttribute(const BaseAttribute&) = default;
    BaseAttribute& operator=(const BaseAttribute&) = default;

    int id() const { return mId; }
    int unlock() const { return mUnlock; }
    float increase() const { return mIncrease; }
    float value() const { return mValue; }
    float max() const { return mMax; }

    float GetValue(int pLevel) const;
    int GetIntValue(int pLevel) const { return attribute_detail::RoundToInt(GetValue(pLevel)); }
    bool GetBoolValue(int pLevel) const { return GetValue(pLevel) >= 1.0f; }
    // "cur (+gain)" when the next level's value is higher, else the bare value.
    virtual std::string GetDescription(int pLevel, int pNextLevel) const;

protected:
    // Starts at -1 where AttributeParse starts at 0, so a default-constructed attribute does not
    // match a lookup for id 0.
    int mId = -1;
    int mUnlock = 0;
    float mIncrease = 0.0f;
    float mValue = 0.0f;
    float mMax = 0.0f;
};

template <class T>
class AttributesCollection {
    // The lookups read `id` and `value` directly and call the level-based getters, so a row type
    // has to derive from AttributeParse.
    static_assert(std::is_base_of_v<AttributeParse, T>);

public:
    // Filled by the stored design data or the owner.
    std::vector<T> Attributes;

    // Points into Attributes, so the result must not be kept across a change that can reallocate
    // or shift the vector. Null when no row has the id.
    const T* GetAtt(int pId) const {
        for (const T& a : Attributes)
            if (a.id == pId) return &a;
        return nullptr;
    }
    float GetAttValue(int pId, float pDefault) const {
        const T* a = GetAtt(pId);
        return a ? a->value : pDefault;
    }
    float GetAttValue(int pId, int pLevel, float pDefault) const {
        const T* a = GetAtt(pId);
        return a ? a->GetValue(pLevel) : pDefault;
    }
    // The second argument is the default, not a level: GetAttIntValue(5, 3) returns 3 only when id
    // 5 is missing. A level needs the three-argument form.
    int GetAttIntValue(int pId, int pDefault) const {
        const T* a = GetAtt(pId);
        return a ? attribute_detail::RoundToInt(a->value) : pDefault;
    }
    int GetAttIntValue(int pId, int pLevel, int pDefault) const {
        const T* a = GetAtt(pId);
        return a ? a->GetIntValue(pLevel) : pDefault;
    }
    // An int passed as the second argument converts to bool and becomes the default, so a level
    // given here would be read as true or false.
    bool GetAttBoolValue(int pId, bool pDefault) const {
        const T* a = GetAtt(pId);
        return a ? a->value >= 1.0f : pDefault;
    }
    bool GetAttBoolValue(int pId, int pLevel, bool pDefault) const {
        const T* a = GetAtt(pId);
        return a ? a->GetBoolValue(pLevel) : pDefault;
    }
    std::string LogValues() const {
        std::string out;
        for (size_t i = 0; i < Attributes.size(); ++i) {
            if (i) out += "/";
            out += engine::StringFormat("Id:{0}, Value:{1}", Attributes[i].id, Attributes[i].value);
        }
        return out;
    }
    // Rows with the same id add up: two rows of id 3 worth 2 and 5 give 7. A locked row still
    // creates its entry, with 0 added.
    std::map<int, float> AssembleAtts(int pLevel) const {
        std::map<int, float> sums;
        for (const T& a : Attributes) sums[a.id] += a.GetValue(pLevel);
        return sums;
    }
};

// The collection's stored form: {"Attributes":[rows]}.
template <class T, class F>
void EngineJsonVisit(AttributesCollection<T>& collection, F&& fn) {
    // This key is part of the stored format; data written under it would no longer be found if it
    // were renamed.
    fn("Attributes", collection.Attributes);
}
template <class T, class F>
void EngineJsonVisit(const AttributesCollection<T>& collection, F&& fn) {
    fn("Attributes", collection.Attributes);
}
// The pointer only selects the overload and is not read, so null will do. The name is the same for
// each row type T.
template <class T>
const char* EngineJsonTypeName(const AttributesCollection<T>*) {
    return "AttributesCollection";
}

// The runtime counterpart of AttributesCollection: it holds its attributes by value and reads them
// through accessors. Ids may repeat, since Add does not check them; the id lookups then see the
// first one, and AssembleAtts sums them.
template <class T>
class AttributesContainer {
    static_assert(std::is_base_of_v<BaseAttribute, T>);

public:
    std::vector<T> attributes;

    int Count() const { return static_cast<int>(attributes.size()); }
    void Add(const T& pAttribute) { attributes.push_back(pAttribute); }
    // The given list must not be this container's own `attributes`, because a vector cannot insert
    // a range of itself.
    void Add(const std::vector<T>& pAttributes) { attributes.insert(attributes.end(), pAttributes.begin(), pAttributes.end()); }
    const T* GetAttById(int pId) const {
        for (const T& a : attributes)
            if (a.id() == pId) return &a;
        return nullptr;
    }
    // The position in insertion order, not an id; null outside 0 to Count() - 1.
    const T* GetAttByIndex(int pIndex) const {
        if (pIndex < 0 || pIndex >= Count()) return nullptr;
        return &attributes[static_cast<size_t>(pIndex)];
    }
    float GetAttValue(int pId, int pLevel, float pDefault) const {
        const T* a = GetAttById(pId);
        return a ? a->GetValue(pLevel) : pDefault;
    }
    int GetAttIntValue(int pId, int pDefault) const {
        const T* a = GetAttById(pId);
        return a ? attribute_detail::RoundToInt(a->value()) : pDefault;
    }
    int GetAttIntValue(int pId, int pLevel, int pDefault) const {
        const T* a = GetAttById(pId);
        return a ? a->GetIntValue(pLevel) : pDefault;
    }
    bool GetAttBoolValue(int pId, bool pDefault) const {
        const T* a = GetAttById(pId);
        return a ? a->value() >= 1.0f : pDefault;
    }
    bool GetAttBoolValue(int pId, int pLevel, bool pDefault) const {
        const T* a = GetAttById(pId);
        return a ? a->GetBoolValue(pLevel) : pDefault;
    }
    std::string LogValues() const {
        std::string out;
        for (size_t i = 0; i < attributes.size(); ++i) {
            if (i) out += "/";
            out += engine::StringFormat("Id:{0}, Value:{1}", attributes[i].id(), attributes[i].value());
        }
        return out;
    }
    std::map<int, float> AssembleAtts(int pLevel) const {
        std::map<int, float> sums;
        for (const T& a : attributes) sums[a.id()] += a.GetValue(pLevel);
        return sums;
    }
};

// Helpers for plain row lists that are not wrapped in a collection. Find returns a pointer into
// the caller's list, valid only while that list is alive and unchanged.
class AttributeParseExtenstion {
public:
    static std::string LogValues(const std::vector<AttributeParse>& list);
    static float GetValueOf(const std::vector<AttributeParse>& list, int pId, int pLevel);
    static const AttributeParse* Find(const std::vector<AttributeParse>& list, int pId);
};

}  // namespace Utilities::Pattern::Data
