/*
 * Checks the static helpers of Ez, from text formatting and parsing through weighted random picks
 * and transform shortcuts to object pools, and the JSON helper beside them. Most are called
 * directly with fixed inputs, and the expected values pin down their edge rules: what is cut
 * instead of rounded, what happens on empty or null input, and which failures are logged or
 * thrown. Some depend on static state: the logging calls on CoreGame::DEV, the time factors on
 * ManagerGame::TIME_SCALE. The pool helpers change the vector they are given, so the later
 * expectations in those tests depend on the earlier calls.
 */
#include <string>
#include <vector>

#include "ZedadTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/text/NumberFormat.h"
#include "zedad/Core/CoreGame.h"
#include "zedad/Core/Ez.h"
#include "zedad/Core/JsonHelper.h"
#include "zedad/Core/ManagerGame.h"
#include "zedad/Kit/IdComponent.h"

using namespace Zedad;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {
class EzTest : public ZedadTest {};
}  // namespace

TEST_F(EzTest, MoneyTexts) {
    struct Case {
        int value;
        bool km, change;
        const char* text;
    };
    // With km the short form starts only above 10,000, and its decimal is cut, not rounded:
    // 999,999 gives 999.9K. With change the sign is written, including "+0"; without it a negative
    // amount loses its sign. The smallest int is spelled as a subtraction because 2147483648 does
    // not fit in an int, and its magnitude must survive formatting for the same reason.
    const Case cases[] = {
        {10000, true, false, "10,000"}, {10001, true, false, "10.0K"},   {12345, true, false, "12.3K"},
        {999999, true, false, "999.9K"}, {1000000, true, false, "1.0M"}, {1234567, true, false, "1.2M"},
        {123456789, true, false, "123.4M"}, {2000000000, true, false, "2.0B"}, {0, false, true, "+0"},
        {0, false, false, "0"},           {-5000, false, true, "-5,000"}, {-5000, false, false, "5,000"},
        {12345, false, true, "+12,345"},  {-2147483647 - 1, false, true, "-2,147,483,648"},
    };
    // The streamed value identifies the failing row.
    for (const Case& c : cases) EXPECT_EQ(Ez::ConvertMoney(c.value, c.km, c.change), c.text) << c.value;
    EXPECT_EQ(Ez::ConvertMoney(12345.9, true, false), "12.3K");
    // Fractions are cut toward zero, so -3.7 becomes -3 and not -4.
    EXPECT_EQ(Ez::ConvertMoney(-3.7f, false, true), "-3");
    // A value outside the int range is held at the largest int instead of overflowing in the
    // conversion.
    EXPECT_EQ(Ez::ConvertMoney(1e300, false, false), "2,147,483,647");
}

TEST_F(EzTest, MoneyParsing) {
    EXPECT_EQ(Ez::GetMoneyValue("10,000"), 10000);
    EXPECT_EQ(Ez::GetMoneyValue("+12,345"), 12345);
    // The sign is dropped like the separators, so parsing does not give back a negative amount
    // that was formatted with its sign.
    EXPECT_EQ(Ez::GetMoneyValue("-5,000"), 5000);
    // "." is dropped like the other separators.
    EXPECT_EQ(Ez::GetMoneyValue("1.5"), 15);
    EXPECT_EQ(Ez::GetMoneyValue("10.000"), 10000);
    EXPECT_EQ(Ez::GetMoneyValue(" 1 234 "), 1234);
    // Only separators and signs are dropped. The letter remains, so an abbreviated amount cannot
    // be read back.
    EXPECT_THROW(Ez::GetMoneyValue("12.3K"), engine::FormatException);
    EXPECT_THROW(Ez::GetMoneyValue(""), engine::FormatException);
    // Well formed, but too large for an int, which is reported in the same way as bad text.
    EXPECT_THROW(Ez::GetMoneyValue("99,999,999,999"), engine::FormatException);
}

TEST_F(EzTest, TimeTexts) {
    // The first flag adds hours and the second adds days. Days bring the hours with them, so the
    // first flag makes no difference once the second is set.
    EXPECT_EQ(Ez::ConvertTime(65, false, false), "01:05");
    EXPECT_EQ(Ez::ConvertTime(65, true, false), "00:01:05");
    EXPECT_EQ(Ez::ConvertTime(65, false, true), "0D 00:01:05");
    EXPECT_EQ(Ez::ConvertTime(65, true, true), "0D 00:01:05");
    // One day, one hour and 61 seconds, which split into one minute and one second.
    EXPECT_EQ(Ez::ConvertTime(86400 + 3600 + 61, false, true), "1D 01:01:01");
    // Negative times are shown as zero.
    EXPECT_EQ(Ez::ConvertTime(-5, false, false), "00:00");
    EXPECT_EQ(Ez::ConvertTime(36000 + 5, true, false), "10:00:05");
    EXPECT_EQ(Ez::ConvertTime(600.0, false, false), "10:00");
    // The fraction is cut; rounding would have shown a full minute.
    EXPECT_EQ(Ez::ConvertTime(59.9f, false, false), "00:59");
}

TEST_F(EzTest, SmallTextHelpers) {
    EXPECT_EQ(Ez::ToString(5, 3), "005");
    EXPECT_EQ(Ez::ToString(1234, 3), "1234");  // never drops digits
    // The width counts digits only, so the minus sign comes on top of the three.
    EXPECT_EQ(Ez::ToString(-5, 3), "-005");
    EXPECT_EQ(Ez::ToString(7, 0), "7");
    // A text over the limit keeps one character less than the limit, here 4 of 5, and then gets
    // the dots.
    EXPECT_EQ(Ez::StringShorten("abcdefghij", 5), "abcd...");
    EXPECT_EQ(Ez::StringShorten("abc", 5), "abc");
    // The accented letter takes two bytes in UTF-8. A limit of 3 keeps two characters, which are
    // three bytes; a cut by bytes would split the letter.
    EXPECT_EQ(Ez::StringShorten("h\xC3\xA9llo world", 3), "h\xC3\xA9...");  // cut by characters
    EXPECT_EQ(Ez::StringShorten("", 0), "");
    EXPECT_TRUE(Ez::IsUnicode("plain"));
    EXPECT_FALSE(Ez::IsUnicode("caf\xC3\xA9"));
    // The list must be in ascending order. The result is the index of the match, or -1 when the
    // value is absent or the list is empty.
    EXPECT_EQ(Ez::EzBinarySearch({1, 3, 5, 7}, 5), 2);
    EXPECT_EQ(Ez::EzBinarySearch({1, 3, 5, 7}, 4), -1);
    EXPECT_EQ(Ez::EzBinarySearch({}, 4), -1);
}

TEST_F(EzTest, WeightedPickStaysInsideTheList) {
    // A fixed seed makes the draws the same in each run.
    engine::Random::InitState(42);
    // Repeated draws check that an entry of weight zero is never chosen, even when it stands first
    // and the draw is at its lowest.
    for (int i = 0; i < 200; ++i) EXPECT_EQ(Ez::GetRandomWithRatio(std::vector<float>{0.0f, 1.0f}), 1);
    // When all weights are zero there is nothing to choose by, and the first index is returned.
    for (int i = 0; i < 200; ++i) EXPECT_EQ(Ez::GetRandomWithRatio(std::vector<float>{0.0f, 0.0f}), 0);
    for (int i = 0; i < 200; ++i) {
        int idx = Ez::GetRandomWithRatio(std::vector<float>{1.0f, 2.0f, 0.0f});
        EXPECT_TRUE(idx == 0 || idx == 1);
    }
    engine::LogCapture log;
    // An empty list has no valid index, so callers must be ready for -1 as well as the logged
    // error.
    EXPECT_EQ(Ez::GetRandomWithRatio(std::vector<float>{}), -1);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "GetRandomWithRatio"));
    const float arr[] = {0.0f, 3.0f};
    EXPECT_EQ(Ez::GetRandomWithRatio(std::span<const float>(arr)), 1);
}

TEST_F(EzTest, FairList) {
    // The weights are passed by reference and used up: each whole unit is worth one certain pick.
    // 2.5 yields index 0 twice and leaves 0.5, while 0.5 holds no whole unit and is not touched.
    std::vector<float> w{2.5f, 0.5f};
    std::vector<int> picks = Ez::GetRandomListFair(w, 2);
    EXPECT_EQ(picks, (std::vector<int>{0, 0}));
    EXPECT_EQ(w, (std::vector<float>{0.5f, 0.5f}));
    // More picks than the weights allow: the fill reaches all-zero weights and still stays in range.
    std::vector<float> small{0.5f, 0.5f};
    picks = Ez::GetRandomListFair(small, 5);
    ASSERT_EQ(picks.size(), 5u);
    // These picks are drawn at random from the fractions, so only their range can be checked, not
    // their order.
    for (int p : picks) EXPECT_TRUE(p == 0 || p == 1);
    std::vector<float> none;
    EXPECT_TRUE(Ez::GetRandomListFair(none, 3).empty());
}

TEST_F(EzTest, RandomHelpers) {
    // An empty list yields the default value of its type, which cannot be told apart from a stored
    // 0.
    EXPECT_EQ(Ez::GetRandom(std::vector<int>{}), 0);
    EXPECT_EQ(Ez::GetRandom(std::vector<std::string>{"only"}), "only");
    for (int i = 0; i < 50; ++i) {
        int r = Ez::Random(2, 5);
        // The upper bound is excluded.
        EXPECT_TRUE(r >= 2 && r < 5);
        int v = Ez::Randomize(10, 0.5f, 0.59f);
        // The factor gives between 5.0 and 5.9, and the fraction is cut. Rounding would sometimes
        // produce 6.
        EXPECT_EQ(v, 5);
    }
}

TEST_F(EzTest, TimeScaleAndLogs) {
    // Gives the frame a known, non-zero time; with zero, the scaled and unscaled values would be
    // equal and the comparison would prove nothing.
    Steps(1, 0.02f);
    ManagerGame::TIME_SCALE = 2.0f;
    // Read inside a frame's clocks: the last frame time stays until the next step.
    EXPECT_FLOAT_EQ(Ez::TimeMod(), engine::Time::deltaTime() * 2.0f);
    EXPECT_FLOAT_EQ(Ez::FixedTimeMod(), engine::Time::fixedDeltaTime() * 2.0f);
    ManagerGame::TIME_SCALE = 1.0f;
    EXPECT_FLOAT_EQ(Ez::TimeModeSpeedBullet(), 1.0f);
    ManagerGame::TIME_SCALE = 100.0f;
    // The bullet factor follows the time scale only up to a ceiling of 1.5.
    EXPECT_FLOAT_EQ(Ez::TimeModeSpeedBullet(), 1.5f);

    engine::LogCapture log;
    CoreGame::DEV = true;
    Ez::Log("shown");
    Ez::LogError(42);
    // Log looks at the switch when it is called, so turning it off here silences only the message
    // that follows.
    CoreGame::DEV = false;
    Ez::Log("hidden");
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "shown"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "42"));
    EXPECT_FALSE(log.Contains("hidden"));
}

TEST_F(EzTest, TransformShortcuts) {
    GameObject* go = GameObject::Create("o");
    Ez::Pos2D(go, Vector3(1, 2, 3));
    // The 2D form copies y into z, so the given depth of 3 is replaced by 2.
    EXPECT_EQ(go->transform()->position(), Vector3(1, 2, 2));
    Ez::Pos(go->transform(), Vector3(1, 2, 3));
    EXPECT_EQ(Ez::Pos(go), Vector3(1, 2, 3));
    Ez::PosX(go, 5);
    Ez::PosZ(go->transform(), 7);
    EXPECT_EQ(go->transform()->position(), Vector3(5, 2, 7));
    Ez::Lpos(go, engine::Vector2(8, 9));
    // A two-component position leaves z alone; 7 is still there from PosZ. The object has no
    // parent, so its local and world positions agree.
    EXPECT_EQ(go->transform()->localPosition(), Vector3(8, 9, 7));
    Ez::LposY(go, 1);
    EXPECT_EQ(Ez::Lpos(go), engine::Vector2(8, 1));
    Ez::Lpos2D(go, engine::Vector2(3, 4));
    EXPECT_EQ(go->transform()->localPosition(), Vector3(3, 4, 4));
    // Reading from a null object gives zero, whereas the write further down throws. The casts
    // choose the overload, since a bare nullptr would fit more than one.
    EXPECT_EQ(Ez::Pos(static_cast<GameObject*>(nullptr)), Vector3::Zero());
    EXPECT_EQ(Ez::Lpos(static_cast<engine::Component*>(nullptr)), engine::Vector2::Zero());
    EXPECT_THROW(Ez::PosY(static_cast<GameObject*>(nullptr), 1.0f), engine::MissingReferenceException);
    // Red, green and blue are given on a scale of 0 to 255 and divided, 51 / 255 = 0.2, but alpha
    // is already between 0 and 1 and passes through.
    EXPECT_EQ(Ez::GetColor(engine::Vector4(255, 0, 51, 0.5f)), engine::Color(1, 0, 0.2f, 0.5f));
}

TEST_F(EzTest, TurningTowardTarget) {
    GameObject* go = GameObject::Create("me");
    engine::Transform* t = go->transform();
    // Target to the right (+x): heading 90. A large turn rate reaches it at once.
    Ez::RotateToY(t, Vector3(10, 0, 0), 0.0f, 360.0f);
    EXPECT_NEAR(t->eulerAngles().y, 90.0f, 1e-3);
    // A small turn rate moves by at most that many degrees.
    t->SetRotation(engine::Quaternion::Identity());
    // The target heading is 90 degrees and the limit 30, so one call covers a third of the turn.
    // The rotation was reset first because the previous call had already reached the target.
    Ez::RotateToY(t, Vector3(10, 0, 0), 0.0f, 30.0f);
    EXPECT_NEAR(t->eulerAngles().y, 30.0f, 1e-2);
    // The two-point form uses from minus to.
    t->SetRotation(engine::Quaternion::Identity());
    // The difference is (0, 0, -5), which points along negative z, a heading of 180 degrees.
    Ez::RotateToY(t, Vector3(0, 0, -5), Vector3(0, 0, 0), 0.0f, 360.0f);
    EXPECT_NEAR(t->eulerAngles().y, 180.0f, 1e-3);
    // Too close in x-y: nothing changes.
    GameObject* other = GameObject::Create("target");
    // The target is 5 units away in z, but turning about z looks at x and y only, where the offset
    // of 0.01 is too small to give a direction.
    other->transform()->SetPosition(Vector3(0.01f, 0.01f, 5));
    t->SetRotation(engine::Quaternion::Identity());
    Ez::RotateToZ(t, other->transform(), 0.0f, 360.0f);
    EXPECT_EQ(t->rotation(), engine::Quaternion::Identity());
}

namespace {
// A minimal component with an ID, for use as the element type of the pools below.
class Member : public IdComponent {};
}  // namespace

TEST_F(EzTest, GetCloneReusesInactiveThenGrows) {
    GameObject* root = GameObject::Create("root");
    GameObject* papa = GameObject::Create("papa");
    std::vector<Ref<Member>> pool;
    for (int i = 0; i < 2; ++i) pool.emplace_back(GameObject::Create("m", root->transform())->AddComponent<Member>());
    pool[1]->gameObject()->SetActive(false);
    // An inactive member is preferred wherever it stands in the pool; index 0 only names the
    // member to copy when none is free. The reused one is activated and moved under the given
    // parent.
    Member* reused = Ez::GetClone(pool, 0, papa->transform());
    EXPECT_EQ(reused, pool[1].Get());
    EXPECT_TRUE(reused->gameObject()->activeSelf());
    EXPECT_EQ(reused->transform()->parent(), papa->transform());

    Member* grown = Ez::GetClone(pool, 0, nullptr);  // all active: member 0 copied under its parent
    ASSERT_NE(grown, nullptr);
    // The copy is added to the pool, so it can be reused later once it is inactive.
    EXPECT_EQ(pool.size(), 3u);
    EXPECT_EQ(grown->transform()->parent(), root->transform());

    engine::LogCapture log;
    // By now all three members are active, so a copy would be needed, and index 9 names no member
    // to copy. The pool is left without a new entry and the caller gets null.
    EXPECT_EQ(Ez::GetClone(pool, 9, nullptr), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "GetClone"));
    std::vector<Ref<Member>> empty;
    EXPECT_EQ(Ez::GetClone(empty, 0, nullptr), nullptr);

    // Deactivates the whole pool, which makes each member available to GetClone again.
    Ez::Refresh(pool);
    for (auto& m : pool) EXPECT_FALSE(m->gameObject()->activeSelf());
}

TEST_F(EzTest, GetCloneByIdMatchesIdsAndSkipsTemplates) {
    engine::SceneManager::Register("S", [](engine::Scene&) {});
    engine::SceneManager::LoadSceneNow("S");
    GameObject* papa = GameObject::Create("papa");
    std::vector<Ref<Member>> pool;
    // Appends in call order, so the inactive template with ID 2 stands ahead of the ordinary
    // member with the same ID. A search that did not skip templates would find it first.
    auto add = [&](int id, bool active, bool asTemplate) {
        GameObject* go = asTemplate ? GameObject::CreateTemplate("t") : GameObject::Create("m");
        auto* m = go->AddComponent<Member>();
        m->ID = id;
        go->SetActive(active);
        pool.emplace_back(m);
        return m;
    };
    Member* tmpl = add(2, false, true);  // a stored template is never handed out
    Member* busy = add(1, true, false);
    Member* freeTwo = add(2, false, false);
    EXPECT_EQ(Ez::GetCloneByID(pool, 2, papa->transform()), freeTwo);
    // The first call activated freeTwo, so no free member with ID 2 is left and a copy has to be
    // made. Whatever it is copied from, the result must be an active, ordinary object.
    Member* copy = Ez::GetCloneByID(pool, 2, papa->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, tmpl);
    EXPECT_EQ(copy->ID, 2);
    EXPECT_FALSE(copy->gameObject()->IsTemplate());
    EXPECT_TRUE(copy->gameObject()->activeSelf());
    Member* one = Ez::GetCloneByID(pool, 1, papa->transform());
    EXPECT_EQ(one->ID, 1);
    // The only member with ID 1 is in use, so the caller gets a copy instead of the busy one.
    EXPECT_NE(one, busy);

    engine::LogCapture log;
    size_t before = pool.size();
    EXPECT_EQ(Ez::GetCloneByID(pool, 99, papa->transform()), nullptr);  // no clone of another id
    EXPECT_EQ(pool.size(), before);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "99"));
}

TEST_F(EzTest, AddChildrenDepthFirstWithoutDuplicates) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a->transform());
    GameObject* c = GameObject::Create("c", b->transform());
    GameObject::Create("d", a->transform());
    // The list already holds c. It keeps its place at the front, and when the walk comes to c
    // below b it is not added again; a, b and d follow.
    std::vector<Ref<engine::Transform>> list{Ref<engine::Transform>(c->transform())};
    Ez::AddChildren(list, a->transform());
    std::vector<std::string> names;
    for (auto& t : list) names.push_back(t->name());
    EXPECT_EQ(names, (std::vector<std::string>{"c", "a", "b", "d"}));
}

TEST_F(EzTest, FrameworkJsonHelperSharesTheFormat) {
    EXPECT_EQ(Zedad::JsonHelper::ListToJson(std::vector<int>{1, 2}), "[1,2]");
    EXPECT_EQ(Zedad::JsonHelper::GetJsonArray<int>("[3]"), (std::vector<int>{3}));
    engine::LogCapture log;
    CoreGame::DEV = false;  // logged whatever the development switch says
    // Malformed text gives an empty optional instead of an exception. The logged error names the
    // element type as "String" or "Int32", not by its C++ name.
    EXPECT_FALSE(Zedad::JsonHelper::GetJsonList<std::string>("[1").has_value());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "String"));
    // A typed null pointer stands for missing text and fails in the same way as malformed text.
    const char* none = nullptr;
    EXPECT_FALSE(Zedad::JsonHelper::GetJsonArray<int>(none).has_value());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Int32"));
}
