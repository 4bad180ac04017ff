/*
 * Checks how list and object values get from a default or a stored text into memory, and back into
 * the saver through Stage. Each test creates a named saver, loads a value from it, changes the
 * value and compares the saver's text after staging. A list relies on a change mark, while an
 * object is also compared with a snapshot, so edits made directly on it are found. The two also
 * differ on unreadable text: a list becomes absent, an object takes its default.
 */
#include "Data_TestUtil.h"
#include "engine/base/Log.h"
#include "utilities/Data/DataGroup.h"
#include "utilities/Data/ListData.h"
#include "utilities/Data/ObjectData.h"

using namespace Utilities::Pattern::Data;

namespace data_test {
struct Profile {
    std::string name;
    int level = 0;
    std::vector<int> badges;
    // Two profiles are equal only if name, level and badges all match.
    int CompareTo(const Profile& o) const {
        if (name != o.name) return name < o.name ? -1 : 1;
        if (level != o.level) return level < o.level ? -1 : 1;
        return badges == o.badges ? 0 : (badges < o.badges ? -1 : 1);
    }
};
ENGINE_JSON_FIELDS(Profile, name, level, badges)

struct Secret {
    int x = 0;
    int CompareTo(const Secret& o) const { return x - o.x; }
};
ENGINE_JSON_FIELDS(Secret, x)
}  // namespace data_test

template <>
struct Utilities::Pattern::Data::IsSerializable<data_test::Secret> : std::false_type {};

using data_test::Profile;

TEST_F(DataTest, ListStartsAsACopyOfTheDefaultsAndResetsToThem) {
    auto saver = DataSaverContainer::CreateSaver("l", nullptr, false);
    // The test keeps its own pointer to the defaults, so it can see whether Add reached into them.
    auto defaults = std::make_shared<std::vector<int>>(std::vector<int>{1, 2});
    ListData<int> list(0, defaults);
    list.Load("", "l");
    EXPECT_EQ(*list.GetValues(), (std::vector<int>{1, 2}));
    list.Add(3);
    EXPECT_TRUE(list.Stage());
    EXPECT_EQ(saver->Get(list.Index()), "[1,2,3]");
    EXPECT_EQ(*defaults, (std::vector<int>{1, 2}));
    list.Reset();
    EXPECT_EQ(*list.GetValues(), (std::vector<int>{1, 2}));
    list.Add(4);  // a reset list is a fresh copy too
    // The second reset shows whether the first one handed out the defaults themselves: the 4 would
    // then still be there.
    list.Reset();
    EXPECT_EQ(*list.GetValues(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(list.Stage());
    EXPECT_EQ(saver->Get(list.Index()), "[1,2]");

    ListData<int> reread(0, std::vector<int>{9});
    reread.Load("", "l");
    // The stored text wins over this list's own default of 9.
    EXPECT_EQ(*reread.GetValues(), (std::vector<int>{1, 2}));
    saver->Set(list.Index(), "");  // nothing stored: the defaults, copied
    reread.Reload(false);
    reread.Add(5);
    reread.Reset();
    EXPECT_EQ(*reread.GetValues(), (std::vector<int>{9}));
}

TEST_F(DataTest, ListOperationsMarkChanges) {
    auto saver = DataSaverContainer::CreateSaver("l", nullptr, false);
    ListData<int> list(0, std::vector<int>{3, 1, 2});
    list.Load("", "l");
    list.Remove(9);  // nothing removed, still marked
    EXPECT_TRUE(list.Stage());
    EXPECT_EQ(saver->Get(list.Index()), "[3,1,2]");
    list.Sort();
    list.Stage();
    EXPECT_EQ(saver->Get(list.Index()), "[1,2,3]");
    // From [1,2,3], reversing gives [3,2,1], removing the first leaves [2,1], setting index 0
    // gives [7,1], and 8 and 9 follow.
    list.Reverse();
    list.RemoveAt(0);
    list.Set(0, 7);
    list.AddRange({8, 9});
    list.Stage();
    EXPECT_EQ(saver->Get(list.Index()), "[7,1,8,9]");
    EXPECT_TRUE(list.Contain(8));
    EXPECT_FALSE(list.Contain(3));
    EXPECT_THROW(list.Get(4), std::out_of_range);
    EXPECT_THROW(list.RemoveAt(-1), std::out_of_range);
    EXPECT_FALSE(list.Cleanable());
    // The previous Stage cleared the mark, so there is nothing to write until MarkChange sets it
    // again, even with the same contents.
    EXPECT_FALSE(list.Stage());
    list.MarkChange();
    EXPECT_TRUE(list.Stage());
}

TEST_F(DataTest, UnreadableListIsAbsentUntilSomethingIsAdded) {
    auto saver = DataSaverContainer::CreateSaver("l", nullptr, false);
    saver->Set("0", "[1,");
    ListData<int> list(0, std::vector<int>{5});
    engine::LogCapture log;
    list.Load("", "l");
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Int32"));
    // The default 5 is not used in place of the broken text. Count and Contain cope with the
    // absent list, Sort throws, and Add starts a new one.
    EXPECT_FALSE(list.GetValues());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.Contain(5));
    EXPECT_THROW(list.Sort(), std::logic_error);
    list.Add(4);
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(DataTest, ObjectFindsInPlaceChangesAtStage) {
    auto saver = DataSaverContainer::CreateSaver("o", nullptr, false);
    ObjectData<Profile> obj(0, Profile{"ann", 1, {}});
    obj.Load("", "o");
    // The first stage after a load writes the value: it differs from the empty snapshot.
    EXPECT_TRUE(obj.Stage());
    EXPECT_EQ(saver->Get(obj.Index()), R"({"name":"ann","level":1,"badges":[]})");
    EXPECT_FALSE(obj.Stage());

    obj.SetValue(Profile{"ann", 1, {}});
    // Setting an equal value does not count as a change.
    EXPECT_FALSE(obj.IsChanged());
    // Value gives access to the held object itself, so this edit passes no setter; Stage has to
    // find it by comparison.
    obj.Value()->badges.push_back(4);
    EXPECT_TRUE(obj.Stage());
    EXPECT_EQ(saver->Get(obj.Index()), R"({"name":"ann","level":1,"badges":[4]})");
    EXPECT_FALSE(obj.Stage());
    EXPECT_FALSE(obj.Cleanable());

    // With no default given, the badges can only come from the stored text.
    ObjectData<Profile> reread(0);
    reread.Load("", "o");
    ASSERT_TRUE(reread.Value());
    EXPECT_EQ(reread.Value()->badges, (std::vector<int>{4}));
}

TEST_F(DataTest, ObjectWithoutDefaultOrTextIsAbsent) {
    DataSaverContainer::CreateSaver("o", nullptr, false);
    ObjectData<Profile> obj(0);
    obj.Load("", "o");
    EXPECT_FALSE(obj.Value().has_value());
    // An absent value gives Stage nothing to write.
    EXPECT_FALSE(obj.Stage());
}

TEST_F(DataTest, BrokenObjectTextFallsBackToTheDefaultAndIsRewritten) {
    auto saver = DataSaverContainer::CreateSaver("o", nullptr, false);
    saver->Set("0", "{broken");
    ObjectData<Profile> obj(0, Profile{"bob", 2, {}});
    engine::LogCapture log;
    obj.Load("", "o");
    EXPECT_GE(log.Count(engine::LogType::Error), 1u);
    // The default replaces the broken text in memory, and the next Stage overwrites that text in
    // the saver.
    EXPECT_EQ(obj.Value()->name, "bob");
    EXPECT_TRUE(obj.Stage());
    EXPECT_EQ(saver->Get(obj.Index()), R"({"name":"bob","level":2,"badges":[]})");
}

TEST_F(DataTest, NonSerializableObjectRaisesTheArgumentError) {
    DataSaverContainer::CreateSaver("o", nullptr, false);
    ObjectData<data_test::Secret> obj(0, data_test::Secret{1});
    // Loading a type marked as not serializable does not throw; the error comes first from
    // SetValue and again from Stage.
    obj.Load("", "o");
    EXPECT_THROW(obj.SetValue(data_test::Secret{2}), std::invalid_argument);
    // The value is taken before the copy fails; the change mark is not set.
    EXPECT_EQ(obj.Value()->x, 2);
    EXPECT_FALSE(obj.IsChanged());
    EXPECT_THROW(obj.Stage(), std::invalid_argument);
}

// A list or record holding a text that is not UTF-8 cannot be written as it is: the stored text stays.
TEST_F(DataTest, ListsAndObjectsWithTextsThatAreNotUtf8KeepTheirStoredText) {
    auto saver = DataSaverContainer::CreateSaver("l", nullptr, false);
    ListData<std::string> names(0, std::vector<std::string>{"a"});
    // Index 1 keeps the profile's text apart from the list's at index 0 in the shared saver.
    ObjectData<Profile> profile(1, Profile{"p", 1, {}});
    names.Load("", "l");
    profile.Load("", "l");
    // An unchanged list is not written by Stage, so it is marked to get a text into the saver
    // before the comparison copy is taken.
    names.MarkChange();
    names.Stage();
    profile.Stage();
    const std::vector<KeyValue> before = saver->dataList;
    engine::LogCapture log;
    // The byte E9 opens a three-byte sequence in UTF-8, and nothing follows it here, so the text
    // is malformed.
    names.Add("caf\xE9");
    profile.SetValue(Profile{"caf\xE9", 2, {}});
    names.Stage();
    profile.Stage();
    // The loop reads both lists by the same index, so the test must stop here if their sizes
    // differ.
    ASSERT_EQ(saver->dataList.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(saver->dataList[i].v, before[i].v) << i;
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "not valid UTF-8"));
}
