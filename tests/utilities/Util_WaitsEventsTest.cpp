// Timed waits, the sprite progress bar and the class-keyed event channel.
#include <memory>
#include <string>
#include <vector>

#include "UtilitiesTestUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "utilities/Common/CustomProgressBar.h"
#include "utilities/Common/CustomWait.h"
#include "utilities/Common/EventDispatcher.h"

using namespace Utilities::Common;
using engine::GameObject;

namespace {
class UtilWaitsEventsTest : public UtilitiesTest {};

struct Calls {
    int start = 0, complete = 0, brk = 0;
    void Hook(CustomWait& w) {
        w.onStart = [this] { ++start; };
        w.onComplete = [this] { ++complete; };
        w.onBreak = [this] { ++brk; };
    }
};
}  // namespace

TEST_F(UtilWaitsEventsTest, WaitCountsScaledTimeFromItsOffset) {
    CustomWait w;
    Calls c;
    c.Hook(w);
    w.waitTime = 1.0f;
    w.offsetTime = 0.4f;
    w.Run();
    EXPECT_TRUE(w.isRunning());
    EXPECT_EQ(c.start, 1);
    EXPECT_NEAR(w.GetProgress(), 0.4f, 1e-4f);  // no frame time yet
    Steps(5, 0.1f);
    EXPECT_TRUE(w.isRunning());
    EXPECT_EQ(c.complete, 0);
    Steps(1, 0.1001f);  // 0.6 s counted (a hair over, against float rounding)
    EXPECT_FALSE(w.isRunning());
    EXPECT_EQ(c.complete, 1);
    EXPECT_EQ(c.brk, 0);

    // Paused game time does not count.
    engine::Time::SetTimeScale(0.0f);
    w.Run();
    Steps(20, 0.1f);
    EXPECT_TRUE(w.isRunning());
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(UtilWaitsEventsTest, BreakConditionEndsTheWaitWithoutCompleting) {
    Steps(1, 0.1f);  // so the starting step has a frame time
    CustomWait w;
    Calls c;
    c.Hook(w);
    w.waitTime = 1.0f;
    w.breakCondition = [] { return true; };
    w.Run();  // broken in the frame of Run
    EXPECT_FALSE(w.isRunning());
    EXPECT_EQ(c.brk, 1);
    EXPECT_EQ(c.complete, 0);

    // Running out in the same step completes instead.
    CustomWait w2;
    Calls c2;
    c2.Hook(w2);
    w2.waitTime = 0.05f;
    w2.breakCondition = [] { return true; };
    w2.Run();
    EXPECT_EQ(c2.complete, 1);
    EXPECT_EQ(c2.brk, 0);
}

TEST_F(UtilWaitsEventsTest, KillRunAgainAndDestructionStopTheRoutine) {
    Calls c;
    {
        CustomWait w;
        c.Hook(w);
        w.waitTime = 0.5f;
        w.Run();
        Steps(2, 0.1f);
        w.Run();  // restarts from the full wait, one routine only
        Steps(4, 0.1f);
        EXPECT_TRUE(w.isRunning());
        Steps(1, 0.1f);
        EXPECT_EQ(c.complete, 1);
        w.Run();
        w.Kill();
        EXPECT_FALSE(w.isRunning());
        w.Run();
    }  // destroyed while running: its routine goes with it
    Steps(10, 0.1f);
    EXPECT_EQ(c.complete, 1);
    EXPECT_EQ(c.brk, 0);
}

TEST_F(UtilWaitsEventsTest, ACallbackMayFreeOrKillItsOwnWait) {
    // Each callback frees the wait that runs it and goes on afterwards; neither the callback nor the
    // routine may touch the freed wait (the sanitizer build reports any access).
    enum class In { Start, BreakCondition, Break, Complete };
    for (In where : {In::Start, In::BreakCondition, In::Break, In::Complete}) {
        SCOPED_TRACE(static_cast<int>(where));
        Steps(1, 0.1f);
        auto wait = std::make_unique<CustomWait>();
        int after = 0;
        auto freeIt = [&wait, &after] {
            wait.reset();
            ++after;
        };
        wait->waitTime = 0.25f;
        if (where == In::Start) wait->onStart = freeIt;
        if (where == In::BreakCondition) wait->breakCondition = [freeIt] {
            freeIt();
            return false;
        };
        if (where == In::Break) {
            wait->breakCondition = [] { return true; };
            wait->onBreak = freeIt;
        }
        if (where == In::Complete) wait->onComplete = freeIt;
        wait->Run();
        Steps(5, 0.1f);
        EXPECT_EQ(wait, nullptr);
        EXPECT_EQ(after, 1);
    }

    // Killed from its own start, a wait that would run out in that step does not complete.
    Steps(1, 0.1f);
    CustomWait w;
    Calls c;
    c.Hook(w);
    w.onStart = [&w] { w.Kill(); };
    w.waitTime = 0.05f;
    w.Run();
    Steps(2, 0.1f);
    EXPECT_EQ(c.complete, 0);
    EXPECT_FALSE(w.isRunning());
}

TEST_F(UtilWaitsEventsTest, ProgressBarFindsItsValueBarAndClampsTheFill) {
    GameObject* bg = GameObject::Create("Bar");
    CustomProgressBar bar;
    bar.sprProgressBar = bg->AddComponent<engine::SpriteRenderer>();
    GameObject::Create("Label", bg->transform());  // no renderer: skipped
    GameObject* holder = GameObject::Create("Holder", bg->transform());
    GameObject* value = GameObject::Create("Value", holder->transform());
    auto* valueRenderer = value->AddComponent<engine::SpriteRenderer>();
    value->transform()->SetLocalScale({0.3f, 2, 3});

    EXPECT_EQ(bar.mSprProgressBarValue(), valueRenderer);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.3f);
    for (auto [in, out] : std::vector<std::pair<float, float>>{{1.5f, 1.0f}, {-1.0f, 0.0f}, {0.25f, 0.25f}}) {
        bar.SetFillAmount(in);
        EXPECT_FLOAT_EQ(bar.fillAmount(), out);
    }
    EXPECT_FLOAT_EQ(value->transform()->localScale().y, 2.0f);
    bar.SetValueColor(engine::Color::Red());
    EXPECT_EQ(valueRenderer->color(), engine::Color::Red());
    bar.SetActive(false);
    EXPECT_FALSE(bg->activeSelf());
}

namespace {
struct Hit : BaseEvent {
    int damage = 0;
};
struct CriticalHit : Hit {};
struct Heal : BaseEvent {};

struct Receiver {
    std::vector<std::string> log;
    void OnHit(const Hit& h) { log.push_back("hit " + std::to_string(h.damage)); }
    void OnHeal(const Heal&) { log.push_back("heal"); }
};
}  // namespace

TEST_F(UtilWaitsEventsTest, DispatcherDeliversByExactClassOnce) {
    EventDispatcher* d = EventDispatcher::Instance();
    Receiver r;
    auto onHit = EventDelegate<Hit>::Bind(&r, &Receiver::OnHit);
    d->AddListener<Hit>(onHit);
    d->AddListener<Hit>(EventDelegate<Hit>::Bind(&r, &Receiver::OnHit));  // same receiver and method
    d->AddListener<Heal>(EventDelegate<Heal>::Bind(&r, &Receiver::OnHeal));
    EXPECT_EQ(d->DelegateLookupCount(), 2);

    Hit h;
    h.damage = 3;
    d->Raise(h);
    CriticalHit crit;
    d->Raise(crit);  // a derived class is not the listened class
    d->Raise(Heal());
    EXPECT_EQ(r.log, (std::vector<std::string>{"hit 3", "heal"}));

    d->RemoveListener<Hit>(onHit);
    EXPECT_EQ(d->DelegateLookupCount(), 1);
    d->RemoveListener<Hit>(onHit);  // not registered: ignored
    d->Raise(h);
    EXPECT_EQ(r.log.size(), 2u);
}

TEST_F(UtilWaitsEventsTest, DispatcherCallsInOrderAndToleratesRemovalDuringRaise) {
    EventDispatcher* d = EventDispatcher::Instance();
    std::vector<int> order;
    EventDelegate<Heal> second;
    EventDelegate<Heal> first = [&](const Heal&) {
        order.push_back(1);
        d->RemoveListener<Heal>(second);
    };
    second = [&](const Heal&) { order.push_back(2); };
    d->AddListener<Heal>(first);
    d->AddListener<Heal>(second);
    d->Raise(Heal());
    d->Raise(Heal());
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1}));
}
