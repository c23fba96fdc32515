// Item edits against the store's own members called one by one on a copy of the same text: the same answers
// after every call and the same text after every commit, over texts of many items and over odd texts, tags and
// values that the edits hand to the store.

#include "settings/item_edits.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/winplat.h"
#include "settings/xml_string.h"

namespace {

std::u16string EditedItem(std::u16string_view tag, std::u16string_view escapedValue) {
  return std::u16string(CXMLString::kItemPrefix) + std::u16string(tag) + u">" + std::u16string(escapedValue) + u"</" +
         std::u16string(tag) + std::u16string(CXMLString::kItemEnd);
}

std::u16string EditsNumbered(std::u16string_view stem, int number) {
  return std::u16string(stem) + winplat::from_utf8(std::to_string(number));
}

// Items F0 .. F(count - 1); every seventh value holds text that the store escapes.
std::u16string EditsManyItems(int count) {
  CXMLString store;
  for (int i = 0; i < count; ++i) {
    store.SetItem(EditsNumbered(u"F", i),
                  i % 7 == 3 ? EditsNumbered(u"a<b & \"c\" \\% \r\n", i) : EditsNumbered(u"v", i));
  }
  return store.GetText();
}

enum class EditStep { kGet, kDelete, kSet, kReplace, kCommit };

struct EditCall {
  EditStep step;
  std::u16string tag;
  std::u16string value;
};

struct EditsCase {
  const char* name;
  std::u16string text;
  std::vector<EditCall> calls;
};

void ExpectEditsAsTheStoreDoes(const EditsCase& c) {
  SCOPED_TRACE(c.name);
  CXMLString reference;
  reference.SetText(c.text);
  CXMLString edited;
  edited.SetText(c.text);
  ItemEdits edits(edited);
  for (std::size_t n = 0; n < c.calls.size(); ++n) {
    const EditCall& call = c.calls[n];
    SCOPED_TRACE("call " + std::to_string(n) + " tag " + winplat::to_utf8(call.tag));
    switch (call.step) {
      case EditStep::kGet: {
        std::u16string expected = u"stale", actual = u"stale";
        EXPECT_EQ(edits.GetValue(call.tag, actual), reference.GetValue(call.tag, expected));
        EXPECT_EQ(actual, expected);
        break;
      }
      case EditStep::kDelete:
        edits.DeleteItem(call.tag);
        reference.DeleteItem(call.tag);
        break;
      case EditStep::kSet:
        EXPECT_EQ(edits.SetItem(call.tag, call.value), reference.SetItem(call.tag, call.value));
        break;
      case EditStep::kReplace:
        EXPECT_EQ(edits.ReplaceValue(call.tag, call.value), reference.ReplaceValue(call.tag, call.value));
        break;
      case EditStep::kCommit:
        edits.Commit();
        ASSERT_EQ(edited.GetText(), reference.GetText());
        break;
    }
  }
  edits.Commit();
  EXPECT_EQ(edited.GetText(), reference.GetText());
}

EditCall EditGet(std::u16string tag) { return {EditStep::kGet, std::move(tag), u""}; }
EditCall EditDelete(std::u16string tag) { return {EditStep::kDelete, std::move(tag), u""}; }
EditCall EditSet(std::u16string tag, std::u16string value) {
  return {EditStep::kSet, std::move(tag), std::move(value)};
}
EditCall EditReplace(std::u16string tag, std::u16string value) {
  return {EditStep::kReplace, std::move(tag), std::move(value)};
}
EditCall EditCommit() { return {EditStep::kCommit, u"", u""}; }

TEST(ItemEdits, AnswerAndWriteAsTheStoresOwnMembersCalledOneByOne) {
  const std::u16string many = EditsManyItems(300);
  const std::u16string repeated = EditedItem(u"X", u"1") + EditedItem(u"Y", u"2") + EditedItem(u"X", u"3") +
                                  EditedItem(u"X", u"4") + EditedItem(u"XX", u"5");
  const EditsCase cases[] = {
      {"items deleted at the start, in the middle and at the end",
       many,
       {EditDelete(u"F0"), EditDelete(u"F150"), EditDelete(u"F299"), EditGet(u"F0"), EditGet(u"F1"), EditGet(u"F150"),
        EditGet(u"F298"), EditGet(u"F3"), EditCommit(), EditGet(u"F299"), EditDelete(u"F1"),
        EditSet(u"F150", u"back")}},
      {"adjacent items deleted, one of them set again",
       many,
       {EditDelete(u"F10"), EditDelete(u"F11"), EditDelete(u"F12"), EditDelete(u"F13"), EditSet(u"F11", u"again"),
        EditGet(u"F11"), EditGet(u"F12"), EditGet(u"F14"), EditDelete(u"F11"), EditGet(u"F11")}},
      {"a tag repeated in the text: each call takes its first item",
       repeated,
       {EditGet(u"X"), EditDelete(u"X"), EditGet(u"X"), EditSet(u"X", u"6"), EditGet(u"X"), EditReplace(u"X", u"7"),
        EditGet(u"X"), EditDelete(u"X"), EditDelete(u"X"), EditGet(u"X"), EditGet(u"XX"), EditDelete(u"X"),
        EditGet(u"XX"), EditSet(u"X", u"8")}},
      {"values that hold escaped text",
       many,
       {EditGet(u"F3"), EditGet(u"F10"), EditSet(u"F3", u"&lt; stays &lt;"), EditGet(u"F3"),
        EditReplace(u"F10", u"x&amp;y &gt; \\\\"), EditGet(u"F10"), EditSet(u"new", u"'quoted' \"and\" 50% \\ <tag>"),
        EditGet(u"new"), EditSet(u"F20", u""), EditGet(u"F20"), EditReplace(u"missing", u"x"), EditDelete(u"F17"),
        EditGet(u"F17")}},
      {"values read unescaped, an emptied one too",
       [] {
         CXMLString store;
         store.SetItem(u"acct", u"4711");
         store.SetItem(u"note", u"a <b> & \\c 50%");
         store.SetItem(u"empty", u"x");
         return store.GetText();
       }(),
       {EditReplace(u"empty", u""), EditGet(u"acct"), EditGet(u"note"), EditGet(u"empty"), EditGet(u"missing")}},
      {"many calls over many items", many,
       [] {
         std::vector<EditCall> calls;
         for (int i = 0; i < 300; i += 7) calls.push_back(EditDelete(EditsNumbered(u"F", i)));
         for (int i = 0; i < 300; i += 5) calls.push_back(EditSet(EditsNumbered(u"F", i), EditsNumbered(u"w", i)));
         for (int i = 299; i >= 0; i -= 11) calls.push_back(EditReplace(EditsNumbered(u"F", i), u"r"));
         for (int i = 0; i < 300; i += 3) calls.push_back(EditGet(EditsNumbered(u"F", i)));
         return calls;
       }()},
      {"commits between calls",
       many,
       {EditDelete(u"F5"), EditCommit(), EditDelete(u"F6"), EditSet(u"F7", u"x"), EditCommit(), EditCommit(),
        EditGet(u"F7"), EditDelete(u"F7"), EditCommit(), EditGet(u"F8")}},
      {"an empty text",
       u"",
       {EditGet(u"A"), EditDelete(u"A"), EditSet(u"A", u"1"), EditSet(u"B", u"2"), EditSet(u"A", u"3"), EditGet(u"A"),
        EditDelete(u"B")}},
      {"tags the edits cannot stand for go to the store, and calls go on there",
       many,
       {EditDelete(u"F2"), EditSet(u"a>b", u"1"), EditGet(u"a>b"), EditDelete(u"F4"), EditGet(u"F4"),
        EditSet(u"F4", u"again")}},
      {"a tag that begins with a slash",
       many,
       {EditDelete(u"F2"), EditGet(u"/F3"), EditDelete(u"/F3"), EditGet(u"F3"), EditDelete(u"F3")}},
      {"a tag with a carriage return, a less-than sign, or none at all",
       many,
       {EditDelete(u"F2"), EditSet(u"x\ry", u"1"), EditDelete(u"F<3"), EditGet(u""), EditSet(u"", u"empty tag"),
        EditGet(u"")}},
      {"a replacement value with a less-than sign",
       many,
       {EditDelete(u"F2"), EditReplace(u"F3", u"</F5><F6>x"), EditGet(u"F3"), EditDelete(u"F5"), EditGet(u"F6")}},
      {"a replacement value with a carriage return",
       many,
       {EditDelete(u"F2"), EditReplace(u"F7", u"a\r\n+ \""), EditSet(u"F7", u"b"), EditDelete(u"F8"), EditGet(u"F9")}},
      {"a closing tag before the item",
       u"</B>" + EditedItem(u"B", u"2") + EditedItem(u"C", u"3"),
       {EditGet(u"B"), EditDelete(u"B"), EditDelete(u"C"), EditGet(u"C"), EditSet(u"B", u"4")}},
      {"an item tagged with a slash before one tagged without",
       EditedItem(u"/A", u"1") + EditedItem(u"A", u"2"),
       {EditGet(u"A"), EditDelete(u"A"), EditGet(u"A"), EditSet(u"A", u"3")}},
      {"text after the last item",
       EditedItem(u"A", u"1") + EditedItem(u"B", u"2") + u"tail",
       {EditDelete(u"A"), EditGet(u"B"), EditSet(u"B", u"3"), EditDelete(u"B")}},
      {"elements after a closing tag",
       u"</x><x>1</x><y>2",
       {EditGet(u"x"), EditGet(u"y"), EditGet(u"missing"), EditDelete(u"x"), EditSet(u"y", u"3")}},
      {"elements instead of items",
       u"<A>1</A><B>2</B><A>3</A>",
       {EditGet(u"A"), EditDelete(u"A"), EditReplace(u"B", u"x"), EditSet(u"A", u"4"), EditGet(u"A")}},
      {"a value with a less-than sign",
       EditedItem(u"A", u"1<2") + EditedItem(u"B", u"</A>"),
       {EditGet(u"A"), EditGet(u"B"), EditDelete(u"A"), EditDelete(u"B")}},
      {"a long item broken into lines",
       EditedItem(u"L", std::u16string(250, u'x') + std::u16string(CXMLString::kLineBreak) + u"yyy") +
           EditedItem(u"M", u"m"),
       {EditGet(u"L"), EditDelete(u"M"), EditSet(u"L", u"short"), EditGet(u"L")}},
      {"a value that ends as an item prefix begins",
       EditedItem(u"A", u"x\r\n+ \"") + EditedItem(u"B", u"2"),
       {EditSet(u"A", u"y"), EditGet(u"A"), EditDelete(u"B")}},
      {"an item without its end",
       EditedItem(u"A", u"1") + u"\r\n+ \"<B>2</B",
       {EditGet(u"B"), EditDelete(u"A"), EditDelete(u"B"), EditSet(u"C", u"3")}},
  };
  for (const EditsCase& c : cases) ExpectEditsAsTheStoreDoes(c);
}

// Edits that nobody commits would be lost without a word: a debug build stops where they go. A Release build
// drops them and leaves the store as it was.
TEST(ItemEditsDeathTest, EditsNeverCommittedStopADebugBuild) {
  const std::u16string text = EditsManyItems(5);
  const std::pair<const char*, void (*)(ItemEdits&)> forgotten[] = {
      {"set", [](ItemEdits& edits) { edits.SetItem(u"F1", u"new"); }},
      {"deleted", [](ItemEdits& edits) { edits.DeleteItem(u"F2"); }},
      {"replaced", [](ItemEdits& edits) { edits.ReplaceValue(u"F3", u"new"); }},
      {"edited after a commit",
       [](ItemEdits& edits) {
         edits.DeleteItem(u"F2");
         edits.Commit();
         edits.DeleteItem(u"F3");
       }},
  };
  for (const auto& [name, edit] : forgotten) {
    SCOPED_TRACE(name);
    CXMLString store;
    store.SetText(text);
    EXPECT_DEBUG_DEATH(
        {
          ItemEdits edits(store);
          edit(edits);
        },
        "edits dropped without Commit");
  }
}

// Nothing is lost where nothing is left uncommitted: reads alone, committed edits, and edits the store took
// itself. An exception leaving the scope drops the uncommitted edits on purpose, and the store keeps the text of
// the last commit.
TEST(ItemEdits, EditsLeftWithNothingUncommittedOrByAnExceptionGoQuietly) {
  const std::u16string text = EditsManyItems(5);
  {
    CXMLString store;
    store.SetText(text);
    {
      ItemEdits edits(store);
      std::u16string value;
      EXPECT_TRUE(edits.GetValue(u"F1", value));
      edits.DeleteItem(u"missing");
    }
    EXPECT_EQ(store.GetText(), text);
  }
  {
    CXMLString store;
    store.SetText(text);
    {
      ItemEdits edits(store);
      edits.SetItem(u"a>b", u"handed to the store");
    }
    CXMLString reference;
    reference.SetText(text);
    reference.SetItem(u"a>b", u"handed to the store");
    EXPECT_EQ(store.GetText(), reference.GetText());
  }
  CXMLString store;
  store.SetText(text);
  CXMLString reference;
  reference.SetText(text);
  reference.DeleteItem(u"F1");
  EXPECT_THROW(
      {
        ItemEdits edits(store);
        edits.DeleteItem(u"F1");
        edits.Commit();
        edits.DeleteItem(u"F2");
        throw std::runtime_error("the edit fails half-way");
      },
      std::runtime_error);
  EXPECT_EQ(store.GetText(), reference.GetText());
}

}  // namespace
