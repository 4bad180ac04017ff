/*
 * Computes what an attribute is worth at a level and words the gain between two levels.
 * AttributeParse first fills scalars that are 0 from its per-index arrays; after that both forms
 * work alike, giving 0 while locked and otherwise the base value plus a capped growth.
 * GetDescription evaluates two levels and hands both results to Describe. The list helpers only
 * read the rows they are given.
 */
#include "utilities/Data/Attributes.h"

#include <climits>
#include <cmath>

#include "engine/base/Log.h"
#include "utilities/Common/MathHelper.h"

namespace Utilities::Pattern::Data {

namespace attribute_detail {

int RoundToInt(float value) {
    // NaN and out-of-range values are handled before the cast, since converting them to int is
    // undefined. 2.5 gives 2 and 3.5 gives 4.
    if (std::isnan(value)) return 0;
    const double r = engine::RoundHalfEven(static_cast<double>(value), 0);
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(r);
}

std::string Describe(float cur, float next, bool coloured) {
    using Utilities::Common::MathHelper;
    const float a = MathHelper::Round(cur, 2);
    // The gain is rounded after the subtraction: 1.004 to 1.016 shows 0.01, where subtracting
    // rounded ends would give 0.02.
    const float b = MathHelper::Round(next - cur, 2);
    return coloured ? engine::StringFormat("{0} (<color=#299110>+{1}</color>)", a, b)
                    : engine::StringFormat("{0} (+{1})", a, b);
}

}  // namespace attribute_detail

namespace {

float Replacement(float scalar, int index, const std::vector<float>& array, const char* what) {
    // With entries {5, 8} and index 1, a scalar of 0 becomes 8 while a scalar of 3 stays 3.
    if (index < 0 || scalar != 0.0f) return scalar;
    if (static_cast<size_t>(index) >= array.size()) {
        engine::Debug::LogError(engine::StringFormat("Attribute {0} index {1} is outside its {2} entries", what, index,
                                                     static_cast<int>(array.size())));
        return scalar;
    }
    return array[static_cast<size_t>(index)];
}

}  // namespace

float AttributeParse::GetValue(int pLevel, int pValueIndex, int pIncreaseIndex, int pUnlockIndex, int pMaxIndex) const {
    const float v = Replacement(value, pValueIndex, values, "value");
    const float u = Replacement(static_cast<float>(unlock), pUnlockIndex, unlocks, "unlock");
    const float inc = Replacement(increase, pIncreaseIndex, increases, "increase");
    const float mx = Replacement(max, pMaxIndex, maxes, "max");
    const float level = static_cast<float>(pLevel);
    if (pLevel == 0 || u > level) return 0.0f;
    // Growth counts from the unlock level, or from level 1 when the unlock is below 1. With value
    // 10, unlock 3, increase 2 and max 5, level 2 gives 0, level 3 gives 10, level 5 gives 14 and
    // level 6 gives 15, its growth of 6 being cut to 5. A max of 0 means no cap.
    float growth = inc * (u >= 1.0f ? level - u : level - 1.0f);
    if (mx > 0.0f && growth > mx) growth = mx;
    return v + growth;
}

std::string AttributeParse::GetDescription(int pLevel, int pNextLevel, int pValueIndex, int pIncreaseIndex,
                                           int pUnlockIndex, int pMaxIndex) const {
    const float cur = GetValue(pLevel, pValueIndex, pIncreaseIndex, pUnlockIndex, pMaxIndex);
    if (pNextLevel != pLevel) {
        const float next = GetValue(pNextLevel, pValueIndex, pIncreaseIndex, pUnlockIndex, pMaxIndex);
        if (next != cur) return attribute_detail::Describe(cur, next, true);
    }
    return engine::ToString(cur);
}

float BaseAttribute::GetValue(int pLevel) const {
    if (pLevel == 0 || mUnlock > pLevel) return 0.0f;
    // Taken in 64 bits so that subtracting 1 from the lowest int level cannot overflow.
    const int64_t diff = mUnlock >= 1 ? static_cast<int64_t>(pLevel) - mUnlock : static_cast<int64_t>(pLevel) - 1;
    float growth = mIncrease * static_cast<float>(diff);
    if (mMax > 0.0f && growth > mMax) growth = mMax;
    return mValue + growth;
}

std::string BaseAttribute::GetDescription(int pLevel, int pNextLevel) const {
    const float cur = GetValue(pLevel);
    if (pNextLevel != pLevel) {
        const float next = GetValue(pNextLevel);
        if (next > cur) return attribute_detail::Describe(cur, next, false);
    }
    return engine::ToString(cur);
}

std::string AttributeParseExtenstion::LogValues(const std::vector<AttributeParse>& list) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += "\n";
        out += engine::StringFormat("Id:{0}, Value:{1}, Increase:{2}, Max:{3}", list[i].id, list[i].value,
                                    list[i].increase, list[i].max);
    }
    return out;
}

float AttributeParseExtenstion::GetValueOf(const std::vector<AttributeParse>& list, int pId, int pLevel) {
    const AttributeParse* a = Find(list, pId);
    // An unknown id gives 0, the same result as a locked attribute.
    return a ? a->GetValue(pLevel) : 0.0f;
}

const AttributeParse* AttributeParseExtenstion::Find(const std::vector<AttributeParse>& list, int pId) {
    for (const AttributeParse& a : list)
        if (a.id == pId) return &a;
    return nullptr;
}

}  // namespace Utilities::Pattern::Data
