#pragma once
// A number with a base value and keyed modifiers (additive amounts, percentage gains and reductions),
// each optionally expiring after a time of scaled game time. Modifiers of one key and kind do not
// stack: only the strongest counts.
#include <memory>
#include <string>
#include <vector>

#include "zedad/Core/ManagerTimer.h"

namespace Zedad {

struct MODableData {
    std::string key;
    float value = 0.0f;   // an amount, or with `factor` a fraction (0.2 = +20 %, -0.3 = -30 %)
    bool factor = false;  // false: additive; true: percentage
};

class MODableValue {
public:
    float baseValue = 0.0f;
    float CurrentValue = 0.0f;
    std::vector<MODableData> listAffected;
    // Counts the expiring modifiers down (scaled game time); each value owns its own set.
    std::shared_ptr<ManagerTimer> managerTimer;

    explicit MODableValue(float pBaseValue = 0.0f);
    // A copy gets its own timer set carrying the running expiries over, so no timer of one value
    // ever reaches into another (or into a destroyed one).
    MODableValue(const MODableValue& other);
    MODableValue& operator=(const MODableValue& other);
    ~MODableValue() = default;

    float BaseValue() const { return baseValue; }
    void SetBaseValue(float v) { baseValue = v; }
    float Value() { return GetValue(); }

    float GetValue();
    // Adds a modifier; `d` seconds of life, -1 for no expiry.
    void SetValue(const std::string& k, float v, float d, bool f);
    // Removes by composite key (key + value text + "1"/"0"); the empty key removes all.
    void RemoveValue(const std::string& k);

    static std::string CompositeKey(const std::string& k, float v, bool f);

private:
    void StartExpiry(const std::string& composite, float d);
    void CopyFrom(const MODableValue& other);
};

}  // namespace Zedad
