/*
 * Implements the non-template helpers, which hold no state of their own. The public transform
 * shortcuts first resolve their argument with TransformOf, which gives null for a missing or
 * destroyed object; the T-prefixed functions then throw on a write and return zero on a read. The
 * RotateTo functions each compute a heading in degrees and leave the limited turn to
 * TurnTowardHeading. Conversions from floating point to integers clamp before casting, and the
 * time and money texts are built on that.
 */
#include "zedad/Core/Ez.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/math/Maths.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Renderer.h"
#include "engine/text/NumberParse.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "zedad/Core/ManagerGame.h"

namespace Zedad {

using engine::Transform;
using engine::Vector2;
using engine::Vector3;

// ---- time ----

float Ez::TimeMod() { return engine::Time::deltaTime() * ManagerGame::TIME_SCALE; }
float Ez::FixedTimeMod() { return engine::Time::fixedDeltaTime() * ManagerGame::TIME_SCALE; }
// Gives a factor, not a duration: TIME_SCALE itself, unless the scaled frame time exceeds 1. With
// TIME_SCALE 2, a 0.6 s frame scales to 1.2 and gives 1.5, while a 0.02 s frame gives 2.
float Ez::TimeModeSpeedBullet() {
    return engine::Time::deltaTime() * ManagerGame::TIME_SCALE > 1.0f ? 1.5f : ManagerGame::TIME_SCALE;
}

// ---- transforms ----

Transform* Ez::TransformOf(engine::Component* c) {
    // A destroyed component counts as missing, just like a null pointer, so callers have one case
    // to handle.
    if (c == nullptr || c->IsDestroyed()) return nullptr;
    engine::GameObject* go = c->gameObjectOrNull();
    return go ? go->transform() : nullptr;
}

Transform* Ez::TransformOf(engine::GameObject* go) {
    if (go == nullptr || go->IsDestroyed()) return nullptr;
    return go->transform();
}

namespace {
// Turns a null transform into an exception that names the public helper. It returns the pointer so
// that the check and the first use fit in one expression.
Transform* Require(Transform* t, const char* what) {
    if (t == nullptr) throw engine::MissingReferenceException(std::string("Ez.") + what + ": the object is missing");
    return t;
}
}  // namespace

void Ez::TPosX(Transform* t, float v) {
    // Require throws here before `t` is used again below, so the second use needs no check. The
    // other single-axis setters depend on the same order.
    Vector3 p = Require(t, "PosX")->position();
    t->SetPosition({v, p.y, p.z});
}
void Ez::TPosY(Transform* t, float v) {
    Vector3 p = Require(t, "PosY")->position();
    t->SetPosition({p.x, v, p.z});
}
void Ez::TPosZ(Transform* t, float v) {
    Vector3 p = Require(t, "PosZ")->position();
    t->SetPosition({p.x, p.y, v});
}
Vector3 Ez::TPos(Transform* t) { return t ? t->position() : Vector3::Zero(); }
// The given position as it stands (z included).
void Ez::TPos(Transform* t, const Vector3& pos) { Require(t, "Pos")->SetPosition(pos); }
void Ez::TPos2D(Transform* t, const Vector3& pos) { Require(t, "Pos2D")->SetPosition({pos.x, pos.y, pos.y}); }
void Ez::TLposX(Transform* t, float v) {
    Vector3 p = Require(t, "LposX")->localPosition();
    t->SetLocalPosition({v, p.y, p.z});
}
void Ez::TLposY(Transform* t, float v) {
    Vector3 p = Require(t, "LposY")->localPosition();
    t->SetLocalPosition({p.x, v, p.z});
}
Vector2 Ez::TLpos(Transform* t) {
    if (t == nullptr) return Vector2::Zero();
    return {t->localPosition().x, t->localPosition().y};
}
void Ez::TLpos(Transform* t, const Vector2& pos) {
    // The incoming position has no z, so the current depth is read and written back; TLpos2D
    // replaces it with y instead.
    float z = Require(t, "Lpos")->localPosition().z;
    t->SetLocalPosition({pos.x, pos.y, z});
}
void Ez::TLpos2D(Transform* t, const Vector2& pos) { Require(t, "Lpos2D")->SetLocalPosition({pos.x, pos.y, pos.y}); }

// Supplies the parent for GetClone and GetCloneByID when the caller passes none. The result is
// null when the first pool member is missing or has no parent.
Transform* Ez::ParentOfFirst(engine::Component* first) {
    Transform* t = TransformOf(first);
    return t ? t->parent() : nullptr;
}

// ---- geometry and turning ----

float Ez::GetDistance(const Vector2& a, const Vector2& b) { return Vector2::Distance(a, b); }
float Ez::GetDistance3D(const Vector3& a, const Vector3& b) { return Vector3::Distance(a, b); }

// Turns by at most `turnRate` degrees per call. The goal holds only a rotation about the y axis,
// so any tilt of `me` is levelled out along the way.
void Ez::TurnTowardHeading(Transform* me, float heading, float turnRate) {
    engine::Quaternion goal = engine::Quaternion::Euler(0.0f, heading, 0.0f);
    engine::Quaternion current = me->rotation();
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped to measure the shorter way round.
    float dot = std::fabs(engine::Quaternion::Dot(current, goal));
    // Rounding can push the dot product just above 1, where acos would give NaN.
    float angle = 2.0f * std::acos(std::min(dot, 1.0f)) * engine::Maths::Rad2Deg;
    // Within about 0.16 degrees the goal is set exactly, which also keeps a zero angle out of the
    // division below.
    if (dot > 0.999999f || angle == 0.0f) {
        me->SetRotation(goal);
        return;
    }
    // The fraction of the remaining angle to cover: 90 degrees left at a rate of 9 gives 0.1, and
    // a rate above the angle is capped at 1 so the turn can't overshoot.
    me->SetRotation(engine::Quaternion::Slerp(current, goal, std::min(1.0f, turnRate / angle)));
}

void Ez::RotateToY(Transform* me, const Vector3& target, float d, float turnRate) {
    Vector3 p = Require(me, "RotateToY")->position();
    // With x as the first argument, heading 0 looks along +z and 90 along +x. The factor converts
    // radians to degrees, and `d` is an offset in degrees.
    float heading = std::atan2(target.x - p.x, target.z - p.z) * 57.29578f + d;
    TurnTowardHeading(me, heading, turnRate);
}

void Ez::RotateToY(Transform* me, const Vector3& from, const Vector3& to, float d, float turnRate) {
    Require(me, "RotateToY");
    // The heading points from `to` towards `from`; the position of `me` plays no part.
    float heading = std::atan2(from.x - to.x, from.z - to.z) * 57.29578f + d;
    TurnTowardHeading(me, heading, turnRate);
}

void Ez::RotateToZ(Transform* me, Transform* target, float d, float turnRate) {
    Vector3 p = Require(me, "RotateToZ")->position();
    Vector3 q = Require(target, "RotateToZ")->position();
    float dx = q.x - p.x, dy = q.y - p.y;
    // Nearly overlapping points give no steady direction, so the rotation is left as it is.
    if (std::sqrt(dx * dx + dy * dy) < 0.05f) return;
    TurnTowardHeading(me, std::atan2(dx, dy) * 57.29578f + d, turnRate);
}

// ---- randomness ----

namespace {
// Drops the fraction towards zero (2.9 gives 2, -2.9 gives -2). Casting NaN or an out-of-range
// double to int is undefined, so NaN becomes 0 and large values stop at the int limits.
int TruncToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
}  // namespace

int Ez::Randomize(int value, float from, float to) {
    // Multiplied as double because a float can't hold every int above 16777216 exactly.
    return TruncToInt(static_cast<double>(value) * engine::Random::Range(from, to));
}
float Ez::Randomize(float value, float from, float to) { return value * engine::Random::Range(from, to); }

int Ez::GetRandomWithRatio(std::span<const float> weights) {
    if (weights.empty()) {
        engine::Debug::LogError("Ez.GetRandomWithRatio: no weights to pick from");
        return -1;
    }
    float sum = 0.0f;
    for (float w : weights) sum += w;
    float r = engine::Random::Range(0.0f, sum);
    float running = 0.0f;
    int lastPositive = -1;
    for (size_t i = 0; i < weights.size(); ++i) {
        running += weights[i];
        // Weights {1, 3} and a draw of 2.5: the running sum 1 is not above it, 4 is, so index 1 is
        // returned. The strict comparison keeps a leading zero weight from winning on a draw of 0.
        if (running > r) return static_cast<int>(i);
        if (weights[i] > 0.0f) lastPositive = static_cast<int>(i);
    }
    return lastPositive >= 0 ? lastPositive : 0;
}

int Ez::GetRandomWithRatio(const std::vector<float>& weights) {
    return GetRandomWithRatio(std::span<const float>(weights.data(), weights.size()));
}

// Weights {2.5, 0.5} with a count of 4: index 0 is taken twice, leaving {0.5, 0.5}, and the two
// fill draws then take each index once, since a picked weight drops to 0. The result holds three
// 0s and one 1 in random order.
std::vector<int> Ez::GetRandomListFair(std::vector<float>& weights, int count) {
    std::vector<int> picks;
    for (size_t i = 0; i < weights.size(); ++i) {
        // This stage doesn't look at `count`, so large weights can return more picks than asked
        // for.
        while (weights[i] >= 1.0f) {
            picks.push_back(static_cast<int>(i));
            weights[i] -= 1.0f;
        }
    }
    // The empty check matters because the weighted pick would return -1, which is no valid index.
    // Once all weights are used up, the remaining picks are index 0.
    while (static_cast<int>(picks.size()) < count && !weights.empty()) {
        int idx = GetRandomWithRatio(weights);
        float& w = weights[static_cast<size_t>(idx)];
        w = std::max(0.0f, w - 1.0f);
        picks.push_back(idx);
    }
    std::vector<int> result;
    result.reserve(picks.size());
    while (!picks.empty()) {
        // Shuffles by moving a random remaining pick to the result until none is left.
        int k = engine::Random::Range(0, static_cast<int>(picks.size()));
        result.push_back(picks[static_cast<size_t>(k)]);
        picks.erase(picks.begin() + k);
    }
    return result;
}

// ---- texts and numbers ----

namespace {
std::string Grouped(const std::string& digits) {
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // A comma goes in wherever a multiple of three digits remains: "1234567" becomes
        // "1,234,567". Expects digits without a sign.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Longer values stay whole: 5 gives "05", 123 gives "123". `v` must not be negative; ConvertTime
// ensures that by clamping first.
void AppendTwoDigits(std::string& out, int64_t v) {
    if (v < 10) out.push_back('0');
    out.append(std::to_string(v));
}
}  // namespace

// `change` adds a sign, including "+0" for zero. `KM` shortens amounts above 10000 to one decimal,
// cut off rather than rounded: 19999 gives "19.9K" and 1234567 gives "1.2M", while 10000 stays
// "10,000".
std::string Ez::ConvertMoney(int value, bool KM, bool change) {
    std::string sign = change ? (value < 0 ? "-" : "+") : "";
    if (value == 0) {
        sign.push_back('0');
        return sign;
    }
    // Widened before negating, since the lowest int has no positive counterpart in 32 bits.
    int64_t a = value < 0 ? -static_cast<int64_t>(value) : value;
    std::string suffix;
    std::string text = std::to_string(a);
    if (KM && a > 10000) {
        size_t cut;
        const char* unit;
        if (a < 1000000) {
            cut = 3;
            unit = "K";
        } else if (a < 1000000000) {
            cut = 6;
            unit = "M";
        } else {
            cut = 9;
            unit = "B";
        }
        suffix.push_back('.');
        // The first digit to be cut off becomes the decimal, so it has to be read before the erase
        // below.
        suffix.push_back(text[text.size() - cut]);
        suffix.append(unit);
        text.erase(text.size() - cut);
    }
    std::string out = sign;
    out.append(Grouped(text));
    out.append(suffix);
    return out;
}

std::string Ez::ConvertMoney(double value, bool KM, bool change) { return ConvertMoney(TruncToInt(value), KM, change); }
std::string Ez::ConvertMoney(float value, bool KM, bool change) {
    return ConvertMoney(TruncToInt(static_cast<double>(value)), KM, change);
}

// Separators vanish without being interpreted: "+12,500" gives 12500, "-300" gives 300 and "1.5"
// gives 15.
int Ez::GetMoneyValue(const std::string& str) {
    std::string digits;
    for (char c : str)
        if (c != '.' && c != ',' && c != ' ' && c != '+' && c != '-') digits += c;
    return engine::ParseInt(digits);
}

// `d` takes precedence over `h`, and the largest unit shown absorbs the rest. 93784 seconds gives
// "1D 02:03:04" with `d`, "26:03:04" with `h` and "1563:04" with neither.
std::string Ez::ConvertTime(int64_t value, bool h, bool d) {
    if (value < 0) value = 0;
    const int64_t seconds = value % 60;
    const int64_t totalMinutes = value / 60;
    std::string out;
    if (d) {
        out.append(std::to_string(value / 86400));
        out.append("D ");
        AppendTwoDigits(out, (value / 3600) % 24);
        out.push_back(':');
        AppendTwoDigits(out, totalMinutes % 60);
    } else if (h) {
        AppendTwoDigits(out, value / 3600);
        out.push_back(':');
        AppendTwoDigits(out, totalMinutes % 60);
    } else {
        AppendTwoDigits(out, totalMinutes);
    }
    out.push_back(':');
    AppendTwoDigits(out, seconds);
    return out;
}

std::string Ez::ConvertTime(double value, bool h, bool d) {
    if (std::isnan(value) || value < 0.0) return ConvertTime(int64_t{0}, h, d);
    // Just below the int64 limit; casting a larger double would be undefined.
    if (value >= 9.2e18) return ConvertTime(std::numeric_limits<int64_t>::max(), h, d);
    return ConvertTime(static_cast<int64_t>(value), h, d);
}

std::string Ez::ToString(int value, int n) {
    std::string digits = std::to_string(value < 0 ? -static_cast<int64_t>(value) : static_cast<int64_t>(value));
    // The zeros go in before the sign, which doesn't count towards `n`: -7 with n = 3 gives
    // "-007".
    if (n > static_cast<int>(digits.size())) digits.insert(0, static_cast<size_t>(n) - digits.size(), '0');
    if (value < 0) digits.insert(digits.begin(), '-');
    return digits;
}

namespace {
// Byte offsets of the code points of a UTF-8 text (a stray byte counts as one character).
std::vector<size_t> CharStarts(const std::string& s) {
    std::vector<size_t> starts;
    // Bytes of the form 10xxxxxx continue a character and are skipped, so a one-byte letter
    // followed by a two-byte one gives offsets 0 and 1.
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
    return starts;
}
}  // namespace

// Counts characters, not bytes. The dots come on top of the len - 1 kept characters: "abcdefgh"
// with len 5 gives "abcd...".
std::string Ez::StringShorten(const std::string& value, int len) {
    std::vector<size_t> starts = CharStarts(value);
    if (static_cast<int>(starts.size()) <= len) return value;
    const int keep = std::max(0, len - 1);
    // Cutting at a character's start offset never splits a multi-byte character.
    std::string out = value.substr(0, starts[static_cast<size_t>(keep)]);
    out.append("...");
    return out;
}

// True when no byte is a UTF-8 continuation byte, as in plain ASCII or an empty text; a text with
// an accented letter in UTF-8 gives false.
bool Ez::IsUnicode(const std::string& str) { return CharStarts(str).size() == str.size(); }

// `list` must be in ascending order. Returns an index, or -1 when `id` is absent or the list is
// empty; among duplicates it may be any of them.
int Ez::EzBinarySearch(const std::vector<int>& list, int id) {
    int lo = 0, hi = static_cast<int>(list.size()) - 1;
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        int v = list[static_cast<size_t>(mid)];
        if (v == id) return mid;
        if (v < id)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

// ---- hierarchy ----

namespace {
// The transforms of active objects under `t` (itself included), depth first.
void CollectActive(Transform* t, std::vector<Transform*>& out) {
    // An inactive object ends the descent, so its whole subtree is left out.
    if (!t->gameObject()->activeInHierarchy()) return;
    out.push_back(t);
    for (Transform* c : t->children()) CollectActive(c, out);
}
}  // namespace

void Ez::UpdateRootBone(engine::SkinnedMeshRenderer* smr, Transform* root) {
    if (smr == nullptr || smr->IsDestroyed() || root == nullptr || root->IsDestroyed()) {
        engine::Debug::LogError("Ez.UpdateRootBone: missing mesh renderer or root");
        return;
    }
    smr->SetRootBone(root);
    std::vector<Transform*> found;
    CollectActive(root, found);
    std::vector<Transform*> bones = smr->bones();
    // Each entry is replaced in its own slot, because the mesh's skin weights refer to bones by
    // index. When names repeat under the root, the first in depth-first order wins.
    for (Transform*& bone : bones) {
        Transform* match = nullptr;
        if (bone != nullptr) {
            const std::string& name = bone->gameObject()->name();
            for (Transform* t : found)
                if (t->gameObject()->name() == name) {
                    match = t;
                    break;
                }
        }
        bone = match;
    }
    // The loop edited a local copy, so the renderer gets the new bones only here.
    smr->SetBones(bones);
}

void Ez::SetNativeSize(engine::Image* img, float mX, float mY) {
    if (img == nullptr || img->IsDestroyed()) {
        engine::Debug::LogError("Ez.SetNativeSize: no image");
        return;
    }
    img->SetNativeSize();
    engine::RectTransform* rt = img->rectTransform();
    if (rt == nullptr) return;
    const engine::Vector2 native = rt->sizeDelta();
    // Each axis is capped on its own, so the proportions can change: a native 200 by 100 with both
    // caps at 150 becomes 150 by 100.
    rt->SetSizeDelta({std::min(mX, native.x), std::min(mY, native.y)});
}

void Ez::AddChildren(std::vector<engine::Ref<Transform>>& list, Transform* target) {
    if (target == nullptr) return;
    // Adds `target` itself before its descendants, without checking whether it is active. A
    // transform already listed isn't added again, but its children are still visited.
    if (std::find(list.begin(), list.end(), engine::Ref<Transform>(target)) == list.end()) list.emplace_back(target);
    for (int i = 0; i < target->childCount(); ++i) AddChildren(list, target->GetChild(i));
}

}  // namespace Zedad
