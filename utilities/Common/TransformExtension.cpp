#include "utilities/Common/TransformExtension.h"

#include <cmath>
#include <deque>

namespace Utilities::Common {

namespace {
float& Axis(engine::Vector3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
}  // namespace

engine::Transform* TransformExtension::SetPos(Transform* t, int axis, float v, bool add) {
    Vector3 p = t->position();
    Axis(p, axis) = add ? Axis(p, axis) + v : v;
    t->SetPosition(p);
    return t;
}

engine::Transform* TransformExtension::SetLocal(Transform* t, int axis, float v) {
    Vector3 p = t->localPosition();
    Axis(p, axis) = v;
    t->SetLocalPosition(p);
    return t;
}

engine::Transform* TransformExtension::SetScale(Transform* t, int axis, float v) {
    Vector3 s = t->localScale();
    Axis(s, axis) = v;
    t->SetLocalScale(s);
    return t;
}

void TransformExtension::FlipX(Transform* t) {
    Vector3 s = t->localScale();
    t->SetLocalScale({-s.x, s.y, s.z});
}

void TransformExtension::FlipY(Transform* t) {
    Vector3 s = t->localScale();
    t->SetLocalScale({s.x, -s.y, s.z});
}

void TransformExtension::FlipX(Transform* t, int direction) {
    Vector3 s = t->localScale();
    s.x = direction < 0 ? -std::fabs(s.x) : std::fabs(s.x);
    t->SetLocalScale(s);
}

void TransformExtension::FlipY(Transform* t, int direction) {
    Vector3 s = t->localScale();
    s.y = direction < 0 ? -std::fabs(s.y) : std::fabs(s.y);
    t->SetLocalScale(s);
}

void TransformExtension::Reset(Transform* t) {
    t->SetLocalPosition(Vector3::Zero());
    t->SetLocalScale(Vector3::One());
    t->SetLocalRotation(engine::Quaternion::Identity());
}

std::vector<engine::Transform*> TransformExtension::GetAllChildren(Transform* t) {
    std::vector<Transform*> out;
    std::deque<Transform*> queue{t};
    while (!queue.empty()) {
        Transform* cur = queue.front();
        queue.pop_front();
        out.push_back(cur);
        for (Transform* c : cur->children()) queue.push_back(c);
    }
    return out;
}

}  // namespace Utilities::Common
