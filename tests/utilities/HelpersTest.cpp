/*
 * Calls the colour, maths, text, list, pool, transform and camera helpers with small inputs and
 * compares the results with values worked out by hand. The tests keep no data in the fixture: each
 * builds the objects it needs, and those that need a screen size, a navigation area or a random
 * seed set it first. Where a helper should report bad input, a log capture is opened before the
 * call and searched afterwards. Random results are checked by what must hold for any draw, such as
 * a distance or the set of elements. Several tests reuse one object from step to step, so the
 * order of their lines matters.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "UtilitiesTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "utilities/Common/CameraHelper.h"
#include "utilities/Common/ColorHelper.h"
#include "utilities/Common/ComponentExtension.h"
#include "utilities/Common/MathHelper.h"
#include "utilities/Common/MiscHelper.h"
#include "utilities/Common/Randomize.h"
#include "utilities/Common/TransformExtension.h"

using namespace Utilities::Common;
using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;

namespace {
class HelpersTest : public UtilitiesTest {};
// Carries no behaviour; it gives the search, list and pool tests a component type to look for.
class Part : public engine::ScriptBehaviour {};
// Not attached to any object here, so a pool of this type has nothing to take from a template that
// holds only a Part.
class Other : public engine::ScriptBehaviour {};
}  // namespace

TEST_F(HelpersTest, Colours) {
    // Eight digits carry alpha in the last pair: 0x80 is 128, hence 128/255. The six-digit forms
    // below get alpha 1, and the prefix may be "#", "0x" or absent.
    Color red = ColorHelper::HexToColor("#FF000080");
    EXPECT_EQ(red, Color(1, 0, 0, 128.0f / 255.0f));
    EXPECT_EQ(ColorHelper::HexToColor("00FF00"), Color(0, 1, 0, 1));
    EXPECT_EQ(ColorHelper::HexToColor("0x0000ff"), Color(0, 0, 1, 1));
    // Four full channels set all 32 bits, which reads as -1 in a signed int; the next line goes
    // the opposite way.
    EXPECT_EQ(ColorHelper::ColorToInt(Color(1, 1, 1, 1)), -1);
    EXPECT_EQ(ColorHelper::IntToColor(-1), Color(1, 1, 1, 1));
    // 2 is held to 255 and -1 to 0, giving the bytes FF 00 00 FF. This value reads the same with
    // its bytes reversed, so the channel order is pinned by the 1, 2, 3, 4 case further down.
    EXPECT_EQ(ColorHelper::ColorToInt(Color(2, -1, 0, 1)), static_cast<int>(0xFF0000FFu));  // channels kept in range
    // 0.5 * 255 is 127.5 and comes out as 128, hex 80. Alpha is left out of this form, while
    // ToRGBAHexString appends it.
    EXPECT_EQ(ColorHelper::ToHex(Color(1, 0.5f, 0, 1)), "FF8000");
    EXPECT_EQ(ColorExtension::ToRGBAHexString(Color(0, 0, 1, 1)), "0000FFFF");
    EXPECT_EQ(ColorExtension::ToRGBAHex(engine::Color32(1, 2, 3, 4)), 0x01020304u);
    EXPECT_EQ(ColorHelper::DarkOrange, ColorHelper::HexToColor("#FF8C00"));
    // Only the colour channels are inverted; alpha stays 0.3 instead of becoming 0.7.
    EXPECT_EQ(ColorExtension::Invert(Color(0.25f, 0.5f, 1, 0.3f)), Color(0.75f, 0.5f, 0, 0.3f));
    EXPECT_TRUE(ColorExtension::IsApproximatelyBlack(Color(0, 0, 0, 1)));
    EXPECT_TRUE(ColorExtension::IsApproximatelyWhite(Color(1, 1, 1, 1)));
    // 0.6 agrees with the mean of the three colour channels, 1.8 / 3; counting alpha as well would
    // give 2.8 / 4 = 0.7.
    EXPECT_FLOAT_EQ(ColorExtension::Brightness(Color(0.3f, 0.6f, 0.9f, 1)), 0.6f);
    engine::LogCapture log;
    ColorHelper::HexToColor("#12");
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "#12"));
}

TEST_F(HelpersTest, RoundingAndTexts) {
    // Halves go to the even neighbour: 2.5 drops to 2 while 3.5 rises to 4. Rounding halves away
    // from zero would give 3 for the first.
    EXPECT_EQ(MathHelper::Round(2.5f, 0), 2.0f);
    EXPECT_EQ(MathHelper::Round(3.5f, 0), 4.0f);
    EXPECT_NEAR(MathHelper::Round(1.2345f, 2), 1.23f, 1e-6);
    // ToBinary puts a space before every group of eight bits, the first included, whereas
    // IntToBinary below returns its text without a leading space.
    EXPECT_EQ(MathExtension::ToBinary(5, 8), " 00000101");
    EXPECT_EQ(MathHelper::IntToBinary(-1, 32), "11111111 11111111 11111111 11111111");
    EXPECT_EQ(MathExtension::ToBinary(1, 16), " 00000000 00000001");
    EXPECT_EQ(MathHelper::DecimalToHex8(255), "FF");
    EXPECT_EQ(MathHelper::DecimalToHex24(255), "0000FF");
    EXPECT_EQ(MathHelper::DecimalToHex32(-1), "FFFFFFFF");
    EXPECT_EQ(MathHelper::HexToDecimal('b'), 11);
    // A character that is no hex digit yields 15, and a number above 15 yields 'F' in the same way
    // below, so neither call signals bad input to its caller.
    EXPECT_EQ(MathHelper::HexToDecimal('z'), 15);
    EXPECT_EQ(MathHelper::DecimalToHexChar(12), 'C');
    EXPECT_EQ(MathHelper::DecimalToHexChar(99), 'F');
}

TEST_F(HelpersTest, IndicesAndAngles) {
    EXPECT_EQ(MathHelper::ClampIndex(-3, 5), 0);
    EXPECT_EQ(MathHelper::ClampIndex(9, 5), 4);
    // Wraps round where ClampIndex stops at the ends: -1 becomes the last index, 4. A bare C++
    // remainder would leave -1 here.
    EXPECT_EQ(MathHelper::RepeatIndex(-1, 5), 4);
    EXPECT_EQ(MathHelper::RepeatIndex(7, 5), 2);
    // A count of zero has no valid index and cannot be used as a divisor; the result is 0, so
    // callers must still check for an empty list.
    EXPECT_EQ(MathHelper::RepeatIndex(7, 0), 0);
    // One turn is taken off: 190 - 360 = -170. In the next line -540 + 360 = -180, so the lower
    // end of the range is itself a permitted result.
    EXPECT_FLOAT_EQ(MathHelper::WrapAngle(190.0f), -170.0f);
    EXPECT_FLOAT_EQ(MathHelper::WrapAngle(-540.0f), -180.0f);
    // At 1e30 neighbouring floats lie far more than 360 apart, so taking off one turn at a time
    // would leave the value unchanged and never finish. Only the range is checked, as the exact
    // angle has no meaning at that precision.
    EXPECT_LE(std::fabs(MathHelper::WrapAngle(1e30f)), 180.0f);  // huge values end too
    EXPECT_FLOAT_EQ(MathExtension::ToPositiveAngle(-90.0f), 270.0f);
    EXPECT_GE(MathExtension::ToPositiveAngle(-1e30f), 0.0f);
    // The degree conversion includes pi: 90 lies inside +-100, 120 does not.
    EXPECT_TRUE(MathHelper::InsideAngle(90.0f, -100.0f, 100.0f));
    EXPECT_FALSE(MathHelper::InsideAngle(120.0f, -100.0f, 100.0f));
    // The second vector has length 2, so this also shows that length does not affect the angle.
    EXPECT_NEAR(MathHelper::CalcAngle(Vector3(1, 0, 0), Vector3(0, 0, 2)), 90.0f, 1e-4);
    EXPECT_NEAR(MathHelper::CalcAngle(Vector2(0, 1)), 90.0f, 1e-4);
    // Angles about y start at +z and grow towards +x, so a target at +x is at 90 degrees.
    // DirOfYAngle below uses the same convention in the other direction.
    EXPECT_NEAR(MathHelper::CalcAngle360Y(Vector3(0, 0, 0), Vector3(1, 0, 0)), 90.0f, 1e-3);
    Vector3 y90 = MathHelper::DirOfYAngle(90.0f);
    EXPECT_NEAR(y90.x, 1.0f, 1e-6);
    EXPECT_NEAR(y90.z, 0.0f, 1e-6);
    // x and z make a quarter turn to the left, (x, z) to (-z, x), so (1, 3) becomes (-3, 1). The y
    // part comes back negated, not zero, so pass a flat vector if a flat result is needed.
    EXPECT_EQ(MathHelper::LeftDirectionXZ(Vector3(1, 2, 3)), Vector3(-3, -2, 1));
    EXPECT_EQ(MathExtension::Sign(-3), -1);
    EXPECT_EQ(MathExtension::Sign(0.0f), 0);
    // x and y are equal, so z decides: 3 is less than 4, giving -1.
    EXPECT_EQ(MathHelper::VectorCompareXYZ(Vector3(1, 2, 3), Vector3(1, 2, 4)), -1);
    EXPECT_EQ(MathHelper::Sum({1, 2, 3}), 6);
}

TEST_F(HelpersTest, Geometry) {
    Vector2 a(0, 0), b(4, 0), c(0, 4);
    // Right triangle with legs of 4: 4 * 4 / 2 = 8. Its slanted side is x + y = 4, so (1, 1) lies
    // inside and (3, 3), with a sum of 6, outside.
    EXPECT_FLOAT_EQ(MathHelper::Area(a, b, c), 8.0f);
    EXPECT_TRUE(MathHelper::IsInside(a, b, c, Vector2(1, 1)));
    EXPECT_FALSE(MathHelper::IsInside(a, b, c, Vector2(3, 3)));
    // The vectors are compared as directions: (1, 1) points between the two axes, while (1, -1)
    // points below the first. The XZ form ignores height, hence the y of 5.
    EXPECT_TRUE(MathHelper::IsBetween(Vector2(1, 0), Vector2(0, 1), Vector2(1, 1)));
    EXPECT_FALSE(MathHelper::IsBetween(Vector2(1, 0), Vector2(0, 1), Vector2(1, -1)));
    EXPECT_TRUE(MathHelper::IsBetweenXZ(Vector3(1, 0, 0), Vector3(0, 0, 1), Vector3(1, 5, 1)));
    // x = 5 lies beyond the segment's end at (4, 0), so the distance is taken to that end: sqrt(1
    // + 9) = 3.162. Measured to the endless line it would be 3.
    EXPECT_FLOAT_EQ(MathHelper::DistancePointToLineSegment(Vector2(5, 3), Vector2(0, 0), Vector2(4, 0)), 3.1622777f);
    std::vector<Vector2> rect{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    // A point inside counts as distance 0, not as the distance to the nearest edge. From (5, 1)
    // the nearest edge is x = 2, hence 3.
    EXPECT_EQ(MathHelper::DistanceToRectangle(rect, Vector2(1, 1)), 0.0f);
    EXPECT_FLOAT_EQ(MathHelper::DistanceToRectangle(rect, Vector2(5, 1)), 3.0f);
    // The direction is normalised first, so its length of 5 does not count: z goes from 1 to 1 + 2
    // = 3, not to 11.
    EXPECT_EQ(MathHelper::CalcPosition(Vector3(1, 1, 1), 2.0f, Vector3(0, 0, 5)), Vector3(1, 1, 3));
    Vector2 onCircle = MathHelper::GetPosOnCircle(90.0f, 2.0f);
    EXPECT_NEAR(onCircle.y, 2.0f, 1e-6);
    // The point is random, so only its distance from the centre can be checked. The circle version
    // must also keep the centre's height, 7.
    EXPECT_NEAR(MathHelper::RandomPointOnSphere(3.0f).Magnitude(), 3.0f, 1e-4);
    Vector3 edge = MathHelper::RandomPointOnCircleEdge_XZ(Vector3(1, 7, 1), 2.0f);
    EXPECT_NEAR((edge - Vector3(1, 7, 1)).Magnitude(), 2.0f, 1e-4);
    EXPECT_EQ(edge.y, 7.0f);
}

TEST_F(HelpersTest, WeightedPicks) {
    // A fixed seed makes a failing round repeatable, and 300 rounds give an entry that should
    // never be picked many chances to show up.
    engine::Random::InitState(3);
    for (int i = 0; i < 300; ++i) {
        // Nothing qualifies: -1 here, index 0 for the Randomize picks.
        EXPECT_EQ(MathHelper::GetRandomIndexFromChances(std::vector<float>{0.0f, 0.0f}), -1);
        EXPECT_EQ(MathHelper::GetRandomIndexFromChances(std::vector<int>{0, 0}), -1);
        // With a single positive weight the pick is certain, so any other index means that a zero
        // weight was chosen.
        int f = MathHelper::GetRandomIndexFromChances(std::vector<float>{1.0f, 0.0f});
        EXPECT_EQ(f, 0);
        int k = MathHelper::GetRandomIndexFromChances(std::vector<int>{0, 2, 0});
        EXPECT_EQ(k, 1);
        // A negative weight is passed over like a zero one, leaving index 2 as the only candidate.
        EXPECT_EQ(Randomize::GetRandomIndexOfChances(std::vector<float>{-1.0f, 0.0f, 2.0f}), 2);
        EXPECT_EQ(Randomize::GetRandomIndexOfChances(std::vector<int>{0, 0, 3}), 2);
    }
    // Here 0 can mean either "first entry" or "nothing qualifies"; callers who need to tell them
    // apart need the MathHelper version, which returns -1.
    EXPECT_EQ(Randomize::GetRandomIndexOfChances(std::vector<int>{0, 0}), 0);
    engine::LogCapture log;
    EXPECT_EQ(MathHelper::GetRandomIndexFromChances(std::vector<float>{}), -1);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "chances"));
    // The new order is not checked, since a shuffle may return the original one. Sorting
    // afterwards proves that no element was lost or doubled.
    std::vector<int> v{1, 2, 3, 4};
    RandomExtension::Shuffle(v);
    std::sort(v.begin(), v.end());
    EXPECT_EQ(v, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(HelpersTest, MiscTexts) {
    std::string num, text;
    // The first run of sign, digits and point is the number, and it ends at 'x'. The text joins
    // what stands on both sides of it, and the later 3 appears in neither output.
    MiscHelper::SeparateStringAndNum("level-12.5x3", num, text);
    EXPECT_EQ(num, "-12.5");
    EXPECT_EQ(text, "levelx");
    // Reuses both strings on purpose: num must be emptied, not left at "-12.5" from the call
    // before.
    MiscHelper::SeparateStringAndNum("none", num, text);
    EXPECT_EQ(num, "");
    EXPECT_EQ(text, "none");
    // An empty piece is dropped together with its separator; otherwise the result would be "a, ,
    // b".
    EXPECT_EQ(MiscHelper::JoinString(", ", {"a", "", "b"}), "a, b");
    // The last character takes two bytes in UTF-8, C3 A9. Reversal has to keep them in that order,
    // as a plain byte reversal would produce invalid text.
    std::string s = "ab\xC3\xA9";
    MiscHelper::Reverse(s);
    // The literal is split because a hex escape takes in every hex digit that follows, and 'b' and
    // 'a' are hex digits.
    EXPECT_EQ(s, "\xC3\xA9" "ba");
    // Lowers everything except the first letter of a sentence and keeps the double space. The next
    // helper only raises first letters, so "NASA" survives there.
    EXPECT_EQ(MiscExtension::ToSentenceCase("hELLO world. gOOD  day"), "Hello world. Good  day");
    EXPECT_EQ(MiscExtension::ToCapitalizeEachWord("the quick NASA fox"), "The Quick NASA Fox");
    // Bounds take a centre and a full size, so size 2 reaches from -1 to 1. A point exactly on the
    // corner counts as inside; 1.1 does not.
    EXPECT_TRUE(MiscExtension::InsideBounds(Vector2(1, 1), engine::Bounds(Vector3(0, 0, 0), Vector3(2, 2, 0))));
    EXPECT_FALSE(MiscExtension::InsideBounds(Vector2(1.1f, 0), engine::Bounds(Vector3(0, 0, 0), Vector3(2, 2, 0))));
    std::string sb = "text";
    EXPECT_TRUE(StringBuilderExtension::Clear(sb).empty());

    engine::LogCapture log;
    std::string mem = MiscHelper::LogMemoryUsages(true);
    // The memory figures differ from run to run, so only the number of lines is checked.
    EXPECT_EQ(std::count(mem.begin(), mem.end(), '\n'), 4);
    MiscHelper::CollectGC();
    EXPECT_TRUE(log.Contains("BEFORE\n"));
    EXPECT_TRUE(log.Contains("AFTER\n"));
    MiscHelper::LogScreenSafeArea();
    EXPECT_TRUE(log.Contains("Screen size: (width:"));
}

TEST_F(HelpersTest, RaiseCallsOnlySetCallbacks) {
    // The three set callbacks add 1, 10 and 100, so a missing or repeated call shows up in its own
    // digit of 111. The empty ones must be skipped, since calling an empty std::function throws.
    int n = 0;
    MiscExtension::Raise(std::function<void()>());
    MiscExtension::Raise(std::function<void()>([&] { ++n; }));
    MiscExtension::Raise(std::function<void(int)>([&](int v) { n += v; }), 10);
    MiscExtension::Raise(std::function<void(int, int)>(), 1, 2);
    MiscExtension::Raise(engine::Delegate<void(int)>(), 5);
    engine::Event<int> ev;
    ev += engine::Delegate<void(int)>([&](int v) { n += v; });
    MiscExtension::Raise(ev, 100);
    EXPECT_EQ(n, 111);
}

namespace helpers_test {
struct Badge {
    std::string name;
    std::vector<int> marks;
};
ENGINE_JSON_FIELDS(Badge, name, marks)
struct Profile {
    std::vector<Badge> badges;
    std::shared_ptr<std::vector<int>> cache;  // not serialised
};
// Only listed fields reach a clone. A field added to the struct but not here comes back with its
// default value, as cache does.
ENGINE_JSON_FIELDS(Profile, badges)
}  // namespace helpers_test

TEST_F(HelpersTest, ObjectCopierMakesDeepCopiesOfSerialisableRecords) {
    // The cache is filled so that a null pointer in the copy proves it was left out, not that it
    // was empty to begin with.
    helpers_test::Profile source{{{"gold", {1, 2}}}, std::make_shared<std::vector<int>>(3, 7)};
    auto copy = ObjectCopier::Clone(&source);
    ASSERT_EQ(copy->badges.size(), 1u);
    EXPECT_EQ(copy->badges[0].name, "gold");
    // Changes a value two vectors deep in the copy; the source must still hold 1 there, which a
    // shared inner vector would break.
    copy->badges[0].marks[0] = 9;
    EXPECT_EQ(source.badges[0].marks[0], 1);
    EXPECT_EQ(copy->cache, nullptr);  // shares nothing with the source
    EXPECT_EQ(ObjectCopier::Clone(static_cast<helpers_test::Profile*>(nullptr)), nullptr);

    // A type the serialiser cannot write is refused, even when it could be copied member by member.
    struct Shared {
        std::shared_ptr<int> value;
    };
    Shared shared{std::make_shared<int>(1)};
    EXPECT_THROW(ObjectCopier::Clone(&shared), std::invalid_argument);
    // A null pointer does not avoid the refusal: the type is judged first, whereas a null Profile
    // simply gives null.
    EXPECT_THROW(ObjectCopier::Clone(static_cast<Shared*>(nullptr)), std::invalid_argument);
}

TEST_F(HelpersTest, ActivationAndSearch) {
    engine::LogCapture log;
    // Both calls on null log an error of their own, which makes the count of 2 below.
    ComponentExtension::SetActive(nullptr, true);
    EXPECT_FALSE(ComponentExtension::IsActive(nullptr));
    EXPECT_EQ(log.Count(engine::LogType::Error), 2u);

    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("alpha", root->transform());
    GameObject* a1 = GameObject::Create("alpha-one", a->transform());
    GameObject* b = GameObject::Create("beta", root->transform());
    b->SetTag("Coin");
    // Switched off so that the searches below show whether they look at inactive objects.
    a1->SetActive(false);
    a1->AddComponent<Part>();
    b->AddComponent<Part>();
    auto children = ComponentExtension::GetAllChildren(root);
    // Depth first, without the root: alpha, then its child, then beta. The inactive child is
    // included.
    EXPECT_EQ(children, (std::vector<GameObject*>{a, a1, b}));
    // Part of a name is enough: "one" is found in "alpha-one". The last argument decides whether
    // inactive objects count, so false finds nothing.
    EXPECT_EQ(ComponentExtension::FindChildObject(root, "one", true), a1);
    EXPECT_EQ(ComponentExtension::FindChildObject(root, "one", false), nullptr);
    EXPECT_EQ(ComponentExtension::FindComponentInChildren<Part>(root), a1->GetComponent<Part>());
    EXPECT_EQ(ComponentExtension::FindComponentsInChildren<Part>(root).size(), 2u);
    // One matching tag in the list is enough.
    EXPECT_TRUE(ComponentExtension::CompareTags(b, {"Enemy", "Coin"}));
    EXPECT_FALSE(ComponentExtension::CompareTags(a, {"Coin"}));
    EXPECT_FALSE(ComponentExtension::IsPrefab(root));
    EXPECT_TRUE(ComponentExtension::IsPrefab(GameObject::CreateTemplate("t")));
    ComponentExtension::SetActive(b->GetComponent<Part>(), false);
    EXPECT_FALSE(ComponentExtension::IsActive(b->GetComponent<Part>()));
}

TEST_F(HelpersTest, StopMoveHoldsOnlyAnAgentActiveOnItsMesh) {
    // Centre 0 and size 20 make the area run from -10 to 10 in x and z. The start and the
    // destination lie on it, and z = 30 in the last case below lies off it.
    engine::NavMesh::AddArea(engine::Bounds(Vector3(0, 0, 0), Vector3(20, 1, 20)));
    auto* agent = GameObject::Create("Walker")->AddComponent<engine::NavMeshAgent>();
    ASSERT_TRUE(agent->SetDestination(Vector3(5, 0, 0)));
    Steps(10);
    ComponentExtension::StopMove(agent, true);
    // The agent must still be on its way here; had it already arrived, the closing check that it
    // moves on after release would fail.
    const float held = agent->transform()->position().x;
    Steps(10);
    EXPECT_EQ(agent->transform()->position().x, held);
    ComponentExtension::StopMove(agent, false);
    Steps(10);
    EXPECT_GT(agent->transform()->position().x, held);

    // Elsewhere the call changes nothing, and the agent is never asked (it would log an error).
    struct Case {
        const char* name;
        void (*make)(engine::NavMeshAgent*);
        void (*undo)(engine::NavMeshAgent*);
    };
    // Each entry breaks one condition and then restores it, so the next case starts with an
    // active, enabled agent on the mesh and tests its own condition alone.
    const Case cases[] = {
        {"object inactive", [](engine::NavMeshAgent* a) { a->gameObject()->SetActive(false); },
         [](engine::NavMeshAgent* a) { a->gameObject()->SetActive(true); }},
        {"agent disabled", [](engine::NavMeshAgent* a) { a->SetEnabled(false); },
         [](engine::NavMeshAgent* a) { a->SetEnabled(true); }},
        {"off the mesh", [](engine::NavMeshAgent* a) { a->transform()->SetPosition(Vector3(0, 0, 30)); },
         [](engine::NavMeshAgent* a) { a->transform()->SetPosition(Vector3::Zero()); }},
    };
    engine::LogCapture logs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(agent);
        ComponentExtension::StopMove(agent, true);
        c.undo(agent);
        // Read after the undo, when the agent can be asked again without logging. A stop that had
        // been applied anyway would still show here.
        EXPECT_FALSE(agent->isStopped());
    }
    EXPECT_EQ(logs.Count(engine::LogType::Error), 0u);
    // Comes after the zero count because this call does log an error.
    ComponentExtension::StopMove(nullptr, true);
    EXPECT_TRUE(logs.Contains(engine::LogType::Error, "StopMove: the agent is missing"));
}

TEST_F(HelpersTest, ListEdits) {
    std::vector<int> arr{1, 2, 1, 3};
    // Removes every 1, not just the first. The edits return new lists and leave arr alone, which
    // is why the later lines still start from {1, 2, 1, 3} without the added 9.
    EXPECT_EQ(ComponentExtension::Remove(arr, 1), (std::vector<int>{2, 3}));
    EXPECT_EQ(ComponentExtension::Add(arr, 9).back(), 9);
    EXPECT_EQ(ComponentExtension::RemoveByIndex(arr, 1), (std::vector<int>{1, 1, 3}));
    engine::LogCapture log;
    // Index 7 of 4 elements: the list comes back unchanged and an error is logged.
    EXPECT_EQ(ComponentExtension::RemoveByIndex(arr, 7), arr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "out of range"));
    // The first of equal elements stays in its place, so the second 1 goes.
    EXPECT_EQ(ComponentExtension::RemoveDupplicate(arr), (std::vector<int>{1, 2, 3}));

    std::vector<Ref<Part>> parts;
    for (const char* n : {"c", "a", "b"}) parts.emplace_back(GameObject::Create(n)->AddComponent<Part>());
    EXPECT_EQ(ComponentExtension::Find(parts, "a"), parts[1].Get());
    auto sorted = ComponentExtension::SortByName(parts);
    EXPECT_EQ(sorted[0]->name(), "a");
    // Destroyed at once, not at the end of the frame, so RemoveNull already finds one empty
    // reference among the three.
    engine::Object::DestroyImmediate(parts[0]->gameObject());
    EXPECT_EQ(ComponentExtension::RemoveNull(parts).size(), 2u);
}

TEST_F(HelpersTest, ListPools) {
    GameObject* papa = GameObject::Create("papa");
    GameObject* tmplObj = GameObject::CreateTemplate("Bullet");
    tmplObj->AddComponent<Part>();
    std::vector<Ref<Part>> pool;
    Part* first = ComponentExtension::Obtain(pool, tmplObj, papa->transform());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "Bullet");
    EXPECT_TRUE(first->gameObject()->activeSelf());  // a copy is as active as its template
    // No template is passed: the pool's own member serves as the model. A new copy is needed
    // because the first is still active, and its number comes from its place in the pool.
    Part* second = ComponentExtension::Obtain(pool, papa->transform());
    EXPECT_EQ(second->gameObject()->name(), "Bullet_2");
    ComponentExtension::Free(pool);
    // Free has switched the members off, which marks them as available. The caller must activate
    // what it gets, or the next Obtain may hand out the same object again.
    EXPECT_EQ(ComponentExtension::Obtain(pool, papa->transform()), first);  // reused, not activated
    EXPECT_FALSE(first->gameObject()->activeSelf());

    // The capped form: the last inactive member, else a copy below the cap, else the last member again.
    std::vector<Ref<Part>> capped;
    ComponentExtension::Prepare(capped, tmplObj->GetComponent<Part>(), papa->transform(), 3, "P");
    // Prepared members start inactive; switching all three on leaves none to reuse, which forces
    // the cap to decide.
    for (auto& m : capped) m->gameObject()->SetActive(true);
    Part* last = capped.back().Get();
    // Three members at a cap of 3: the last one is handed out again although it is in use. With
    // the cap at 5 below, a fourth is made instead.
    EXPECT_EQ(ComponentExtension::Obtain(capped, papa->transform(), 3, "X"), last);
    EXPECT_EQ(capped.size(), 3u);
    Part* grown = ComponentExtension::Obtain(capped, papa->transform(), 5, "X");
    EXPECT_EQ(capped.size(), 4u);
    EXPECT_EQ(grown->gameObject()->name(), "X");
    capped[0]->gameObject()->SetActive(false);
    // Kept before the call because Obtain moves the reused member to the end of the list, so
    // capped[0] is a different object afterwards.
    Part* reused = capped[0].Get();
    EXPECT_EQ(ComponentExtension::Obtain(capped, papa->transform(), 5, "X"), reused);
    EXPECT_EQ(capped.back().Get(), reused);

    std::vector<Ref<Part>> prepared;
    ComponentExtension::Prepare(prepared, tmplObj, papa->transform(), 2);
    EXPECT_EQ(prepared.size(), 2u);
    EXPECT_FALSE(prepared[0]->gameObject()->activeSelf());
    std::vector<Ref<Other>> wrongType;
    engine::LogCapture log;
    // The template has a Part but no Other, so there is nothing to return; the error names the
    // type that was sought.
    EXPECT_EQ(ComponentExtension::Obtain(wrongType, tmplObj, papa->transform()), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Other"));
}

TEST_F(HelpersTest, TransformShortcuts) {
    GameObject* go = GameObject::Create("t");
    auto* t = go->transform();
    TransformExtension::SetPosX(t, 3);
    TransformExtension::AddPosY(t, 2);
    TransformExtension::AddPosY(t, 2);
    EXPECT_EQ(t->position(), Vector3(3, 4, 0));
    TransformExtension::SetScaleX(t, 2);
    // Without a sign argument the scale is negated, 2 to -2. With one, the sign is set and the
    // size kept, so the next call gives 2 whatever the sign was before.
    TransformExtension::FlipX(t);
    EXPECT_EQ(t->localScale().x, -2.0f);
    TransformExtension::FlipX(t, 1);
    EXPECT_EQ(t->localScale().x, 2.0f);
    TransformExtension::FlipY(t, -1);
    EXPECT_EQ(t->localScale().y, -1.0f);
    TransformExtension::Reset(t);
    EXPECT_EQ(t->localScale(), Vector3::One());
    EXPECT_EQ(t->localPosition(), Vector3::Zero());
    EXPECT_EQ(TransformExtension::SetY(Vector3(1, 2, 3), 9), Vector3(1, 9, 3));
    EXPECT_EQ(TransformExtension::AddX(Vector2(1, 2), 1), Vector3(2, 2, 0));

    GameObject* c1 = GameObject::Create("b", t);
    GameObject* c2 = GameObject::Create("a", t);
    GameObject::Create("g", c1->transform());
    // Level by level and starting with the object itself: t, its children b and a, then the
    // grandchild g. ComponentExtension::GetAllChildren differs on both points, being depth first
    // and without the root.
    auto all = TransformExtension::GetAllChildren(t);
    std::vector<std::string> names;
    for (auto* x : all) names.push_back(x->name());
    EXPECT_EQ(names, (std::vector<std::string>{"t", "b", "a", "g"}));
    TransformExtension::Sort<std::string>(t, [](engine::Transform* x) { return x->name(); });
    EXPECT_EQ(t->GetChild(0)->gameObject(), c2);
    TransformExtension::LookAtDirection(t, Vector3(1, 0, 0));
    EXPECT_NEAR(t->forward().x, 1.0f, 1e-5);
}

TEST_F(HelpersTest, CameraHelpers) {
    // Fixes the aspect ratio at 1080 / 1920 = 0.5625. An orthographic size of 5 is half the
    // height, so the view is 10 high and 10 * 0.5625 = 5.625 wide.
    engine::Screen::SetSize(1080, 1920);
    GameObject* go = GameObject::Create("cam");
    auto* cam = go->AddComponent<engine::Camera>();
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(5.0f);
    engine::Bounds b = CameraHelper::OrthographicBounds(cam);
    EXPECT_NEAR(b.size().x, 5.625f, 1e-4);
    EXPECT_NEAR(b.size().y, 10.0f, 1e-4);
    // Half the width is 2.8125, so x = 2.8 is just inside and 2.9 just outside. y = -5 lies
    // exactly on the lower edge and counts as inside.
    EXPECT_TRUE(CameraHelper::InsideOrthographicCamera(cam, Vector3(2.8f, -5.0f, 3.0f)));
    EXPECT_FALSE(CameraHelper::InsideOrthographicCamera(cam, Vector3(2.9f, 0.0f, 0.0f)));
    Vector3 corner = CameraHelper::ScreenPointToWorldPoint(cam, Vector3(1080, 1920, 0));
    EXPECT_NEAR(corner.x, 2.8125f, 1e-4);
    EXPECT_NEAR(corner.y, 5.0f, 1e-4);
    // The camera looks along +z. From z = -10 the origin lies in front of it and z = -20 behind
    // it.
    go->transform()->SetPosition(Vector3(0, 0, -10));
    EXPECT_TRUE(CameraHelper::InsideCamera(Vector3(0, 0, 0), cam, 0.0f, 0.0f));
    EXPECT_FALSE(CameraHelper::InsideCamera(Vector3(0, 0, -20), cam, 0.0f, 0.0f));
}

TEST_F(HelpersTest, RectangleHelpers) {
    GameObject* parent = GameObject::Create("content");
    auto* content = parent->AddComponent<engine::RectTransform>();
    content->SetSizeDelta(Vector2(400, 200));
    GameObject* go = GameObject::Create("item", parent->transform());
    auto* rt = go->AddComponent<engine::RectTransform>();
    // With anchors and pivot in the middle, the anchored position is the rectangle's centre, which
    // the corner values below rely on.
    rt->SetAnchorMin(Vector2(0.5f, 0.5f));
    rt->SetAnchorMax(Vector2(0.5f, 0.5f));
    rt->SetPivot(Vector2(0.5f, 0.5f));
    rt->SetSizeDelta(Vector2(100, 50));
    TransformExtension::SetX(rt, 10);
    TransformExtension::SetY(rt, 20);
    EXPECT_EQ(rt->anchoredPosition(), Vector2(10, 20));
    // Half of 100 by 50 is added to the centre: (10 + 50, 20 + 25). The bottom left subtracts it:
    // (10 - 50, 20 - 25).
    EXPECT_EQ(TransformExtension::TopRight(rt), Vector2(60, 45));
    EXPECT_EQ(TransformExtension::BotLeft(rt), Vector2(-40, -5));
    EXPECT_EQ(TransformExtension::Center(rt), Vector2(10, 20));
    EXPECT_EQ(TransformExtension::bounds(rt).size(), Vector3(100, 50, 0));
    engine::Bounds all = TransformExtension::GetBounds({Ref<engine::RectTransform>(rt)});
    EXPECT_EQ(all.min(), Vector3(-40, -5, 0));
    EXPECT_EQ(all.max(), Vector3(60, 45, 0));
    // The item's offset comes back negated: moving the content by (-10, -20) would cancel the
    // item's (10, 20).
    EXPECT_EQ(TransformExtension::CovertAnchoredPosFromChildToParent(rt, content), Vector2(-10, -20));

    struct Case {
        Vector2 min, max;
        AnchorType type;
    };
    // Equal minimum and maximum anchors mark a point, with x = 0 at the left and y = 1 at the top;
    // (0, 0) to (1, 1) spans the whole parent.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, AnchorType::Center}, {{0, 1}, {0, 1}, AnchorType::TopLeft},
        {{0, 0}, {1, 1}, AnchorType::Stretch},            {{1, 0}, {1, 0}, AnchorType::BotRight},
        {{0.5f, 1}, {0.5f, 1}, AnchorType::Top},          {{1, 0.5f}, {1, 0.5f}, AnchorType::Right},
    };
    for (const Case& c : cases) {
        rt->SetAnchorMin(c.min);
        rt->SetAnchorMax(c.max);
        EXPECT_EQ(TransformExtension::GetAnchorType(rt), c.type) << c.min.x << "," << c.min.y;
    }
}
