/*
 * Pins down how ManagerEvent stores callbacks and what a raise does when listeners add, remove,
 * clear, throw or raise again. RegEvent appends to one static list, RaiseEvent calls the entries
 * of its command in that order before it returns, and RaiseEventNextFrame queues the call until a
 * CoreGame component is stepped. Many tests let their callbacks append to calls, so they compare
 * the whole sequence and not just a count. Callbacks are matched by identity, which for bound ones
 * means receiver plus method.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ZedadTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScriptBehaviour.h"
#include "zedad/Core/CoreGame.h"
#include "zedad/Core/ManagerEvent.h"
#include "zedad/Core/ManagerGame.h"

using namespace Zedad;

namespace {
class BusTest : public ZedadTest {
protected:
    std::vector<std::string> calls;
    // The callback writes to calls through this, so the fixture has to outlive any raise that
    // reaches it. A test that wants to remove such a callback keeps the returned value and passes
    // it to both RegEvent and RemoveEvent.
    EventCallback Named(const std::string& name) {
        return EventCallback([this, name](std::any) { calls.push_back(name); });
    }
};

// A listener component as the game writes them: bound by receiver and method.
class Listener : public engine::ScriptBehaviour {
public:
    int hits = 0;
    float last = 0.0f;
    void OnHit(std::any obj) {
        ++hits;
        // A payload that is not a float leaves -1 here, a value these tests never send.
        last = PayloadAs<float>(obj, -1.0f);
    }
    void OnEnable() override { ManagerEvent::RegEvent(EventCMD::EVENT_FLICK_SCREEN, Handler()); }
    void OnDisable() override { ManagerEvent::RemoveEvent(EventCMD::EVENT_FLICK_SCREEN, Handler()); }
    // Builds a new callback on each call. OnDisable can still remove what OnEnable registered
    // because the two compare equal by receiver and method.
    EventCallback Handler() { return EventCallback::Bind(this, &Listener::OnHit); }
};

// Listeners written as free functions.
int gFreeHits = 0;
// This one adds 1 and the next adds 100, so the total tells how often each of them ran.
void OnFreeHit(std::any) { ++gFreeHits; }
void OnOtherFreeHit(std::any) { gFreeHits += 100; }

// A listener that stays registered after its object is gone.
class StayingListener : public engine::ScriptBehaviour {
public:
    int hits = 0;
    void OnLose(std::any) { ++hits; }
    // Nothing in this class takes the registration back, so the entry remains when the object is
    // destroyed.
    void Awake() override { ManagerEvent::RegEvent(EventCMD::EVENT_POPUP_LOSE, EventCallback::Bind(this, &StayingListener::OnLose)); }
};
}  // namespace

TEST_F(BusTest, RegistrationIsByIdentityAndPerCommand) {
    auto* go = engine::GameObject::Create("l");
    // Adding the component runs OnEnable, which makes the first registration for
    // EVENT_FLICK_SCREEN.
    auto* l = go->AddComponent<Listener>();
    // Bound twice to the same receiver and method: one entry.
    ManagerEvent::RegEvent(EventCMD::EVENT_FLICK_SCREEN, l->Handler());
    ManagerEvent::RegEvent(EventCMD::EVENT_UPDATE_TEXT_DISTANCE, l->Handler());
    ManagerEvent::RegEvent(EventCMD::EVENT_UPDATE_UI_POS_CURRENT, l->Handler());
    // A null callback is not stored, which leaves three entries, one for each command registered
    // before it.
    ManagerEvent::RegEvent(EventCMD::EVENT_UPDATE_TEXT_COIN, nullptr);
    EXPECT_EQ(ManagerEvent::listEvent().size(), 3u);
    ManagerEvent::RaiseEvent(EventCMD::EVENT_FLICK_SCREEN, 1.0f);
    EXPECT_EQ(l->hits, 1);
    EXPECT_FLOAT_EQ(l->last, 1.0f);
    ManagerEvent::RaiseEvent(EventCMD::EVENT_UPDATE_TEXT_DISTANCE, 2.5f);
    EXPECT_EQ(l->hits, 2);
    // Disabling removes only the entry of its own command.
    l->SetEnabled(false);
    EXPECT_EQ(ManagerEvent::listEvent().size(), 2u);
    ManagerEvent::RaiseEvent(EventCMD::EVENT_FLICK_SCREEN, 1.0f);
    EXPECT_EQ(l->hits, 2);
    ManagerEvent::RaiseEvent(EventCMD::EVENT_POPUP_WIN);  // no listener: nothing
}

TEST_F(BusTest, FreeFunctionsRegisterOnceAndRemoveByIdentity) {
    // The counter is global and keeps its value between tests, so it has to be reset before
    // counting.
    gFreeHits = 0;
    const auto cmd = EventCMD::EVENT_PLAYER_HIT;
    ManagerEvent::RegEvent(cmd, OnFreeHit);
    // A function name turns into its address, so both spellings give the same pointer and count as
    // one registration.
    ManagerEvent::RegEvent(cmd, &OnFreeHit);
    ManagerEvent::RegEvent(cmd, OnOtherFreeHit);
    EXPECT_EQ(ManagerEvent::listEvent().size(), 2u);
    ManagerEvent::RaiseEvent(cmd, 1);
    EXPECT_EQ(gFreeHits, 101);
    ManagerEvent::RemoveEvent(cmd, OnFreeHit);
    ManagerEvent::RaiseEvent(cmd, 1);
    // Only the listener that adds 100 is left: 101 + 100 = 201.
    EXPECT_EQ(gFreeHits, 201);
    ManagerEvent::RemoveEvent(cmd, OnOtherFreeHit);
    EXPECT_TRUE(ManagerEvent::listEvent().empty());
}

TEST_F(BusTest, CallsInRegistrationOrderAndSeesAppendedListeners) {
    const auto cmd = EventCMD::EVENT_POPUP_WIN;
    ManagerEvent::RegEvent(cmd, Named("A"));
    // An entry of another command between A and B, which the walk has to pass over without calling
    // it.
    ManagerEvent::RegEvent(EventCMD::EVENT_POPUP_LOSE, Named("other"));
    ManagerEvent::RegEvent(cmd, Named("B"));
    bool added = false;
    ManagerEvent::RegEvent(cmd, EventCallback([&](std::any) {
        calls.push_back("C");
        // Keeps C from adding another D if the command is raised again.
        if (!added) {
            added = true;
            ManagerEvent::RegEvent(cmd, Named("D"));
        }
    }));
    ManagerEvent::RaiseEvent(cmd);
    // D was appended while C ran and the same raise still reached it, so the end of the list has
    // to be read during the walk and not fixed at its start.
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST_F(BusTest, ListenerRemovingItselfDoesNotMakeTheNextOneMissTheRaise) {
    const auto cmd = EventCMD::EVENT_END_DRAG;
    // Declared before the lambda so that the lambda can capture it by reference. A capture by
    // value would copy the callback while it is still empty.
    EventCallback a;
    a = EventCallback([&](std::any) {
        calls.push_back("A");
        // The removal moves B to the index A had. A walk that simply went on to the next index
        // would call C and leave B out.
        ManagerEvent::RemoveEvent(cmd, a);
    });
    ManagerEvent::RegEvent(cmd, a);
    ManagerEvent::RegEvent(cmd, Named("B"));
    ManagerEvent::RegEvent(cmd, Named("C"));
    ManagerEvent::RaiseEvent(cmd);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "C"}));
    calls.clear();
    ManagerEvent::RaiseEvent(cmd);
    EXPECT_EQ(calls, (std::vector<std::string>{"B", "C"}));
}

TEST_F(BusTest, RemovalsAndClearDuringARaise) {
    const auto cmd = EventCMD::EVENT_UPDATE_UI_HP;
    // Kept in a variable because RemoveEvent has to be given the same callback that was
    // registered.
    EventCallback c = Named("C");
    ManagerEvent::RegEvent(cmd, EventCallback([&](std::any) {
        calls.push_back("A");
        ManagerEvent::RemoveEvent(cmd, c);  // not yet reached: not called
    }));
    ManagerEvent::RegEvent(cmd, Named("B"));
    ManagerEvent::RegEvent(cmd, c);
    ManagerEvent::RaiseEvent(cmd);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));

    calls.clear();
    ManagerEvent::ClearEvent();
    ManagerEvent::RegEvent(cmd, EventCallback([&](std::any) {
        calls.push_back("X");
        // Clearing ends the running raise: Y, registered behind X, is not called, and the late
        // entry waits for another raise.
        ManagerEvent::ClearEvent();
        ManagerEvent::RegEvent(cmd, Named("late"));  // the walk has ended
    }));
    ManagerEvent::RegEvent(cmd, Named("Y"));
    ManagerEvent::RaiseEvent(cmd);
    EXPECT_EQ(calls, (std::vector<std::string>{"X"}));
}

TEST_F(BusTest, ListenerDroppedDuringItsCallLivesUntilTheRaiseEnds) {
    // The bus holds the only reference to the listener and what it captured.
    auto state = std::make_shared<std::vector<int>>();
    // Watches the captured vector without keeping it alive.
    std::weak_ptr<std::vector<int>> watch = state;
    const auto cmd = EventCMD::EVENT_PLAYER_HIT;
    ManagerEvent::RegEvent(cmd, EventCallback([state](std::any) {
        // Without a callback argument this drops the entry of the listener that is running right
        // now.
        ManagerEvent::RemoveEvent(EventCMD::EVENT_PLAYER_HIT);
        // The nested listener clears the bus as well. If the end of this inner raise freed the
        // dropped callbacks, the closure still running here would lose state before it is used in
        // the next statement.
        ManagerEvent::RaiseEvent(EventCMD::EVENT_FLICK_SCREEN);  // a nested raise ends first
        state->push_back(1);
    }));
    ManagerEvent::RegEvent(EventCMD::EVENT_FLICK_SCREEN, EventCallback([](std::any) { ManagerEvent::ClearEvent(); }));
    // Leaves the copy inside the registered closure as the only owner, so expired() below tells
    // whether the bus has let go of the closure.
    state.reset();
    ManagerEvent::RaiseEvent(cmd, 1);
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(ManagerEvent::listEvent().empty());
}

TEST_F(BusTest, RemoveWithNullDropsEveryEntryOfTheCommand) {
    ManagerEvent::RegEvent(EventCMD::EVENT_PLAYER_HIT, Named("first"));
    for (const char* n : {"a", "b", "c"}) ManagerEvent::RegEvent(EventCMD::EVENT_POPUP_WIN, Named(n));
    ManagerEvent::RegEvent(EventCMD::EVENT_PLAYER_HIT, Named("last"));
    // The three entries lie side by side, where a loop that moves on after each erase would skip
    // b. The entries around them must keep their order.
    ManagerEvent::RemoveEvent(EventCMD::EVENT_POPUP_WIN);
    ASSERT_EQ(ManagerEvent::listEvent().size(), 2u);
    ManagerEvent::RaiseEvent(EventCMD::EVENT_POPUP_WIN);
    ManagerEvent::RaiseEvent(EventCMD::EVENT_PLAYER_HIT, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "last"}));
}

TEST_F(BusTest, NestedRaiseRunsToItsEndFirst) {
    ManagerEvent::RegEvent(EventCMD::EVENT_PLAYER_HIT, EventCallback([&](std::any) {
        calls.push_back("hit");
        // The inner raise runs inside this call, so flick is recorded before the outer raise gets
        // to hit2.
        ManagerEvent::RaiseEvent(EventCMD::EVENT_FLICK_SCREEN, 1.0f);
    }));
    ManagerEvent::RegEvent(EventCMD::EVENT_FLICK_SCREEN, Named("flick"));
    ManagerEvent::RegEvent(EventCMD::EVENT_PLAYER_HIT, Named("hit2"));
    ManagerEvent::RaiseEvent(EventCMD::EVENT_PLAYER_HIT, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"hit", "flick", "hit2"}));
}

TEST_F(BusTest, ThrowingListenerSkipsTheRestOfThatRaiseOnly) {
    const auto cmd = EventCMD::EVENT_UPDATE_TEXT_POWER;
    bool fail = true;
    ManagerEvent::RegEvent(cmd, EventCallback([&](std::any) {
        calls.push_back("A");
        if (fail) throw std::runtime_error("listener failed");
    }));
    ManagerEvent::RegEvent(cmd, Named("B"));
    // The exception passes through RaiseEvent to the caller, and B is not reached.
    EXPECT_THROW(ManagerEvent::RaiseEvent(cmd, 0.5f), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
    fail = false;
    // The failed raise must leave both listeners registered and the bus usable, so this one runs A
    // and then B.
    ManagerEvent::RaiseEvent(cmd, 0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "A", "B"}));
}

TEST_F(BusTest, WrongPayloadTypeIsLoggedAndDefaulted) {
    engine::LogCapture log;
    EXPECT_EQ(PayloadAs<int>(std::any(3)), 3);
    // The float is not converted to int; the type has to match exactly, so the given default 7
    // comes back. The empty payload in the next check falls back to 0. These two account for the
    // two logged errors.
    EXPECT_EQ(PayloadAs<int>(std::any(3.0f), 7), 7);
    EXPECT_EQ(PayloadAs<int>(std::any()), 0);
    EXPECT_EQ(log.Count(engine::LogType::Error), 2u);
}

TEST_F(BusTest, ListenerOutlivingItsObjectIsSafe) {
    auto* go = engine::GameObject::Create("drill");
    go->AddComponent<StayingListener>();
    engine::Object::DestroyImmediate(go);
    // The entry stays and its receiver's memory is kept alive: raising is safe.
    ASSERT_EQ(ManagerEvent::listEvent().size(), 1u);
    ManagerEvent::RaiseEvent(EventCMD::EVENT_POPUP_LOSE);
    // Drops the entry that the destroyed listener left behind.
    ManagerEvent::ClearEvent();
}

TEST_F(BusTest, DeferredRaiseRunsInThePumpsNextPassOnly) {
    ManagerEvent::RegEvent(EventCMD::EVENT_UPDATE_TEXT_COIN, EventCallback([&](std::any o) {
        calls.push_back("coin " + std::to_string(PayloadAs<int>(o)));
        // Queues 3 behind the waiting 2 while the queue is being worked off. The test for 1 keeps
        // 3 from queuing itself again.
        if (PayloadAs<int>(o) == 1) ManagerEvent::RaiseEventNextFrame(EventCMD::EVENT_UPDATE_TEXT_COIN, 3);
    }));
    ManagerEvent::RaiseEventNextFrame(EventCMD::EVENT_UPDATE_TEXT_COIN, 1);
    ManagerEvent::RaiseEventNextFrame(EventCMD::EVENT_UPDATE_TEXT_COIN, 2);
    EXPECT_TRUE(calls.empty());
    Steps(2);  // no CoreGame: nothing runs
    EXPECT_TRUE(calls.empty());
    engine::GameObject::Create("core")->AddComponent<CoreGame>();
    // One step delivers all three, because the pass also takes entries appended while it runs.
    Steps(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"coin 1", "coin 2", "coin 3"}));
    EXPECT_TRUE(ManagerGame::ListEvent().empty());
}
