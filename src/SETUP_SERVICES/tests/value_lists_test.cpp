// The lists the services hand out: the six slots over a list of copies with a cursor.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model.h"
#include "setup_string.h"
#include "value_list.h"

namespace {

using StringList = ValueList<GString>;

// Each UTF-16 unit is copied into one char, which is enough for the ASCII test texts; a null item
// gives "<null>" and a null text gives "<no text>".
std::string Narrow(IString* item) {
  if (!item) return "<null>";
  const WCHAR* text = item->GetText();
  return text ? std::string(text, text + std::u16string(text).size()) : "<no text>";
}

// A list as a service hands it out, built by adding `texts` in order.
StringList* ListOf(const std::vector<const char16_t*>& texts) {
  // Each list from Make is finished with Release at the end of its test.
  StringList* list = StringList::Make();
  for (const char16_t* text : texts) {
    GString value;
    value.SetText(text);
    // Add stores a copy of `value` and moves the cursor to the new item, so every list from ListOf
    // starts with the cursor on its last item.
    list->Add(value);
  }
  return list;
}

TEST(ValueListTest, HandedOutWithTheCursorOnTheLastItemAndWalkedFromPositionZero) {
  StringList* list = ListOf({u"a", u"b", u"c"});
  ASSERT_NE(list, nullptr);
  IStringList* walked = list;
  EXPECT_EQ(walked->GetCount(), 3);
  EXPECT_EQ(Narrow(walked->GetCurrent()), "c");
  // A walk must start with MoveTo(0); GetCurrent then gives the first item, and MoveNext gives
  // each next one and null after the last.
  walked->MoveTo(0);
  std::vector<std::string> seen;
  for (IString* item = walked->GetCurrent(); item; item = walked->MoveNext()) seen.push_back(Narrow(item));
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));
  // The walk ended on no node: nothing more, until MoveTo starts again.
  EXPECT_EQ(walked->MoveNext(), nullptr);
  EXPECT_EQ(walked->GetCurrent(), nullptr);
  walked->MoveTo(0);
  EXPECT_EQ(Narrow(walked->GetCurrent()), "a");
  walked->Release();
}

TEST(ValueListTest, PositionsOutsideTheListChangeNothing) {
  StringList* list = ListOf({u"a", u"b", u"c"});
  ASSERT_NE(list, nullptr);
  // The cursor is put on "b" so each check can see whether a call moved it.
  list->MoveTo(1);
  const struct {
    std::int32_t position;
    const char* at;
    const char* currentAfterMoveTo;
  } cases[] = {
      {0, "a", "a"}, {2, "c", "c"}, {1, "b", "b"}, {3, "<null>", "b"}, {-1, "<null>", "b"}, {100, "<null>", "b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Narrow(list->GetAt(c.position)), c.at) << c.position;
    EXPECT_EQ(Narrow(list->GetCurrent()), "b") << "GetAt moved the cursor: " << c.position;
    list->MoveTo(c.position);
    EXPECT_EQ(Narrow(list->GetCurrent()), c.currentAfterMoveTo) << c.position;
    list->MoveTo(1);
  }
  list->Release();
}

TEST(ValueListTest, MoveNextOnTheLastItemLeavesTheCursorOnNoNode) {
  StringList* list = ListOf({u"a", u"b"});
  ASSERT_NE(list, nullptr);
  // The cursor starts on "b", the last item; MoveNext past it answers null, and a further MoveNext
  // stays on no node.
  EXPECT_EQ(list->MoveNext(), nullptr);
  EXPECT_EQ(list->GetCurrent(), nullptr);
  EXPECT_EQ(list->MoveNext(), nullptr);
  EXPECT_EQ(list->GetCount(), 2);
  // Adding with the cursor on no node puts the item first.
  GString value;
  value.SetText(u"z");
  list->Add(value);
  // The new item is at position 0 and becomes the cursor, with "a" and "b" after it.
  EXPECT_EQ(Narrow(list->GetAt(0)), "z");
  EXPECT_EQ(Narrow(list->GetCurrent()), "z");
  list->Release();
}

TEST(ValueListTest, AnItemGoesInRightAfterTheCursor) {
  StringList* list = ListOf({u"a", u"c"});
  ASSERT_NE(list, nullptr);
  list->MoveTo(0);
  GString value;
  value.SetText(u"b");
  // With the cursor on "a", the new item goes between "a" and "c", and the cursor moves to it.
  list->Add(value);
  EXPECT_EQ(Narrow(list->GetCurrent()), "b");
  EXPECT_EQ(Narrow(list->GetAt(0)) + Narrow(list->GetAt(1)) + Narrow(list->GetAt(2)), "abc");
  list->Release();
}

TEST(ValueListTest, AnEmptyList) {
  StringList* list = ListOf({});
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetCount(), 0);
  // Every read of an empty list answers 0 or null, and MoveTo(0) is outside the list, so it
  // changes nothing.
  EXPECT_EQ(list->GetAt(0), nullptr);
  EXPECT_EQ(list->GetCurrent(), nullptr);
  EXPECT_EQ(list->MoveNext(), nullptr);
  list->MoveTo(0);
  EXPECT_EQ(list->GetCurrent(), nullptr);
  list->Release();
}

TEST(ValueListTest, ItemsAreCopiesThatOutliveTheCallersValue) {
  ValueList<CModel>* list = ValueList<CModel>::Make();
  ASSERT_NE(list, nullptr);
  {
    CModel model;
    model.SetModelId(25);
    model.SetName(u"Jiv MF 7200");
    // Add stores its own copy, so the later SetName and the end of `model`'s scope do not reach
    // the listed item.
    list->Add(model);
    model.SetName(u"changed");
  }
  // The same object is read through its IModelList interface, where GetAt(0) hands out the stored
  // copy.
  IModelList* models = list;
  IModel* item = models->GetAt(0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetModelId(), 25);
  EXPECT_EQ(std::u16string(item->GetName()), u"Jiv MF 7200");
  models->Release();
}

}  // namespace
