/*
 * Implements a weighted random pick, two number-to-text conversions and a walk that sets a layer
 * on an object tree. The helpers do not call each other or keep state. Both text conversions
 * choose their pattern by the size of the value, so the order of their tests matters.
 */
#include "utilities/core/Extends.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/text/NumberFormat.h"

namespace core {

int Extends::randomChance(const std::vector<float>& array) {
    float total = 0.0f;
    for (float w : array) total += w;
    const float r = engine::Random::Range(0.0f, total);
    float running = 0.0f;
    for (size_t i = 0; i < array.size(); ++i) {
        running += array[i];
        // With weights 1, 3, 6 and a draw of 3.5 the sums run 1, 4, so index 1 is returned. The
        // strict comparison keeps a leading zero weight from winning on a draw of 0.
        if (running > r) return static_cast<int>(i);
    }
    return 0;
}

std::string Extends::toKMB(int64_t num) {
    const double n = static_cast<double>(num);
    // Bounds rise from line to line, so each one handles only what the earlier ones let through.
    // Decimals shrink as the whole part grows: 12340 gives 12.34k and 123400 gives 123.4k.
    if (num <= 9999) return engine::Format(num, "#,0");
    if (num <= 99999) return engine::Format(n / 1000.0, "0.##k");
    if (num <= 999999) return engine::Format(n / 1000.0, "0.#k");
    if (num <= 99999999) return engine::Format(n / 1000000.0, "0.##M");
    if (num <= 999999999) return engine::Format(n / 1000000.0, "0.#M");
    if (num <= 9999999999) return engine::Format(n / 1000000000.0, "0.##G");
    if (num <= 99999999999) return engine::Format(n / 1000000000.0, "0.#G");
    // From 100 billion the count is shown in trillions (100000000000 is 0.1T).
    if (num <= 999999999999) return engine::Format(n / 1000000000000.0, "0.##T");
    return engine::Format(n / 1000000000000.0, "0.#T");
}

std::string Extends::formatTime(double totalSeconds) {
    // A time span of whole milliseconds.
    double msD = std::round(totalSeconds * 1000.0);
    // NaN and infinity become 0, and the limits below keep the value inside int64_t, since
    // converting an out-of-range double is undefined.
    if (!std::isfinite(msD)) msD = 0.0;
    if (msD > 9.0e15) msD = 9.0e15;
    if (msD < -9.0e15) msD = -9.0e15;
    const int64_t ms = static_cast<int64_t>(msD);
    const int64_t totalSecs = ms / 1000;
    const int64_t days = totalSecs / 86400;
    const int64_t hours = (totalSecs / 3600) % 24;
    const int64_t minutes = (totalSecs / 60) % 60;
    const int64_t seconds = totalSecs % 60;
    auto d2 = [](int64_t v) { return engine::Format(v, "D2"); };
    // Days are not wrapped, unlike the smaller units: 90061 seconds reads 01:01:01:01.
    if (totalSecs >= 86400) return d2(days) + ":" + d2(hours) + ":" + d2(minutes) + ":" + d2(seconds);
    if (totalSecs >= 3600) return d2(hours) + ":" + d2(minutes) + ":" + d2(seconds);
    return d2(minutes) + ":" + d2(seconds);
}

void Extends::setLayerRecursive(engine::GameObject* obj, int layer) {
    // A null or destroyed object ends this branch of the recursion without affecting its siblings.
    if (obj == nullptr || obj->IsDestroyed()) return;
    obj->SetLayer(layer);
    engine::Transform* t = obj->transform();
    for (int i = 0; i < t->childCount(); ++i) setLayerRecursive(t->GetChild(i)->gameObject(), layer);
}

}  // namespace core
