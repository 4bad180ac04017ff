/*
 * Covers a chat panel that folds open and shut, and an enemy behaviour node that asks an agent for
 * an action and then waits. The chat tests build a small UI by hand, click its buttons through
 * their handlers and read the labels and active flags. The node tests replace the agent with one
 * that records requests or ends the node itself, then use Execute, Steps and Stop to see when the
 * node finishes. A node's time picks the case: positive counts down, zero ends at once, negative
 * runs until stopped.
 */
#include <memory>
#include <vector>

#include "ZedadTestUtil.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "zedad/Core/EasyButton.h"
#include "zedad/Kit/EnemyAI.h"
#include "zedad/Kit/EnemyTask.h"
#include "zedad/Kit/PanelChat.h"

using namespace Zedad;

namespace {
class ChatTest : public ZedadTest {
protected:
    PanelChat* chat = nullptr;
    EasyButton *show = nullptr, *hide = nullptr, *send = nullptr;
    engine::GameObject *off = nullptr, *on = nullptr;
    engine::Text* current = nullptr;
    engine::InputField* input = nullptr;
    engine::RectTransform* lines = nullptr;

    void SetUp() override {
        ZedadTest::SetUp();
        // The panel's references are filled in after the component is added, while the scope is
        // still open. The tests read the panel's starting state without running a frame first.
        engine::BuildScope scope;
        auto* root = engine::CreateUIObject("Chat");
        show = engine::GameObject::Create("Show", root)->AddComponent<EasyButton>();
        hide = engine::GameObject::Create("Hide", root)->AddComponent<EasyButton>();
        send = engine::GameObject::Create("Send", root)->AddComponent<EasyButton>();
        off = engine::GameObject::Create("Off", root);
        current = engine::GameObject::Create("Current", off->transform())->AddComponent<engine::Text>();
        on = engine::GameObject::Create("On", root);
        lines = engine::CreateUIObject("Lines", on->transform());
        auto* first = engine::CreateUIObject("Line", lines)->gameObject()->AddComponent<engine::Text>();
        input = engine::GameObject::Create("Input", on->transform())->AddComponent<engine::InputField>();
        chat = root->gameObject()->AddComponent<PanelChat>();
        chat->btnShow = show;
        chat->btnHide = hide;
        chat->btnSend = send;
        chat->offChat = off;
        chat->onChat = on;
        chat->txtCurrent = current;
        // The single label is both the first free line and the template that is copied when the
        // pool runs out.
        chat->listChat.emplace_back(first);
        chat->inChat = input;
        chat->rectTransform = lines;
    }
    void Click(EasyButton* b) {
        engine::PointerEventData e;
        b->OnPointerClick(e);
    }
    int ActiveLines() const {
        int n = 0;
        // Asks for the label's own flag, not its state in the hierarchy: the lines sit under the
        // open view, so they would all count as hidden while the chat is collapsed.
        for (auto& l : chat->listChat) n += l->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }
};
}  // namespace

TEST_F(ChatTest, StartsCollapsedWithTheWelcomeAndOpensAndClosesRepeatedly) {
    EXPECT_EQ(current->text(), "System: Welcome to The Lindhaven!");
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    EXPECT_TRUE(show->gameObject()->activeSelf());
    EXPECT_FALSE(hide->gameObject()->activeSelf());
    // The welcome goes to the collapsed view's label alone and takes no line from the pool.
    EXPECT_EQ(ActiveLines(), 0);
    // The second round proves that closing restored everything opening needs. The draft is typed
    // before the click to show that opening empties the field.
    for (int i = 0; i < 2; ++i) {
        input->SetText("draft");
        Click(show);
        EXPECT_TRUE(on->activeSelf());
        EXPECT_FALSE(show->gameObject()->activeSelf());
        EXPECT_EQ(input->text(), "");
        Steps(2);
        Click(hide);
        EXPECT_FALSE(on->activeSelf());
        EXPECT_TRUE(show->gameObject()->activeSelf());
        EXPECT_FALSE(hide->gameObject()->activeSelf());
    }
}

TEST_F(ChatTest, SendingShowsTrimmedLinesAndGrowsThePoolWhenFull) {
    Click(show);
    input->SetText("   \t ");
    Click(send);
    EXPECT_EQ(ActiveLines(), 0);
    EXPECT_EQ(input->text(), "   \t ");  // blank input is left as it was
    input->SetText("  hello  ");
    Click(send);
    EXPECT_EQ(ActiveLines(), 1);
    EXPECT_EQ(chat->listChat[0]->text(), "Me: hello");
    EXPECT_EQ(current->text(), "Me: hello");
    EXPECT_EQ(input->text(), "");
    input->SetText("again");
    Click(send);  // every label in use: a copy of the template joins the pool
    // The first message took the one free label, so the second has to add a copy, and the Return
    // message below brings the pool to three.
    ASSERT_EQ(chat->listChat.size(), 2u);
    EXPECT_EQ(chat->listChat[1]->text(), "Me: again");
    EXPECT_EQ(chat->listChat[1]->transform()->parent(), lines);

    Click(hide);
    // The text is set after hiding, since opening the panel would clear it. The key is injected
    // before the step because the panel looks for it during a frame.
    input->SetText("from the keyboard");
    engine::Input::Inject(engine::InputEvent::KeyDown(engine::KeyCode::Return));
    Steps(1);  // Return sends even while collapsed
    EXPECT_EQ(current->text(), "Me: from the keyboard");
    EXPECT_EQ(chat->listChat.size(), 3u);
}

namespace {
// Records the requested actions and never touches the node, so in these tests a node ends through
// its own countdown or a Stop.
class RecordingEnemy : public EnemyAI {
public:
    std::vector<EnemyAction> asked;
    void DoActionE(EnemyAction a, Tasks::EnemyTask*) override { asked.push_back(a); }
};

class EnemyTaskTest : public ZedadTest {
protected:
    RecordingEnemy* enemy = nullptr;
    std::shared_ptr<Tasks::EnemyTask> task = std::make_shared<Tasks::EnemyTask>();
    void SetUp() override {
        ZedadTest::SetUp();
        enemy = engine::GameObject::Create("Enemy")->AddComponent<RecordingEnemy>();
        task->action = EnemyAction::Attack;
    }
};
}  // namespace

TEST_F(EnemyTaskTest, DisplayTextShowsTheTimeOnlyBetweenZeroAnd99) {
    task->time = 1.5f;
    EXPECT_EQ(task->info(), "Do Attack in 1.5s");
    task->time = 150.0f;
    EXPECT_EQ(task->info(), "Do Attack");
    task->time = 0.0f;
    task->action = EnemyAction::MoveToClosetPlayer;
    EXPECT_EQ(task->info(), "Do MoveToClosetPlayer");
}

TEST_F(EnemyTaskTest, TimedActionEndsWhenTheScaledCountdownReachesZero) {
    task->time = 0.5f;
    // -1 is the timer's idle value, before a run and again after a node was stopped or had nothing
    // to count.
    EXPECT_EQ(task->Timer(), -1.0f);
    // 0.125 is exact in binary, so four frames add up to precisely 0.5 and the last check cannot
    // be upset by rounding.
    const float dt = 0.125f;
    Steps(1, dt);
    // The step before this sets the frame time that Execute takes off at once. The timer then
    // reads 0.375, falls to 0.125 over two steps and reaches 0 on the next.
    task->Execute(enemy);  // counts the frame it starts in, as a start from a frame callback would
    EXPECT_EQ(enemy->asked, std::vector<EnemyAction>{EnemyAction::Attack});
    EXPECT_FLOAT_EQ(task->Timer(), 0.375f);
    Steps(2, dt);
    EXPECT_TRUE(task->isRunning());
    Steps(1, dt);  // 0.5 s counted
    EXPECT_EQ(task->status(), engine::TaskStatus::Success);
}

TEST_F(EnemyTaskTest, ZeroEndsAtOnceNegativeRunsUntilStopped) {
    task->time = 0.0f;
    EXPECT_EQ(task->Execute(enemy), engine::TaskStatus::Success);
    EXPECT_EQ(task->Timer(), -1.0f);

    task->time = -1.0f;
    task->Execute(enemy);
    // Five seconds pass without an end, so a negative time is not treated as a countdown that is
    // already over.
    Steps(50);
    EXPECT_TRUE(task->isRunning());
    task->Stop();
    EXPECT_EQ(task->status(), engine::TaskStatus::Success);
    EXPECT_EQ(task->Timer(), -1.0f);
}

TEST_F(EnemyTaskTest, ATreeStopDoesNotLetTheOldCountdownEndTheNextRun) {
    task->time = 0.5f;
    task->Execute(enemy);
    Steps(3);
    static_cast<engine::ActionTaskBase&>(*task).Stop();  // the tree stops it
    task->Execute(enemy);
    // The restart takes off 0.1 at once and three steps leave about 0.1, so the node is still
    // running. With the old countdown also at work the time would fall twice as fast and be gone
    // after two steps.
    Steps(3);
    EXPECT_TRUE(task->isRunning());  // a second countdown would have ended it by now
    Steps(2);
    EXPECT_FALSE(task->isRunning());
}

TEST_F(EnemyTaskTest, DisablingTheAgentLeavesTheNodeRunning) {
    task->time = 0.3f;
    task->Execute(enemy);
    enemy->gameObject()->SetActive(false);
    // One second is well past the 0.3 s, so a countdown that went on without its active agent
    // would have ended the node.
    Steps(10);
    EXPECT_TRUE(task->isRunning());
}

namespace {
// An agent that finishes the node's action itself, from within the start call.
class FinishingEnemy : public EnemyAI {
public:
    // The node is ended inside its own start call, so whatever the node does after asking the
    // agent runs on a node that has already finished.
    void DoActionE(EnemyAction, Tasks::EnemyTask* task) override { task->EndAction(true); }
};
}  // namespace

TEST_F(EnemyTaskTest, AnAgentThatEndsTheNodeItselfLeavesAnIdleTimerForZeroAndNoCountdown) {
    auto* finisher = engine::GameObject::Create("Finisher")->AddComponent<FinishingEnemy>();
    for (float time : {0.0f, 0.5f}) {
        auto node = std::make_shared<Tasks::EnemyTask>();
        node->time = time;
        int ends = 0;
        // Counts the end notices: a leftover countdown, or the immediate end for a zero time,
        // would show up as a second one.
        node->SetOnEnded([&](bool) { ++ends; });
        EXPECT_EQ(node->Execute(finisher), engine::TaskStatus::Success) << time;
        // Runs past the 0.5 s to give a countdown started by mistake the chance to fire.
        Steps(10);
        EXPECT_EQ(ends, 1) << time;
        if (time == 0.0f) {
            EXPECT_EQ(node->Timer(), -1.0f);
        }
    }
}
