#pragma once
// The framework's small helpers: scaled frame time, gated logs, transform shortcuts, turning, weighted
// randomness, money and time texts, cloned-component pools and a recursive child collector.
#include <any>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/text/NumberFormat.h"
#include "zedad/Core/CoreGame.h"
#include "zedad/Kit/IdComponent.h"

namespace engine {
class Image;
class SkinnedMeshRenderer;
}  // namespace engine

namespace Zedad {

class Ez {
public:
    // ---- time and logging ----
    static float TimeMod();
    static float FixedTimeMod();
    static float TimeModeSpeedBullet();

    template <class T>
    static void Log(const T& o) {
        if (CoreGame::DEV) engine::Debug::Log(Text(o));
    }
    template <class T>
    static void LogError(const T& o) {
        if (CoreGame::DEV) engine::Debug::LogError(Text(o));
    }

    // ---- transform shortcuts (a component's or a scene object's transform) ----
    static void PosX(engine::Component* obj, float v) { TPosX(TransformOf(obj), v); }
    static void PosX(engine::GameObject* obj, float v) { TPosX(TransformOf(obj), v); }
    static void PosY(engine::Component* obj, float v) { TPosY(TransformOf(obj), v); }
    static void PosY(engine::GameObject* obj, float v) { TPosY(TransformOf(obj), v); }
    static void PosZ(engine::Component* obj, float v) { TPosZ(TransformOf(obj), v); }
    static void PosZ(engine::GameObject* obj, float v) { TPosZ(TransformOf(obj), v); }
    // The zero vector for a missing object.
    static engine::Vector3 Pos(engine::Component* obj) { return TPos(TransformOf(obj)); }
    static engine::Vector3 Pos(engine::GameObject* obj) { return TPos(TransformOf(obj)); }
    static void Pos(engine::Component* obj, const engine::Vector3& pos) { TPos(TransformOf(obj), pos); }
    static void Pos(engine::GameObject* obj, const engine::Vector3& pos) { TPos(TransformOf(obj), pos); }
    // World position (x, y, y): depth follows height.
    static void Pos2D(engine::Component* obj, const engine::Vector3& pos) { TPos2D(TransformOf(obj), pos); }
    static void Pos2D(engine::GameObject* obj, const engine::Vector3& pos) { TPos2D(TransformOf(obj), pos); }
    static void LposX(engine::Component* obj, float v) { TLposX(TransformOf(obj), v); }
    static void LposX(engine::GameObject* obj, float v) { TLposX(TransformOf(obj), v); }
    static void LposY(engine::Component* obj, float v) { TLposY(TransformOf(obj), v); }
    static void LposY(engine::GameObject* obj, float v) { TLposY(TransformOf(obj), v); }
    static engine::Vector2 Lpos(engine::Component* obj) { return TLpos(TransformOf(obj)); }
    static engine::Vector2 Lpos(engine::GameObject* obj) { return TLpos(TransformOf(obj)); }
    static void Lpos(engine::Component* obj, const engine::Vector2& pos) { TLpos(TransformOf(obj), pos); }
    static void Lpos(engine::GameObject* obj, const engine::Vector2& pos) { TLpos(TransformOf(obj), pos); }
    static void Lpos2D(engine::Component* obj, const engine::Vector2& pos) { TLpos2D(TransformOf(obj), pos); }
    static void Lpos2D(engine::GameObject* obj, const engine::Vector2& pos) { TLpos2D(TransformOf(obj), pos); }

    // ---- geometry and turning ----
    static float GetDistance(const engine::Vector2& a, const engine::Vector2& b);
    static float GetDistance3D(const engine::Vector3& a, const engine::Vector3& b);
    static void RotateToY(engine::Transform* me, const engine::Vector3& target, float d, float turnRate);
    static void RotateToY(engine::Transform* me, const engine::Vector3& from, const engine::Vector3& to, float d,
                          float turnRate);
    static void RotateToZ(engine::Transform* me, engine::Transform* target, float d, float turnRate);
    // Rebinds a skinned mesh to the skeleton under `root` by bone names (unmatched bones become none).
    static void UpdateRootBone(engine::SkinnedMeshRenderer* smr, engine::Transform* root);
    // The image's native size, capped at (mX, mY).
    static void SetNativeSize(engine::Image* img, float mX, float mY);
    static engine::Color GetColor(const engine::Vector4& v) { return {v.x / 255.0f, v.y / 255.0f, v.z / 255.0f, v.w}; }

    // ---- randomness ----
    static int Random(int from, int to) { return engine::Random::Range(from, to); }
    static float Random(float from, float to) { return engine::Random::Range(from, to); }
    static int Randomize(int value, float from, float to);
    static float Randomize(float value, float from, float to);
    // Weighted pick: the first index whose running sum exceeds a draw in [0, sum]. Never past the last
    // index: a draw equal to the sum gives the last positive weight, all-zero weights give 0, and an
    // empty list gives -1 (logged).
    static int GetRandomWithRatio(const std::vector<float>& weights);
    static int GetRandomWithRatio(std::span<const float> weights);
    // Guaranteed picks for whole weights, then weighted fill up to `count`, shuffled. Changes `weights`.
    static std::vector<int> GetRandomListFair(std::vector<float>& weights, int count);
    template <class T>
    static T GetRandom(const std::vector<T>& list) {
        if (list.empty()) return T{};
        return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    }
    template <class T>
    static T GetRandom(std::span<const T> list) {
        if (list.empty()) return T{};
        return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    }

    // ---- texts and numbers ----
    static std::string ConvertMoney(int value, bool KM, bool change);
    static std::string ConvertMoney(double value, bool KM, bool change);
    static std::string ConvertMoney(float value, bool KM, bool change);
    // Every ".", ",", blank and sign is dropped and the rest read as a decimal integer. Throws
    // engine::FormatException for anything else (a unit letter, an empty text, out of range).
    static int GetMoneyValue(const std::string& str);
    static std::string ConvertTime(int64_t value, bool h, bool d);
    static std::string ConvertTime(int value, bool h, bool d) { return ConvertTime(static_cast<int64_t>(value), h, d); }
    static std::string ConvertTime(double value, bool h, bool d);
    static std::string ConvertTime(float value, bool h, bool d) { return ConvertTime(static_cast<double>(value), h, d); }
    // `value` left-padded with zeros to `n` digits; longer values are shown whole.
    static std::string ToString(int value, int n);
    static std::string StringShorten(const std::string& value, int len);
    static bool IsUnicode(const std::string& str);
    static int EzBinarySearch(const std::vector<int>& list, int id);

    // ---- pools and hierarchy ----
    template <class T>
    static T* GetClone(std::vector<engine::Ref<T>>& list, int t, engine::Transform* papa);
    template <class T>
    static T* GetCloneByID(std::vector<engine::Ref<T>>& list, int id, engine::Transform* papa);
    template <class T>
    static void Refresh(std::vector<engine::Ref<T>>& list) {
        for (auto& m : list)
            if (T* c = m.Get()) c->gameObject()->SetActive(false);
    }
    static void AddChildren(std::vector<engine::Ref<engine::Transform>>& list, engine::Transform* target);

private:
    static engine::Transform* TransformOf(engine::Component* c);
    static engine::Transform* TransformOf(engine::GameObject* go);
    static void TPosX(engine::Transform* t, float v);
    static void TPosY(engine::Transform* t, float v);
    static void TPosZ(engine::Transform* t, float v);
    static engine::Vector3 TPos(engine::Transform* t);
    static void TPos(engine::Transform* t, const engine::Vector3& pos);
    static void TPos2D(engine::Transform* t, const engine::Vector3& pos);
    static void TLposX(engine::Transform* t, float v);
    static void TLposY(engine::Transform* t, float v);
    static engine::Vector2 TLpos(engine::Transform* t);
    static void TLpos(engine::Transform* t, const engine::Vector2& pos);
    static void TLpos2D(engine::Transform* t, const engine::Vector2& pos);
    static void TurnTowardHeading(engine::Transform* me, float heading, float turnRate);
    static engine::Transform* ParentOfFirst(engine::Component* first);

    template <class T>
    static std::string Text(const T& o) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>)
            return std::string(std::string_view(o));
        else if constexpr (std::is_arithmetic_v<T>)
            return engine::ToString(o);
        else
            return o.ToString();
    }
};

template <class T>
T* Ez::GetClone(std::vector<engine::Ref<T>>& list, int t, engine::Transform* papa) {
    if (list.empty()) return nullptr;
    if (papa == nullptr) papa = ParentOfFirst(list[0].Get());
    for (auto& m : list) {
        T* c = m.Get();
        if (c == nullptr || c->gameObject()->activeSelf()) continue;
        c->transform()->SetParent(papa, true);
        c->gameObject()->SetActive(true);
        return c;
    }
    if (t < 0 || t >= static_cast<int>(list.size()) || !list[static_cast<size_t>(t)]) {
        engine::Debug::LogError("Ez.GetClone: no member " + std::to_string(t) + " to copy in a pool of " +
                                std::to_string(list.size()));
        return nullptr;
    }
    T* copy = engine::Instantiate(list[static_cast<size_t>(t)].Get(), papa);
    list.emplace_back(copy);
    copy->gameObject()->SetActive(true);
    return copy;
}

template <class T>
T* Ez::GetCloneByID(std::vector<engine::Ref<T>>& list, int id, engine::Transform* papa) {
    static_assert(std::is_base_of_v<IdComponent, T>, "GetCloneByID needs an IdComponent type");
    if (list.empty()) return nullptr;
    if (papa == nullptr) papa = ParentOfFirst(list[0].Get());
    T* firstWithId = nullptr;
    for (auto& m : list) {
        T* c = m.Get();
        if (c == nullptr || c->ID != id) continue;
        if (firstWithId == nullptr) firstWithId = c;
        engine::GameObject* go = c->gameObject();
        if (go->IsTemplate() || go->scene() == nullptr || go->activeSelf()) continue;
        c->transform()->SetParent(papa, true);
        go->SetActive(true);
        return c;
    }
    // Copying a member of another id would hand out the wrong object.
    if (firstWithId == nullptr) {
        engine::Debug::LogError("Ez.GetCloneByID: no pool member has the id " + std::to_string(id));
        return nullptr;
    }
    T* copy = engine::Instantiate(firstWithId, papa);
    list.emplace_back(copy);
    copy->gameObject()->SetActive(true);
    return copy;
}

}  // namespace Zedad
