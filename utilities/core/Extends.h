#pragma once
// Game-facing extension helpers: a list-backed object pool, null-safe activation, random picks, the
// short number text of the HUD, a clock text, a JSON list reader and a recursive layer setter.
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Random.h"
#include "engine/text/Json.h"

namespace core {

class Extends {
public:
    // The record `toJson` reads: {"arr": [...]}.
    template <class T>
    struct Wrap {
        std::vector<T> arr;
    };

    // Pool take. Element 0 is the template. The first member (from 1 with `ignoreFirst`) whose object is
    // inactive is moved under `parent` (or the template's parent when that is missing), activated and
    // returned; a root template itself is never handed out. Destroyed members are skipped. When none is
    // free, a copy of the template is made, activated and appended. Null (logged) without a template.
    template <class T>
    static T* obtain(std::vector<engine::Ref<T>>& list, engine::Transform* parent, bool ignoreFirst);
    template <class T>
    static void freeAll(std::vector<engine::Ref<T>>& list) {
        for (auto& m : list) setActive(m.Get(), false);
    }
    // True when `t` and its object exist and the object's own active flag is set.
    template <class T>
    static bool isActive(const T* t) {
        if (t == nullptr || t->IsDestroyed()) return false;
        engine::GameObject* go = t->gameObjectOrNull();
        return go != nullptr && go->activeSelf();
    }
    template <class T>
    static bool isActive(const engine::Ref<T>& t) {
        return isActive(t.Get());
    }
    // Does nothing for a missing or destroyed component.
    template <class T>
    static void setActive(T* t, bool active) {
        if (t == nullptr || t->IsDestroyed()) return;
        if (engine::GameObject* go = t->gameObjectOrNull()) go->SetActive(active);
    }
    template <class T>
    static void setActive(const engine::Ref<T>& t, bool active) {
        setActive(t.Get(), active);
    }

    // Random picks; the list must not be empty (std::out_of_range when it is).
    template <class T>
    static const T& random(const std::vector<T>& list) {
        return list.at(static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size()))));
    }
    template <class T>
    static const T& random(const std::vector<T>& list, std::mt19937& rand) {
        // Refused before the draw: a distribution over [0, -1] is undefined.
        if (list.empty()) throw std::out_of_range("Extends.random: the list is empty");
        std::uniform_int_distribution<int> pick(0, static_cast<int>(list.size()) - 1);
        return list.at(static_cast<size_t>(pick(rand)));
    }
    template <class T>
    static int randomIdx(const std::vector<T>& array) {
        return engine::Random::Range(0, static_cast<int>(array.size()));
    }
    // Weighted index: the first whose running sum exceeds a draw in [0, total]; 0 when none does.
    static int randomChance(const std::vector<float>& array);

    // Short number text: 9,999 / 10k / 1.5M / 2.5G / 1.2T.
    static std::string toKMB(int64_t num);
    static std::string toKMB(int num) { return toKMB(static_cast<int64_t>(num)); }
    // mm:ss, hh:mm:ss or dd:hh:mm:ss.
    static std::string formatTime(double totalSeconds);

    // Reads a JSON list ("[...]" when `addTag`, else {"arr":[...]}). Bad text is logged by the reader
    // and gives an empty list.
    template <class T>
    static std::vector<T> toJson(std::string_view text, bool addTag);

    static void setLayerRecursive(engine::GameObject* obj, int layer);
};

template <class T, class F>
void EngineJsonVisit(Extends::Wrap<T>& v, F&& f) {
    f("arr", v.arr);
}
template <class T, class F>
void EngineJsonVisit(const Extends::Wrap<T>& v, F&& f) {
    f("arr", v.arr);
}
template <class T>
const char* EngineJsonTypeName(const Extends::Wrap<T>*) {
    return "Wrap";
}

template <class T>
T* Extends::obtain(std::vector<engine::Ref<T>>& list, engine::Transform* parent, bool ignoreFirst) {
    T* tmpl = list.empty() ? nullptr : list[0].Get();
    if (tmpl == nullptr) {
        engine::Debug::LogError("Extends.obtain: the pool has no template");
        return nullptr;
    }
    const bool templateIsRoot = tmpl->transform()->parent() == nullptr;
    if (parent == nullptr || parent->IsDestroyed()) parent = tmpl->transform()->parent();
    const size_t count = list.size();
    for (size_t i = ignoreFirst ? 1 : 0; i < count; ++i) {
        T* m = list[i].Get();
        // A destroyed member is not free: it cannot be handed out again.
        if (m == nullptr || isActive(m)) continue;
        if (templateIsRoot && m == tmpl) continue;
        m->transform()->SetParent(parent, true);
        m->gameObject()->SetActive(true);
        return m;
    }
    T* copy = engine::Instantiate(tmpl, parent);
    copy->gameObject()->SetActive(true);
    list.emplace_back(copy);
    return copy;
}

template <class T>
std::vector<T> Extends::toJson(std::string_view text, bool addTag) {
    Wrap<T> wrap;
    if (addTag) {
        std::string wrapped = "{\"arr\":";
        wrapped += text;
        wrapped += "}";
        engine::FromJsonOverwrite(wrapped, wrap);
    } else {
        engine::FromJsonOverwrite(text, wrap);
    }
    return std::move(wrap.arr);
}

}  // namespace core
