/*
 * Checks that each kind of stored value survives the trip between memory, a saver and text. The
 * saver is registered under the id "v" first, because Load names it by that id and joins the base
 * key and the value's own id into the entry key. SetValue changes only memory; Stage then passes a
 * change to the saver and tells whether there was one, and a group's Save writes the entries to
 * PlayerPrefs as JSON. Load and Reload go the other way and fall back when an entry is missing or
 * can not be parsed.
 */
#include "Data_TestUtil.h"
#include "engine/base/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "utilities/Data/BigNumberData.h"
#include "utilities/Data/DataGroup.h"
#include "utilities/Data/ValueData.h"

using namespace Utilities::Pattern::Data;
using Utilities::Common::BigNumberAlpha;

namespace {
// Call this before any Load that names "v". The result may be dropped when a test needs no direct
// access to the entries.
std::shared_ptr<DataSaver> Saver() {
    return DataSaverContainer::CreateSaver("v", nullptr, false);
}
}  // namespace

TEST_F(DataTest, IntegerDefaultsParseFailuresAndChangeMarks) {
    auto saver = Saver();
    // Base key "1" and id 2 give the entry key "1.2". With no entry the default 5 is used, and
    // loading a default is not a change, so there is nothing to stage or clean.
    IntegerData fresh(2, 5);
    fresh.Load("1", "v");
    EXPECT_EQ(fresh.Value(), 5);
    EXPECT_FALSE(fresh.Cleanable());
    EXPECT_FALSE(fresh.Stage());

    // The entry must exist before Load, which is when the text is parsed. "abc" is no integer, so
    // the value falls back to 5 and the error names both key and text.
    saver->Set("1.2", "abc");
    IntegerData bad(2, 5);
    engine::LogCapture log;
    bad.Load("1", "v");
    EXPECT_EQ(bad.Value(), 5);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "can not parse key 1.2 with value abc to int"));

    bad.SetValue(7);
    EXPECT_TRUE(bad.Stage());
    EXPECT_EQ(saver->Get(bad.Index()), "7");
    // Setting the value it already holds leaves no change mark, so Stage has nothing to pass on.
    bad.SetValue(7);
    EXPECT_FALSE(bad.Stage());
    // Going from 7 back to the default 5 is a change and is staged. The entry then holds just the
    // default, which makes it cleanable.
    bad.Reset();
    EXPECT_EQ(bad.Value(), 5);
    EXPECT_TRUE(bad.Stage());
    EXPECT_TRUE(bad.Cleanable());
}

TEST_F(DataTest, SimpleKindsWriteAndReadTheirTexts) {
    auto saver = Saver();
    // Group id 0 under an empty base key gives the children the keys "0.0" to "0.3", in the order
    // they are added.
    auto group = std::make_shared<DataGroup>(0);
    auto b = group->AddData(std::make_shared<BoolData>(0, false));
    auto i = group->AddData(std::make_shared<IntegerData>(1, 0));
    auto f = group->AddData(std::make_shared<FloatData>(2, 0.0f));
    auto l = group->AddData(std::make_shared<LongData>(3, 0));
    group->Load("", "v");
    b->SetValue(true);
    i->SetValue(-42);
    f->SetValue(1.5f);
    // Below the 32-bit range, so a narrowing anywhere on the way to text and back would show.
    l->SetValue(-9000000000LL);
    group->Save(false);
    EXPECT_EQ(engine::PlayerPrefs::GetString("v"),
              R"([{"k":"0.0","v":"True"},{"k":"0.1","v":"-42"},{"k":"0.2","v":"1.5"},{"k":"0.3","v":"-9000000000"}])");

    // An integer argument addresses an entry by its position, not by its key. Spaces around the
    // text, a lower-case bool and a leading plus sign are all accepted.
    saver->Set(0, " false ");
    saver->Set(1, " +17 ");
    group->Reload(false);
    EXPECT_FALSE(b->Value());
    EXPECT_EQ(i->Value(), 17);
    EXPECT_FLOAT_EQ(f->Value(), 1.5f);
    EXPECT_EQ(l->Value(), -9000000000LL);

    struct Bad {
        int slot;
        const char* text;
        const char* word;
    };
    engine::LogCapture log;
    // An integer takes no fraction and a long takes no exponent, so "1.5" and "9e9" fail although
    // both are numbers.
    for (const Bad& c : {Bad{0, "yes", " to bool"}, Bad{1, "1.5", " to int"}, Bad{2, "x", " to float"}, Bad{3, "9e9", " to long"}})
        saver->Set(c.slot, c.text);
    group->Reload(false);
    for (const char* word : {" to bool", " to int", " to float", " to long"}) EXPECT_TRUE(log.Contains(engine::LogType::Error, word)) << word;
    // A failed reload gives the default 0, not the 17 held before.
    EXPECT_EQ(i->Value(), 0);
}

TEST_F(DataTest, IntegerIsHeldObscured) {
    Saver();
    IntegerData i(0, 0);
    i.Load("", "v");
    // Value must return the new number at once, without a Stage in between.
    i.SetValue(123456);
    EXPECT_EQ(i.Value(), 123456);
}

// With no entry, Load gives the default but Reload gives no value. An entry with empty text counts
// as present, so it yields "" and not "x".
TEST_F(DataTest, StringDefaultsDifferBetweenLoadAndReload) {
    auto saver = Saver();
    StringData s(0, std::string("x"));
    s.Load("", "v");
    EXPECT_EQ(s.Value(), "x");
    s.Reload(false);
    EXPECT_FALSE(s.Value().has_value());

    saver->Set("1", "");
    StringData empty(1, std::string("x"));
    empty.Load("", "v");
    EXPECT_EQ(empty.Value(), "");
    empty.SetValue(std::string("hello"));
    EXPECT_TRUE(empty.Stage());
    EXPECT_EQ(saver->Get(empty.Index()), "hello");
    empty.SetValue(std::string("hello"));
    EXPECT_FALSE(empty.Stage());
}

TEST_F(DataTest, DateTimeStoresTextAndMovesByCalendarUnits) {
    auto saver = Saver();
    DateTimeData none(0);
    none.Load("", "v");
    EXPECT_TRUE(none.IsNullOrEmpty());
    // Moving an empty date does nothing and leaves no change mark.
    none.AddDays(2);
    EXPECT_FALSE(none.Stage());
    none.SetValue(engine::DateTime(2020, 2, 28, 13, 5, 9));
    // The date ends as empty as it began, yet Stage still reports a change and writes empty text.
    none.SetValue(std::nullopt);
    EXPECT_TRUE(none.Stage());
    EXPECT_EQ(saver->Get(none.Index()), "");

    DateTimeData d(1, engine::DateTime(2000, 1, 1));
    d.Load("", "v");
    d.SetValue(engine::DateTime(2020, 2, 28, 13, 5, 9));
    // Clears the mark left by SetValue, so the IsChanged check below can only come from AddDays.
    d.Stage();
    // 2020 is a leap year: 28 February plus two days passes the 29th and lands on 1 March.
    d.AddDays(2);
    EXPECT_EQ(d.Value(), engine::DateTime(2020, 3, 1, 13, 5, 9));
    EXPECT_TRUE(d.IsChanged());
    EXPECT_TRUE(d.Stage());
    EXPECT_EQ(saver->Get(d.Index()), "03/01/2020 13:05:09");
    d.AddMonths(-1);
    d.AddYears(1);
    d.AddHours(1);
    d.AddMinutes(1);
    d.AddSeconds(1);
    EXPECT_EQ(d.Value(), engine::DateTime(2021, 2, 1, 14, 6, 10));

    // The moves after the last Stage never reached the saver, so a second reader still sees 1
    // March 2020.
    DateTimeData again(1, std::nullopt);
    again.Load("", "v");
    EXPECT_EQ(again.Value(), engine::DateTime(2020, 3, 1, 13, 5, 9));

    // The month comes first, so this is 4 March, and 1 PM becomes hour 13.
    saver->Set("2", "3/4/2019 1:02:03 PM");
    DateTimeData culture(2);
    culture.Load("", "v");
    EXPECT_EQ(culture.Value(), engine::DateTime(2019, 3, 4, 13, 2, 3));

    saver->Set("3", "garbage");
    engine::LogCapture log;
    DateTimeData bad(3, engine::DateTime(2001, 1, 1));
    bad.Load("", "v");
    EXPECT_EQ(bad.Value(), engine::DateTime(2001, 1, 1));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "can not parse key 3"));

    DateTimeData edge(4, engine::DateTime::MaxValue);
    edge.Load("", "v");
    edge.AddDays(1);  // past the calendar: logged, value kept
    EXPECT_EQ(edge.Value(), engine::DateTime::MaxValue);
}

TEST_F(DataTest, BigNumberIsStoredAsMantissaAndPower) {
    auto saver = Saver();
    // The power is not kept as passed in: 15 reads back as pow 4, and 16 is stored as 5 further
    // down.
    const BigNumberAlpha def(2.0f, 15);
    BigNumberData n(4, def);
    n.Load("9", "v");
    EXPECT_FLOAT_EQ(n.Value().readableValue, def.readableValue);
    EXPECT_EQ(n.Value().pow, 4);
    EXPECT_FALSE(n.Stage());

    n.SetValue(BigNumberAlpha(3.0f, 15));
    EXPECT_TRUE(n.Stage());
    ASSERT_EQ(saver->dataList.size(), 1u);  // only the mantissa differs
    EXPECT_EQ(saver->dataList[0].k, "9.4.0");
    n.SetValue(BigNumberAlpha(3.0f, 16));
    EXPECT_TRUE(n.Stage());
    // Power 4 equalled the default and had no entry. Moving to 5 adds one under sub-key 1, beside
    // the mantissa under sub-key 0.
    ASSERT_EQ(saver->dataList.size(), 2u);
    EXPECT_EQ(saver->dataList[1].k, "9.4.1");
    EXPECT_EQ(saver->dataList[1].v, "5");

    // Has no default, so an equal result must come from the two entries.
    BigNumberData reread(4, std::nullopt);
    reread.Load("9", "v");
    EXPECT_EQ(reread.Value().CompareTo(BigNumberAlpha(3.0f, 16)), 0);
}

// Cleanable needs both an entry and a value equal to the default. The bool is at its default too,
// but has no entry to remove.
TEST_F(DataTest, FloatAtDefaultWithAnEntryIsCleanable) {
    auto saver = Saver();
    saver->Set("0", "2.5");
    FloatData f(0, 2.5f);
    f.Load("", "v");
    EXPECT_TRUE(f.Cleanable());
    BoolData b(1, false);
    b.Load("", "v");
    EXPECT_FALSE(b.Cleanable());
}
