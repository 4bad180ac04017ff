/*
 * Checks the general helpers: number and time texts, object pools, null-safe activation, random
 * picks, vectors, JSON lists and layers. The pool cases build on each other, since every obtain
 * may append to the list and every free or destroy changes which member comes next. The random
 * cases cover both the engine's generator and one passed in by the caller.
 */
#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "UtilitiesTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScriptBehaviour.h"
#include "engine/math/Random.h"
#include "utilities/core/ApplicationUtil.h"
#include "utilities/core/Extends.h"
#include "utilities/core/Vector3Extensions.h"

using core::Extends;
using core::Vector3Extensions;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {
class ExtendsTest : public UtilitiesTest {};
// Adds nothing to its base; the pool and activation helpers only need some component type to work
// on.
class Item : public engine::ScriptBehaviour {};

// The defaults matter: a field missing from the JSON keeps them.
struct Point {
    int x = 0;
    std::string label;
};
// Ties the members to JSON keys of the same name, which is what lets toJson fill a Point.
ENGINE_JSON_FIELDS(Point, x, label)
}  // namespace

TEST_F(ExtendsTest, ToKMBBands) {
    struct Case {
        int64_t num;
        const char* text;
    };
    // Values sit on both sides of each band edge. Below 10,000, and for the negative number,
    // digits are only grouped. The unit is chosen before rounding, so 999999 is 999.999k and shows
    // as "1000k", not "1M". The T band starts at 100,000,000,000, which is why that number shows
    // as "0.1T". Decimals shrink as numbers grow within a unit: 12345 gives "12.35k" and 123456789
    // gives "123.5M".
    const Case cases[] = {
        {9999, "9,999"},          {-1234567, "-1,234,567"},  {0, "0"},
        {10000, "10k"},           {12345, "12.35k"},         {99999, "100k"},
        {100000, "100k"},         {999999, "1000k"},         {1500000, "1.5M"},
        {99999999, "100M"},       {100000000, "100M"},       {123456789, "123.5M"},
        {1000000000, "1G"},       {12345678901, "12.3G"},    {99999999999, "100G"},
        {100000000000, "0.1T"},   {123456789012, "0.12T"},   {999999999999, "1T"},
        {1000000000000, "1T"},    {1234567890123, "1.2T"},   {12345678901234, "12.3T"},
    };
    for (const Case& c : cases) EXPECT_EQ(Extends::toKMB(c.num), c.text) << c.num;
    EXPECT_EQ(Extends::toKMB(10000), "10k");  // the int form widens
}

// Hours appear from 3600 seconds and days from 86400; smaller times show minutes and seconds only.
// 86400 + 3600 + 61 is one of each unit.
TEST_F(ExtendsTest, FormatTime) {
    EXPECT_EQ(Extends::formatTime(59), "00:59");
    EXPECT_EQ(Extends::formatTime(3599), "59:59");
    EXPECT_EQ(Extends::formatTime(3600), "01:00:00");
    EXPECT_EQ(Extends::formatTime(86400 + 3600 + 61), "01:01:01:01");
    EXPECT_EQ(Extends::formatTime(0.4), "00:00");
}

TEST_F(ExtendsTest, ObtainFromPool) {
    GameObject* holder = GameObject::Create("holder");
    GameObject* papa = GameObject::Create("papa");

    // A root template that is inactive is never handed out: a copy is made.
    GameObject* rootTmpl = GameObject::Create("tmpl");
    rootTmpl->SetActive(false);
    // Element 0 serves as the template that copies are made from, so a pool must start with at
    // least one member.
    std::vector<Ref<Item>> pool{Ref<Item>(rootTmpl->AddComponent<Item>())};
    Item* got = Extends::obtain(pool, papa->transform(), false);
    ASSERT_NE(got, nullptr);
    EXPECT_NE(got, pool[0].Get());
    // The copy is appended to the caller's list, where a later obtain can find it.
    EXPECT_EQ(pool.size(), 2u);
    EXPECT_TRUE(got->gameObject()->activeSelf());
    EXPECT_EQ(got->transform()->parent(), papa->transform());

    // An inactive template with a parent is handed out itself unless ignoreFirst.
    GameObject* childTmpl = GameObject::Create("child", holder->transform());
    childTmpl->SetActive(false);
    std::vector<Ref<Item>> pool2{Ref<Item>(childTmpl->AddComponent<Item>())};
    // ignoreFirst keeps the template out of the choice, so a copy is made even though the template
    // is free.
    Item* again = Extends::obtain(pool2, nullptr, true);
    EXPECT_NE(again, pool2[0].Get());
    EXPECT_EQ(again->transform()->parent(), holder->transform());  // missing parent: the template's
    // Frees the template again. The copy from the previous call is still in use, so the template
    // is the one member left to hand out.
    pool2[0]->gameObject()->SetActive(false);
    EXPECT_EQ(Extends::obtain(pool2, papa->transform(), false), pool2[0].Get());

    // Freed members are reused; destroyed ones are skipped.
    Extends::freeAll(pool);
    EXPECT_FALSE(Extends::isActive(pool[1]));
    // Destroying the object leaves its Ref in the list. The next obtain passes over that slot and
    // appends a new copy, so the size goes from 2 to 3.
    engine::Object::DestroyImmediate(pool[1]->gameObject());
    Item* fresh = Extends::obtain(pool, papa->transform(), true);
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->IsDestroyed());
    EXPECT_EQ(pool.size(), 3u);

    engine::LogCapture log;
    // With no element 0 there is nothing to copy, so the call logs an error and returns null.
    std::vector<Ref<Item>> empty;
    EXPECT_EQ(Extends::obtain(empty, nullptr, false), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "template"));
}

TEST_F(ExtendsTest, NullSafeActivation) {
    Item* item = GameObject::Create("x")->AddComponent<Item>();
    Extends::setActive(item, false);
    EXPECT_FALSE(Extends::isActive(item));
    // The cast gives the template its type, which a bare nullptr could not.
    Extends::setActive(static_cast<Item*>(nullptr), true);
    EXPECT_FALSE(Extends::isActive(static_cast<Item*>(nullptr)));
    Ref<Item> ref(item);
    // From here the raw pointer must not be used; the Ref notices the destruction and both helpers
    // treat it as null.
    engine::Object::DestroyImmediate(item->gameObject());
    Extends::setActive(ref, true);
    EXPECT_FALSE(Extends::isActive(ref));
}

TEST_F(ExtendsTest, RandomPicksAndShuffle) {
    // With no weight at all the pick falls back to index 0.
    EXPECT_EQ(Extends::randomChance({0.0f, 0.0f}), 0);
    // A weight of zero is never drawn, so index 1 must come out all 100 times.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Extends::randomChance({0.0f, 2.0f}), 1);
    std::vector<int> values{4, 5, 6};
    for (int i = 0; i < 50; ++i) {
        int v = Extends::random(values);
        EXPECT_TRUE(v >= 4 && v <= 6);
        int idx = Extends::randomIdx(values);
        EXPECT_TRUE(idx >= 0 && idx < 3);
    }
    // A fixed seed keeps the run repeatable, and passing the generator selects the overloads that
    // take one.
    std::mt19937 rng(1);
    EXPECT_EQ(Extends::random(std::vector<int>{9}, rng), 9);
    // An empty list has no element: both picks fail as an out-of-range index does.
    EXPECT_THROW(Extends::random(std::vector<int>{}, rng), std::out_of_range);
    EXPECT_THROW(Extends::random(std::vector<int>{}), std::out_of_range);

    // Shuffles of 0 or 1 element draw nothing.
    engine::Random::InitState(5);
    // Comparing the generator's state before and after would reveal even a single draw.
    auto before = engine::Random::GetState();
    std::vector<int> one{1};
    Vector3Extensions::shuffle(one);
    std::vector<int> none;
    Vector3Extensions::shuffle(none);
    EXPECT_EQ(engine::Random::GetState(), before);
    std::vector<int> many{1, 2, 3, 4, 5, 6};
    Vector3Extensions::shuffle(many);
    // Sorting takes the order out of the comparison: a shuffle must keep every element exactly
    // once, wherever it lands.
    std::vector<int> sorted = many;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    Vector3Extensions::shuffle(many, rng);
}

TEST_F(ExtendsTest, VectorHelpers) {
    Vector3 v(1, 2, 3);
    // An empty optional leaves that component as it was, so only y changes.
    EXPECT_EQ(Vector3Extensions::With(v, std::nullopt, 5.0f), Vector3(1, 5, 3));
    EXPECT_EQ(Vector3Extensions::Flat(v), Vector3(1, 0, 3));
    EXPECT_EQ(Vector3Extensions::DirectionTo(v, Vector3(2, 2, 3)), Vector3(1, 0, 0));
    // Two equal points have no direction; the result is the zero vector instead of a division by
    // zero length.
    EXPECT_EQ(Vector3Extensions::DirectionToNormalized(v, v), Vector3::Zero());
    EXPECT_EQ(Vector3Extensions::DirectionToNormalized(v, Vector3(1, 2, 13)), Vector3(0, 0, 1));
    EXPECT_EQ(core::ApplicationUtil::platformName(), "Android");
}

TEST_F(ExtendsTest, JsonListReader) {
    // The flag says the text is a bare array. With false, the list is read from the "arr" member
    // of an object.
    EXPECT_EQ(Extends::toJson<int>("[1,2,3]", true), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Extends::toJson<int>("{\"arr\":[4]}", false), (std::vector<int>{4}));
    auto points = Extends::toJson<Point>(R"([{"x":1,"label":"a"},{"x":2}])", true);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1].x, 2);
    EXPECT_EQ(points[0].label, "a");
    engine::LogCapture log;
    // Broken text gives an empty list and a logged error rather than an exception.
    EXPECT_TRUE(Extends::toJson<int>("[1,", true).empty());
    EXPECT_GT(log.Count(engine::LogType::Error), 0u);
}

TEST_F(ExtendsTest, LayerRecursive) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a->transform());
    // Two levels below the root, so it only gets the layer if the call goes past direct children.
    GameObject* c = GameObject::Create("c", b->transform());
    Extends::setLayerRecursive(a, 5);
    EXPECT_EQ(a->layer(), 5);
    EXPECT_EQ(c->layer(), 5);
}
