/*
 * Checks how an attribute's value follows from its level, first for single rows (BaseAttribute and
 * AttributeParse), then for lists searched by id, and last for rows read from JSON. The value
 * starts at the unlock level, or at level 1 without one, and gains the increase for each level
 * above it. Below the start it is 0. The expected numbers in the later tests build on this rule.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "utilities/Data/Attributes.h"

using namespace Utilities::Pattern::Data;

// The constructor takes id, value, unlock, increase and max.
TEST(Data_Attributes, ValueAtALevelWithUnlockAndCap) {
    struct Case {
        BaseAttribute att;
        int level;
        float expected;
    };
    // Level 5 gives 10 + 4 * 2 = 18. A max of 5 limits the growth and not the total: the gain of 8
    // becomes 5, hence 15. With unlock 3 the growth counts from there, so level 4 gives 10 + 1 * 2
    // = 12.
    for (const Case& c : {Case{BaseAttribute(1, 10, 0, 2), 1, 10}, Case{BaseAttribute(1, 10, 0, 2), 5, 18},
                          Case{BaseAttribute(1, 10, 0, 2, 5), 5, 15}, Case{BaseAttribute(1, 10, 3, 2), 2, 0},
                          Case{BaseAttribute(1, 10, 3, 2), 3, 10}, Case{BaseAttribute(1, 10, 3, 2), 4, 12},
                          Case{BaseAttribute(1, 10, 0, 2), 0, 0}, Case{BaseAttribute(1, -3, 0, 0), 0, 0}})
        EXPECT_FLOAT_EQ(c.att.GetValue(c.level), c.expected) << "level " << c.level;
    EXPECT_EQ(BaseAttribute().id(), -1);
}

TEST(Data_Attributes, RowsTakeReplacementsOnlyWhereTheScalarIsZero) {
    AttributeParse row;
    row.values = {5, 7};
    row.increases = {1, 2};
    // The arguments after the level are indexes into the row's lists, values first and increases
    // second; -1 picks none. Here 7 + 2 * 2 = 11.
    EXPECT_FLOAT_EQ(row.GetValue(3, 1, 1, -1, -1), 11.0f);
    EXPECT_FLOAT_EQ(row.GetValue(3, -1, -1, -1, -1), 0.0f);
    AttributeParse fixed;
    fixed.value = 1;
    fixed.increase = 3;
    fixed.increases = {9};
    // The increase of 3 is not zero, so the 9 in the list is ignored: both sides are 1 + 3 = 4,
    // not 10.
    EXPECT_FLOAT_EQ(fixed.GetValue(2, -1, 0, -1, -1), fixed.GetValue(2));
    EXPECT_FLOAT_EQ(row.GetValue(0, 1, 1, -1, -1), 0.0f);
    engine::LogCapture log;
    // An index past the end of the list logs an error and leaves the value at 0.
    EXPECT_FLOAT_EQ(row.GetValue(3, 5, -1, -1, -1), 0.0f);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "index 5"));
}

TEST(Data_Attributes, IntValuesRoundHalfToEven) {
    // Ties go to the even neighbour, so 2.5 and 3.5 move in different directions. A value too
    // large for an int ends at INT_MAX.
    for (auto [v, expected] : {std::pair{2.5f, 2}, std::pair{3.5f, 4}, std::pair{-2.5f, -2}, std::pair{1e20f, INT_MAX}})
        EXPECT_EQ(BaseAttribute(0, v).GetIntValue(1), expected) << v;
    EXPECT_TRUE(BaseAttribute(0, 1.0f).GetBoolValue(1));
    // Not rounded first, which would have made this true.
    EXPECT_FALSE(BaseAttribute(0, 0.99f).GetBoolValue(1));
}

TEST(Data_Attributes, Descriptions) {
    EXPECT_EQ(BaseAttribute(0, 10, 0, 2).GetDescription(1, 2), "10 (+2)");
    EXPECT_EQ(BaseAttribute(0, 10, 0, 0).GetDescription(1, 2), "10");
    EXPECT_EQ(BaseAttribute(0, 10, 0, 2).GetDescription(2, 1), "12");
    // The float nearest to 1.005 lies just below it, so two decimals give 1.00, shown without its
    // zeros.
    EXPECT_EQ(BaseAttribute(0, 1.005f, 0, 0.3333f).GetDescription(1, 2), "1 (+0.33)");
    AttributeParse row;
    row.value = 10;
    row.increase = 2;
    EXPECT_EQ(row.GetDescription(1, 2), "10 (<color=#299110>+2</color>)");
    row.increase = -2;
    // The value is that of the first level, 10 - 2 = 8. The part in brackets is the second level's
    // value minus it, 10 - 8 = 2.
    EXPECT_EQ(row.GetDescription(2, 1), "8 (<color=#299110>+2</color>)");
    EXPECT_EQ(row.GetDescription(1, 2), "10 (<color=#299110>+-2</color>)");
    EXPECT_EQ(row.GetDescription(1, 1), "10");
}

TEST(Data_Attributes, CollectionsAndContainersLookUpById) {
    AttributesCollection<AttributeParse> coll;
    EXPECT_EQ(coll.GetAttValue(4, 7.0f), 7.0f);
    AttributeParse a;
    a.id = 4;
    a.value = 2.5f;
    a.increase = 1;
    AttributeParse b = a;
    b.value = 1;
    // Two rows share id 4. Lookups take the first, while AssembleAtts adds them up: 2.5 + 1 = 3.5
    // at level 1.
    coll.Attributes = {a, b};
    EXPECT_FLOAT_EQ(coll.GetAttValue(4, 0.0f), 2.5f);
    EXPECT_FLOAT_EQ(coll.GetAttValue(4, 3, 0.0f), 4.5f);
    EXPECT_EQ(coll.GetAttIntValue(4, 0), 2);
    // No row has id 9, so the last argument is returned; the 3 is the level.
    EXPECT_EQ(coll.GetAttIntValue(9, 3, -1), -1);
    EXPECT_TRUE(coll.GetAttBoolValue(4, false));
    EXPECT_TRUE(coll.GetAttBoolValue(9, 1, true));
    EXPECT_EQ(coll.AssembleAtts(1), (std::map<int, float>{{4, 3.5f}}));
    EXPECT_EQ(coll.LogValues(), "Id:4, Value:2.5/Id:4, Value:1");
    EXPECT_EQ(AttributeParseExtenstion::LogValues(coll.Attributes),
              "Id:4, Value:2.5, Increase:1, Max:0\nId:4, Value:1, Increase:1, Max:0");
    EXPECT_EQ(AttributeParseExtenstion::LogValues({}), "");
    EXPECT_FLOAT_EQ(AttributeParseExtenstion::GetValueOf(coll.Attributes, 4, 2), 3.5f);
    EXPECT_FLOAT_EQ(AttributeParseExtenstion::GetValueOf(coll.Attributes, 5, 2), 0.0f);
    EXPECT_EQ(AttributeParseExtenstion::Find(coll.Attributes, 5), nullptr);

    AttributesContainer<BaseAttribute> box;
    EXPECT_EQ(box.Count(), 0);
    box.Add(BaseAttribute(1, 3));
    box.Add(std::vector<BaseAttribute>{BaseAttribute(2, 0.5f), BaseAttribute(1, 2)});
    EXPECT_EQ(box.Count(), 3);
    EXPECT_EQ(box.GetAttByIndex(-1), nullptr);
    EXPECT_EQ(box.GetAttByIndex(3), nullptr);
    EXPECT_FLOAT_EQ(box.GetAttById(2)->value(), 0.5f);
    EXPECT_FLOAT_EQ(box.GetAttValue(1, 1, 0), 3.0f);
    // The row exists, so its 0.5 decides and the default of true is not used.
    EXPECT_FALSE(box.GetAttBoolValue(2, true));
    EXPECT_EQ(box.GetAttIntValue(7, 9), 9);
    EXPECT_EQ(box.AssembleAtts(1), (std::map<int, float>{{1, 5.0f}, {2, 0.5f}}));
    EXPECT_EQ(box.LogValues(), "Id:1, Value:3/Id:2, Value:0.5/Id:1, Value:2");
}

namespace attributes_test {
// A game's own row, with a field of its own after the shared ones.
struct WeaponRow : AttributeParse {
    std::string icon;
};
// Names the base type too, so that the inherited fields are read along with icon; the 1.5 checked
// further down depends on it.
ENGINE_JSON_FIELDS_DERIVED(WeaponRow, AttributeParse, icon)
}  // namespace attributes_test

TEST(Data_Attributes, CollectionsReadFromAndWriteToDesignData) {
    const std::string design =
        R"({"Attributes":[{"id":1,"value":10,"unlock":0,"increase":2,"max":5},)"
        R"({"id":2,"value":0,"values":[4,6],"increase":1,"unlocks":[2]}]})";
    auto rows = engine::FromJson<AttributesCollection<AttributeParse>>(design);
    ASSERT_EQ(rows.Attributes.size(), 2u);
    EXPECT_FLOAT_EQ(rows.GetAttValue(1, 5, -1.0f), 15.0f);
    // Picks 6 from values and 2 from unlocks: 6 + 1 * (3 - 2) = 7.
    EXPECT_FLOAT_EQ(rows.Attributes[1].GetValue(3, 1, -1, 0, -1), 7.0f);
    EXPECT_EQ(rows.AssembleAtts(1), (std::map<int, float>{{1, 10.0f}, {2, 0.0f}}));

    const auto again = engine::FromJson<AttributesCollection<AttributeParse>>(engine::ToJson(rows));
    // Comparing the texts covers all written fields at once. A field lost in writing would be
    // missing from both, so the list is checked separately below.
    EXPECT_EQ(engine::ToJson(again), engine::ToJson(rows));
    EXPECT_EQ(again.Attributes[1].values, (std::vector<float>{4, 6}));

    const auto weapons = engine::FromJson<AttributesCollection<attributes_test::WeaponRow>>(
        R"({"Attributes":[{"id":3,"value":1.5,"icon":"axe"}]})");
    ASSERT_EQ(weapons.Attributes.size(), 1u);
    EXPECT_EQ(weapons.Attributes[0].icon, "axe");
    EXPECT_FLOAT_EQ(weapons.GetAttValue(3, 0.0f), 1.5f);
}

TEST(Data_Attributes, RowsReadFromDesignData) {
    const auto row = engine::FromJson<AttributeParse>(R"({"id":3,"value":0,"values":[4],"increase":1,"valueString":"x"})");
    EXPECT_EQ(row.id, 3);
    EXPECT_FLOAT_EQ(row.GetValue(2, 0), 5.0f);
    // The conversion takes the plain numbers and not the lists: 0 + 1 = 1, where the row itself
    // gave 4 + 1 = 5.
    EXPECT_FLOAT_EQ(BaseAttribute(row).GetValue(2), 1.0f);
}
