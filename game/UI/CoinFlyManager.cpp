#include "game/UI/CoinFlyManager.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/math/Maths.h"
#include "engine/math/Random.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

using engine::Vector2;

engine::Ref<CoinFlyManager> CoinFlyManager::instance;

// In its own file: the render and UI headers do not mix in one unit yet.
engine::Vector3 CoinFlyWorldToScreen(engine::Camera* cam, const engine::Vector3& worldPos);

namespace {

// Unit side direction of the flight from `from` to `to`; zero when the two coincide.
Vector2 SideDirection(const Vector2& from, const Vector2& to) {
    Vector2 d = to - from;
    float len = d.Magnitude();
    Vector2 dir = len > 0.00001f ? d / len : Vector2(0.0f, 0.0f);
    return Vector2(-dir.y, dir.x);
}

void SetUniformScale(engine::Transform* t, float s) { t->SetLocalScale(engine::Vector3(s, s, s)); }

}  // namespace

CoinFlyManager::CoinFlyManager() = default;
CoinFlyManager::CoinFlyManager(const CoinFlyManager& other) = default;
CoinFlyManager::~CoinFlyManager() = default;

void CoinFlyManager::Awake() {
    instance = this;
    pool.clear();
    mImagesMade = 0;
    pool.reserve(static_cast<size_t>(std::max(poolSize, 0)));
    mBursts.list.reserve(static_cast<size_t>(std::max(poolSize, 0)));
    mBursts.flying.reserve(static_cast<size_t>(std::max(poolSize, 0)));
    if (!coinPrefab) {
        engine::Debug::LogError("CoinFlyManager: no coin template set; flying coins are counted without images");
        return;
    }
    for (int i = 0; i < poolSize; ++i) {
        engine::Image* img = engine::Instantiate(coinPrefab.Get(), transform());
        ++mImagesMade;
        img->gameObject()->SetActive(false);
        pool.emplace_back(img);
    }
}

engine::Image* CoinFlyManager::Get() {
    engine::Image* img = nullptr;
    while (!pool.empty() && img == nullptr) {
        img = pool.front().Get();  // images destroyed from outside are dropped
        pool.pop_front();
    }
    if (img == nullptr) {
        if (!coinPrefab) return nullptr;
        img = engine::Instantiate(coinPrefab.Get(), transform());
        // The pool will take this image back too: it gets room for it now, with the new image, rather
        // than when the image comes back.
        if (pool.capacity() < ++mImagesMade) pool.reserve(std::max(mImagesMade, 2 * pool.capacity()));
    }
    img->gameObject()->SetActive(true);
    img->canvasRenderer()->SetAlpha(1.0f);
    return img;
}

void CoinFlyManager::Recycle(engine::Image* img) {
    if (img == nullptr) return;
    img->gameObject()->SetActive(false);
    pool.emplace_back(img);
}

Vector2 CoinFlyManager::GetLocalPos(engine::RectTransform* rt) {
    Vector2 local(0.0f, 0.0f);
    if (rt == nullptr || !canvas) return local;
    Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(nullptr, rt->position());
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(canvas.Get(), screen, nullptr, local);
    return local;
}

void CoinFlyManager::SpawnCoinsFromWorld(int /*type*/, engine::Vector3 worldPos, engine::Camera* cam, int count,
                                         std::function<void()> actionDone, std::function<void()> actionPer) {
    if (count < 0) count = 0;
    Burst burst;
    burst.id = mNextBurstId++;
    burst.owed = count;
    burst.actionDone = std::move(actionDone);
    burst.actionPer = std::move(actionPer);
    int id = burst.id;
    mBursts.list.push_back(std::move(burst));

    if (!gameObject()->activeInHierarchy()) {
        // No routine can run here: count the coins at once rather than lose them.
        engine::Debug::LogWarning("CoinFlyManager: inactive, coins counted without flying");
        SettleBursts();
        return;
    }

    Vector2 start(0.0f, 0.0f);
    if (canvas) {
        engine::Vector3 screen3 = CoinFlyWorldToScreen(cam, worldPos);
        engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(canvas.Get(), Vector2(screen3.x, screen3.y),
                                                                         nullptr, start);
    }
    StartCoroutine(SpawnRoutine(id, start, count));
}

engine::Routine CoinFlyManager::SpawnRoutine(int burstId, Vector2 start, int count) {
    Vector2 target = GetLocalPos(targetIcon.Get());
    for (int i = 0; i < count; ++i) {
        engine::Image* img = Get();
        if (img == nullptr) {
            Arrive(burstId, nullptr);
        } else {
            engine::RectTransform* rt = img->rectTransform();
            Vector2 p0 = start + engine::Random::InsideUnitCircle() * spawnSpread;
            Vector2 d = target - p0;
            Vector2 nrm = SideDirection(p0, target);
            float bend = engine::Random::Range(-spawnSpread, spawnSpread);
            float duration = engine::Random::Range(durationRange.x, durationRange.y);
            float scale = engine::Random::Range(scaleRange.x, scaleRange.y);
            rt->SetAnchoredPosition(p0);
            SetUniformScale(rt, 0.1f);
            img->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
            Vector2 p1 = p0 + d * 0.35f + nrm * bend;
            if (FindBurst(burstId) != nullptr) mBursts.flying.push_back({burstId, engine::Ref<engine::Image>(img)});
            StartCoroutine(AnimateCoin(burstId, engine::Ref<engine::RectTransform>(rt), p0, p1, target, duration, scale));
        }
        co_await engine::WaitForSeconds(delayBetweenCoins);
    }
    if (Burst* b = FindBurst(burstId)) {
        b->doneCalled = true;
        auto done = b->actionDone;
        if (b->owed <= 0) std::erase_if(mBursts.list, [burstId](const Burst& x) { return x.id == burstId; });
        if (done) done();
    }
}

engine::Routine CoinFlyManager::AnimateCoin(int burstId, engine::Ref<engine::RectTransform> rt, Vector2 p0, Vector2 p1,
                                            Vector2 p2, float duration, float finalScale) {
    // Pop up to a little over the final scale.
    float popTime = std::min(0.25f * duration, 0.15f);
    float t = 0.0f;
    while (t < popTime) {
        if (!rt) break;
        t += engine::Time::deltaTime();
        float a = engine::Maths::Clamp01(t / popTime);
        float s = 3.0f * a * a - 2.0f * a * a * a;
        SetUniformScale(rt.Get(), finalScale * 1.15f * s + (1.0f - s) * 0.1f);
        co_await engine::NextFrame();
    }
    if (!rt) {
        // The image was destroyed from outside: the coin still counts.
        Arrive(burstId, nullptr);
        co_return;
    }
    t = 0.0f;
    float s0 = rt->localScale().x;
    Vector2 nrm = SideDirection(p0, p2);
    float phase = static_cast<float>(rt->GetInstanceID()) * 0.13f;
    // Fly along a bent path with a side wave that dies out on arrival, shrinking to the final scale.
    while (t < duration) {
        if (!rt) break;
        t += engine::Time::deltaTime();
        float u = engine::Maths::Clamp01(t / duration);
        float e = 1.0f - std::pow(1.0f - u, 3.0f);
        Vector2 b = p0 * ((1.0f - e) * (1.0f - e)) + p1 * (2.0f * e * (1.0f - e)) + p2 * (e * e);
        float w = (1.0f - e) * std::sin(engine::Time::time() * 6.0f + phase) * waveNoise;
        rt->SetAnchoredPosition(b + nrm * w);
        float k = engine::Maths::Clamp01(1.0f - std::cos(u * engine::Maths::PI / 2.0f));
        SetUniformScale(rt.Get(), s0 + k * (finalScale - s0));
        co_await engine::NextFrame();
    }
    engine::Image* img = rt ? rt->gameObject()->GetComponent<engine::Image>() : nullptr;
    Arrive(burstId, img, &p2);
}

CoinFlyManager::Burst* CoinFlyManager::FindBurst(int id) {
    for (auto& b : mBursts.list)
        if (b.id == id) return &b;
    return nullptr;
}

void CoinFlyManager::Arrive(int burstId, engine::Image* img, const Vector2* landAt) {
    std::function<void()> per;
    if (Burst* b = FindBurst(burstId)) {
        per = b->actionPer;
        --b->owed;
        // The arrived image leaves the list, and so does any image destroyed from outside in flight.
        std::erase_if(mBursts.flying, [img](const Flying& f) { return !f.image || f.image.Get() == img; });
        if (b->owed <= 0 && b->doneCalled) std::erase_if(mBursts.list, [burstId](const Burst& x) { return x.id == burstId; });
    }
    // The callback runs before the image is placed on the icon and pooled.
    if (per) per();
    if (img != nullptr && landAt != nullptr) img->rectTransform()->SetAnchoredPosition(*landAt);
    Recycle(img);
}

int CoinFlyManager::coinsInFlight() const {
    int n = 0;
    for (const auto& b : mBursts.list) n += std::max(0, b.owed);
    return n;
}

void CoinFlyManager::SettleBursts() {
    // Take the list first: the callbacks may start new bursts.
    std::vector<Burst> bursts;
    std::vector<Flying> flying;
    bursts.swap(mBursts.list);
    flying.swap(mBursts.flying);
    for (auto& b : bursts) {
        for (auto& f : flying)
            if (f.burstId == b.id && f.image) Recycle(f.image.Get());
        for (int i = 0; i < b.owed; ++i)
            if (b.actionPer) b.actionPer();
        if (!b.doneCalled && b.actionDone) b.actionDone();
    }
}

void CoinFlyManager::InternalOwnerDeactivated() {
    engine::ScriptBehaviour::InternalOwnerDeactivated();  // stops the routines
    if (engine::Engine::InFrame()) SettleBursts();
}

void CoinFlyManager::OnDestroy() {
    // Routines are already stopped here. An engine reset outside a frame drops everything silently.
    if (engine::Engine::InFrame()) SettleBursts();
    else {
        mBursts.list.clear();
        mBursts.flying.clear();
    }
}
