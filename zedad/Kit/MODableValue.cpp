/*
 * Computes a number from a base and a list of keyed modifiers, some of which expire. SetValue
 * appends a modifier and may start a timer under its composite key; when that fires, RemoveValue
 * drops the matching entries, and both recompute CurrentValue. Timer callbacks point at their
 * owning object, which is why copies build their own timer set.
 */
#include "zedad/Kit/MODableValue.h"

#include <cmath>

#include "engine/text/NumberFormat.h"

namespace Zedad {

MODableValue::MODableValue(float pBaseValue)
    : baseValue(pBaseValue), managerTimer(std::make_shared<ManagerTimer>(false)) {}

MODableValue::MODableValue(const MODableValue& other) : managerTimer(std::make_shared<ManagerTimer>(false)) {
    CopyFrom(other);
}

MODableValue& MODableValue::operator=(const MODableValue& other) {
    // Without this check the timer set would be replaced before its running expiries were read,
    // and they would be lost.
    if (this == &other) return *this;
    managerTimer = std::make_shared<ManagerTimer>(false);
    CopyFrom(other);
    return *this;
}

void MODableValue::CopyFrom(const MODableValue& other) {
    baseValue = other.baseValue;
    CurrentValue = other.CurrentValue;
    listAffected = other.listAffected;
    // Only the remaining time is carried over: a 10-second modifier copied after 4 seconds has 6
    // left in the copy.
    if (!other.managerTimer) return;
    for (const auto& timer : other.managerTimer->listTimer())
        if (timer && timer->IsRunning() && timer->Remain() >= 0.0f)
            StartExpiry(timer->Key(), timer->Remain());
}

std::string MODableValue::CompositeKey(const std::string& k, float v, bool f) {
    return k + engine::ToString(v) + (f ? "1" : "0");
}

float MODableValue::GetValue() {
    std::vector<MODableData> merged;
    for (const auto& m : listAffected) {
        bool found = false;
        for (auto& c : merged) {
            // Entries sharing key and kind collapse into one with the greater value: additive 10
            // and 25 under one key count as 25.
            if (c.key != m.key || c.factor != m.factor) continue;
            found = true;
            if (m.value > c.value) c.value = m.value;
        }
        if (!found) merged.push_back(m);
    }
    float s = 0.0f, p = 1.0f, r = 1.0f;
    for (const auto& m : merged) {
        if (!m.factor)
            s += m.value;
        else if (m.value >= 0.0f)
            p += m.value;
        else
            r *= 1.0f - std::fabs(m.value);
    }
    // Base 100 with +20, a 0.2 gain and a -0.3 reduction gives 0.7 * (1.2 * 120) = 100.8. Gains
    // add to each other, while reductions multiply.
    CurrentValue = r * (p * (s + baseValue));
    return CurrentValue;
}

void MODableValue::StartExpiry(const std::string& composite, float d) {
    if (!managerTimer) managerTimer = std::make_shared<ManagerTimer>(false);
    // The set belongs to this value, so its callbacks only run while the value exists.
    managerTimer->Set(composite, d, [this, composite] { RemoveValue(composite); });
}

void MODableValue::SetValue(const std::string& k, float v, float d, bool f) {
    const std::string composite = CompositeKey(k, v, f);
    if (d != -1.0f) StartExpiry(composite, d);
    listAffected.push_back({k, v, f});
    GetValue();
}

void MODableValue::RemoveValue(const std::string& k) {
    // Walks backwards so that erasing an entry does not shift those still to be checked.
    for (size_t i = listAffected.size(); i-- > 0;) {
        const auto& m = listAffected[i];
        if (k.empty() || CompositeKey(m.key, m.value, m.factor) == k)
            listAffected.erase(listAffected.begin() + static_cast<std::ptrdiff_t>(i));
    }
    GetValue();
}

}  // namespace Zedad
