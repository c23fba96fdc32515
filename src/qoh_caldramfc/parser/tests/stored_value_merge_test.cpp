// ApplyStoredValues over the field definition fixtures and small documents of their own, with the real
// per-user store: afterwards the two texts in memory, both registry values and the values-missing flag.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "parser_test_support.h"
#include "refused_registry_writes.h"
#include "settings/xml_string.h"
#include "store/accounting_store.h"

namespace {

using parser_test::FixtureText;
using parser_test::LoadedParser;
using parser_test::ParserTest;

using Items = std::vector<std::pair<std::u16string, std::u16string>>;

// Each Check stores this in the values-missing flag before the merge; a case whose flag is nothing
// expects it unchanged afterwards, which shows that the merge never wrote the flag.
constexpr std::int32_t kFlagBefore = 7;
// The value the cases expect for a sovanta field of a user whose name is not yet stored: both
// texts gain it under the field's tag.
constexpr char16_t kPlaceholder[] = u"*_EMPTY_*";

// A minimal field document with an empty ticket element, so that a case declares only the field
// elements it needs.
std::u16string Fields(const std::u16string& fields) { return u"<ledvin><ticket/><fields>" + fields + u"</fields></ledvin>"; }

// Builds a tagged text by setting the pairs in the given order; the stored texts and the expected
// results of the cases are written this way.
CXMLString TextOf(const Items& items) {
  CXMLString text;
  for (const auto& [tag, value] : items) text.SetItem(tag, value);
  return text;
}

// Reads the items back by index in the text's order, so comparing two Items checks the order of
// the tags as well as their values.
Items ItemsOf(const CXMLString& text) {
  Items items;
  for (std::int32_t index = 0; index < text.CountItems(); ++index) {
    std::u16string tag, value;
    text.GetItem(tag, value, index);
    items.emplace_back(tag, value);
  }
  return items;
}

// Parses a raw text, such as one decoded from the stored bytes, so that it compares as items like
// a text in memory.
Items ItemsOf(const std::u16string& text) {
  CXMLString store;
  store.SetText(text);
  return ItemsOf(store);
}

// One merge scenario: the document and user context, the stored ticket and display values,
// ApplyStoredValues' expected answer, and the texts expected afterwards both in memory and in the
// store.
struct MergeCase {
  const char* name;
  std::u16string document;
  int useUserName;
  std::u16string userName;
  Items ticket;
  Items display;
  int result;
  Items ticketAfter;
  Items displayAfter;
  std::optional<std::int32_t> flag;  // nothing: left as it was
};

class StoredValueMerge : public ParserTest {
 protected:
  // Seeds the store with both texts and the flag, runs the merge on the same texts in memory, then
  // holds memory and store to one expectation, so each change must reach both.
  void Check(const MergeCase& c) {
    SCOPED_TRACE(c.name);
    CXMLString ticket = TextOf(c.ticket);
    CXMLString display = TextOf(c.display);
    // The store holds what the dialog stored, and a flag no merge writes.
    SetStoredText(u"F3218", ticket.GetText());
    SetStoredText(u"F3219", display.GetText());
    // The flag goes in as the four bytes of kFlagBefore in memory order, the layout of a
    // REG_DWORD; the read-back at the end copies the four bytes back the same way.
    std::vector<BYTE> flag(4);
    std::memcpy(flag.data(), &kFlagBefore, 4);
    SetStored(u"8F1B", REG_DWORD, flag);

    LoadedParser parser(c.document);
    ASSERT_EQ(parser.loaded(), 1);
    // The merge reads and writes the store of this handle, which is the one the test seeded above.
    parser->printer = printer_;
    parser->SetUserContext(c.userName, c.useUserName, 0);
    EXPECT_EQ(parser->ApplyStoredValues(ticket, display), c.result);

    EXPECT_EQ(ItemsOf(ticket), c.ticketAfter);
    EXPECT_EQ(ItemsOf(display), c.displayAfter);
    // The stored bytes are decoded and parsed back to items, so the stored text is compared by its
    // items and not by its bytes.
    EXPECT_EQ(ItemsOf(store_test::TextOfBytes(Stored(u"F3218")->bytes)), c.ticketAfter) << "ticket values stored";
    EXPECT_EQ(ItemsOf(store_test::TextOfBytes(Stored(u"F3219")->bytes)), c.displayAfter) << "display values stored";
    std::int32_t flagAfter = 0;
    std::memcpy(&flagAfter, Stored(u"8F1B")->bytes.data(), 4);
    EXPECT_EQ(flagAfter, c.flag.value_or(kFlagBefore));
  }
};

// The fields fixture always ends needing input: its first field is always required, and one field is for
// one job only.
TEST_F(StoredValueMerge, StoredValuesAgainstTheFieldsFixture) {
  // Each case loads the same fixture; with its always-required first field unanswered every
  // expected flag here is 1 and every answer 0.
  const std::u16string fields = FixtureText(parser_test::kFieldsFixture);
  const MergeCase cases[] = {
      {"a tag naming no field is dropped from both", fields, 0, u"", {{u"gone", u"x"}, {u"dept", u"D-10"}},
       {{u"gone", u"x"}, {u"dept", u"Design"}}, 0, {{u"dept", u"D-10"}}, {{u"dept", u"Design"}}, 1},
      {"two such tags in a row both go", fields, 0, u"", {{u"u1", u"a"}, {u"u2", u"b"}, {u"dept", u"D-10"}},
       {{u"u1", u"a"}, {u"u2", u"b"}, {u"dept", u"Design"}}, 0, {{u"dept", u"D-10"}}, {{u"dept", u"Design"}}, 1},
      {"fields without type or metadata type", fields, 0, u"", {{u"bare", u"1"}, {u"untyped", u"2"}, {u"nometa", u"3"}},
       {{u"bare", u"1"}, {u"untyped", u"2"}, {u"nometa", u"3"}}, 0, {}, {}, 1},
      {"a list value captioned by another field's entry", fields, 0, u"", {{u"dept", u"P-1"}}, {{u"dept", u"Bridge"}}, 0,
       {}, {}, 1},
      {"a list value whose ticket id is stale", fields, 0, u"", {{u"dept", u"D-99"}}, {{u"dept", u"Sales \"West\""}}, 0,
       {{u"dept", u"D-20"}}, {{u"dept", u"Sales \"West\""}}, 1},
      {"a list value without ticket item", fields, 0, u"", {}, {{u"dept", u"Design"}}, 0, {}, {{u"dept", u"Design"}}, 1},
      {"a caption twice, the ticket the first one's id", fields, 0, u"", {{u"dept", u"D-40"}}, {{u"dept", u"Phase"}}, 0,
       {{u"dept", u"D-40"}}, {{u"dept", u"Phase"}}, 1},
      {"a caption twice, the ticket the second one's id", fields, 0, u"", {{u"dept", u"phase"}}, {{u"dept", u"Phase"}},
       0, {{u"dept", u"phase"}}, {{u"dept", u"Phase"}}, 1},
      {"a caption twice, the ticket neither id", fields, 0, u"", {{u"dept", u"D-10"}}, {{u"dept", u"Phase"}}, 0, {}, {},
       1},
      {"free text that must be an entry and is not", fields, 0, u"", {{u"note", u"Maybe"}}, {{u"note", u"Maybe"}}, 0, {},
       {}, 1},
      {"free text that is an entry", fields, 0, u"", {{u"note", u"N-1"}}, {{u"note", u"Yes"}}, 0, {{u"note", u"N-1"}},
       {{u"note", u"Yes"}}, 1},
      {"plain text and passwords stay", fields, 0, u"", {{u"phase", u"any"}, {u"pin", u"1234"}},
       {{u"phase", u"any"}, {u"pin", u"****"}}, 0, {{u"phase", u"any"}, {u"pin", u"1234"}},
       {{u"phase", u"any"}, {u"pin", u"****"}}, 1},
      {"a display item alone drives the merge", fields, 0, u"", {{u"gone", u"x"}}, {}, 0, {{u"gone", u"x"}}, {}, 1},
      {"the user's name replaces a sovanta textarea value", fields, 1, u"alice", {{u"cost", u"bob"}},
       {{u"cost", u"bob"}}, 0, {{u"_USR", kPlaceholder}, {u"cost", u"alice"}},
       {{u"_USR", kPlaceholder}, {u"cost", u"alice"}}, 1},
      {"a sovanta text value that differs only in case", fields, 1, u"alice", {{u"_USR", u"ALICE"}},
       {{u"_USR", u"ALICE"}}, 0, {{u"_USR", u"ALICE"}}, {{u"_USR", u"ALICE"}}, 1},
  };
  // The cases run one after another in one test; each Check rewrites all three stored values, so
  // no case sees what the one before it left.
  for (const MergeCase& c : cases) Check(c);
}

TEST_F(StoredValueMerge, TheDecisionWhetherInputIsMissing) {
  const std::u16string plain = FixtureText(parser_test::kPlainFixture);
  // The end of a field element (a caption and text metadata) shared by the one-field documents
  // below, which differ only in their field's opening attributes.
  const std::u16string field = u"<caption>C</caption><metadata type=\"text\"/></field>";
  const MergeCase cases[] = {
      {"nothing stored, a field always required (written \"Always\")", plain, 0, u"", {}, {}, 0, {}, {}, 1},
      {"the required value displayed", plain, 0, u"", {{u"acct", u"4711"}}, {{u"acct", u"4711"}}, 1,
       {{u"acct", u"4711"}}, {{u"acct", u"4711"}}, 0},
      {"the required value only in the ticket values", plain, 0, u"", {{u"acct", u"4711"}}, {}, 0,
       {{u"acct", u"4711"}}, {}, 1},
      {"a one-job field in any case, everything present",
       Fields(u"<field id=\"a\" type=\"text\" required=\"no\" clear=\"cLeAr\">" + field), 0, u"", {{u"a", u"1"}},
       {{u"a", u"1"}}, 0, {{u"a", u"1"}}, {{u"a", u"1"}}, 1},
      {"types compare exactly: \"Text\" is none of them",
       Fields(u"<field id=\"t\" type=\"Text\" required=\"no\"><caption>T</caption><metadata type=\"enum\">"
              u"<enumeration><enumvalue id=\"e\"><caption>E</caption></enumvalue></enumeration></metadata></field>"),
       0, u"", {{u"t", u"nope"}}, {{u"t", u"nope"}}, 1, {{u"t", u"nope"}}, {{u"t", u"nope"}}, 0},
      {"a sovanta attribute present but empty cannot be read",
       Fields(u"<field id=\"s\" type=\"text\" required=\"no\" sovanta=\"\">" + field), 0, u"", {}, {}, 2, {}, {},
       std::nullopt},
      {"changes made before an error stay written",
       Fields(u"<field id=\"s\" type=\"text\" required=\"no\" sovanta=\"\">" + field), 0, u"", {{u"gone", u"x"}},
       {{u"gone", u"x"}}, 2, {}, {}, std::nullopt},
  };
  // The last two cases answer 2 and expect the flag untouched; the second also expects that "gone"
  // was already dropped from both texts before the error.
  for (const MergeCase& c : cases) Check(c);
}

TEST_F(StoredValueMerge, TheSovantaModeWithTheUsersName) {
  // Three sovanta fields, their sovanta attribute written as "yes" or "Yes": an always-required
  // user name, an optional id and a password with hashtable metadata.
  const std::u16string identity =
      Fields(u"<field id=\"_USR\" type=\"text\" required=\"always\" sovanta=\"yes\"><caption>User</caption>"
             u"<metadata type=\"text\"/></field>"
             u"<field id=\"_UID\" type=\"text\" required=\"no\" sovanta=\"Yes\"><caption>Id</caption>"
             u"<metadata type=\"text\"/></field>"
             u"<field id=\"pw\" type=\"password\" required=\"no\" sovanta=\"yes\"><caption>PW</caption>"
             u"<metadata type=\"hashtable\"/></field>");
  // With the user flag set, the expected order in the replaced-name case puts the _UID placeholder
  // before the replaced _USR item.
  const MergeCase cases[] = {
      {"placeholders for a user not yet stored", identity, 1, u"alice", {}, {}, 1,
       {{u"_USR", kPlaceholder}, {u"_UID", kPlaceholder}}, {{u"_USR", kPlaceholder}, {u"_UID", kPlaceholder}}, 0},
      {"no placeholders without the user flag", identity, 0, u"alice", {}, {}, 0, {}, {}, 1},
      {"a stored user name other than the user's is replaced", identity, 1, u"alice", {{u"_USR", u"bob"}},
       {{u"_USR", u"bob"}}, 1, {{u"_UID", kPlaceholder}, {u"_USR", u"alice"}},
       {{u"_UID", kPlaceholder}, {u"_USR", u"alice"}}, 0},
      {"a sovanta password is removed and not replaced", identity, 1, u"alice",
       {{u"_USR", u"alice"}, {u"_UID", u"7"}, {u"pw", u"secret"}}, {{u"_USR", u"alice"}, {u"_UID", u"alice"}, {u"pw", u"***"}},
       1, {{u"_USR", u"alice"}, {u"_UID", u"7"}}, {{u"_USR", u"alice"}, {u"_UID", u"alice"}}, 0},
  };
  for (const MergeCase& c : cases) Check(c);
}

// What the merge does with one stored item of the many-items test, as that test expects it.
enum class ManyItemsFate { kKept, kDropped, kTicketMadeEntryId };

// One stored item and the fate the merge must give it; an empty ticket means that only a display
// item is stored for the tag.
struct ManyItemsEntry {
  std::u16string tag;
  std::u16string ticket;  // none when empty
  std::u16string display;
  ManyItemsFate fate;
};

// A decimal number as UTF-16 text, used in the tags, captions and entry ids of the generated
// fields.
std::u16string ManyItemsNumber(int i) { return winplat::from_utf8(std::to_string(i)); }

// Over stored texts of hundreds of items the merge leaves, in memory and in the store, exactly the bytes that
// its drops and ticket replacements leave when made item by item with the store's own members: items dropped
// at the start, in the middle and at the end, runs of adjacent ones, tags stored twice, and values that hold
// escaped text (an entry id with "&", a long value broken into lines when stored).
TEST_F(StoredValueMerge, ManyStoredItemsGiveTheBytesOfItemByItemChanges) {
  // 120 pairs of one text field and one list field, 240 fields in all, each list field holding a
  // single entry.
  constexpr int kFieldPairs = 120;
  std::u16string fields;
  for (int i = 0; i < kFieldPairs; ++i) {
    const std::u16string n = ManyItemsNumber(i);
    // The entry id is escaped in the document ("&amp;"), so its text is "E<n>-a&b"; its caption is
    // "Entry <n>".
    fields += u"<field id=\"t" + n + u"\" type=\"text\" required=\"no\"><caption>Text " + n +
              u"</caption><metadata type=\"text\"/></field><field id=\"e" + n +
              u"\" type=\"enum\" required=\"no\"><caption>List " + n +
              u"</caption><metadata type=\"enum\"><enumeration><enumvalue id=\"E" + n + u"-a&amp;b\"><caption>Entry " +
              n + u"</caption></enumvalue></enumeration></metadata></field>";
  }
  std::vector<ManyItemsEntry> entries;
  // A tag that names no field, whose display value holds "<", ">", "&" and quotes; its items must
  // be dropped from both texts.
  const auto gone = [&](const std::u16string& tag) {
    entries.push_back({tag, u"x " + tag, u"<" + tag + u"> & \"shown\"", ManyItemsFate::kDropped});
  };
  gone(u"gone-first");
  gone(u"gone-second");
  for (int i = 0; i < kFieldPairs; ++i) {
    const std::u16string n = ManyItemsNumber(i);
    // At 60 the value is 700 backslashes and a "%", long enough to be broken into lines when
    // stored; the others hold "&" and "<" to be escaped.
    const std::u16string text = i == 60 ? std::u16string(700, u'\\') + u"%" : u"typed & <kept> " + n;
    entries.push_back({u"t" + n, text, text, ManyItemsFate::kKept});
    // The list items cycle by i % 4: 0 id and caption match and stay; 1 a stale ticket becomes the
    // entry's id (i = 5: "stale 5" becomes "E5-a&b"); 2 a caption with no entry is dropped; 3 only
    // a display item is stored, and it stays.
    if (i % 4 == 0) {
      entries.push_back({u"e" + n, u"E" + n + u"-a&b", u"Entry " + n, ManyItemsFate::kKept});
    } else if (i % 4 == 1) {
      entries.push_back({u"e" + n, u"stale " + n, u"Entry " + n, ManyItemsFate::kTicketMadeEntryId});
    } else if (i % 4 == 2) {
      entries.push_back({u"e" + n, u"E" + n + u"-a&b", u"No entry " + n, ManyItemsFate::kDropped});
    } else {
      entries.push_back({u"e" + n, u"", u"Entry " + n, ManyItemsFate::kKept});
    }
    // A run of five dropped items lies between the items of field 59 and the long value of field
    // 60.
    if (i == 59) {
      for (int run = 0; run < 5; ++run) gone(u"gone-middle-" + ManyItemsNumber(run));
    }
    // The same unknown tag is stored at two places, once near each third of the list; both must
    // go.
    if (i == 30) gone(u"gone-twice");
    if (i == 90) gone(u"gone-twice");
  }
  // A second item of a list field: dropping it takes the first item of its tag from each text.
  entries.push_back({u"e9", u"E9-a&b", u"No entry at all", ManyItemsFate::kDropped});
  // A second item of a text field, expected to stay beside the first.
  entries.push_back({u"t8", u"again", u"again", ManyItemsFate::kKept});
  gone(u"gone-last");
  gone(u"gone-very-last");

  // The ticket values in the reverse order of the display values, so that each text's items are found apart.
  CXMLString ticket, display;
  // Entries without a ticket value store no ticket item at all.
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    if (!entry->ticket.empty()) ticket.AppendText(TextOf({{entry->tag, entry->ticket}}).GetText());
  }
  for (const ManyItemsEntry& entry : entries) display.AppendText(TextOf({{entry.tag, entry.display}}).GetText());
  SetStoredText(u"F3218", ticket.GetText());
  SetStoredText(u"F3219", display.GetText());

  // The expected texts apply the fates in entry order with the store's own members; a tag listed
  // twice is deleted twice, once for each item.
  CXMLString expectedTicket = ticket;
  CXMLString expectedDisplay = display;
  for (const ManyItemsEntry& entry : entries) {
    if (entry.fate == ManyItemsFate::kDropped) {
      expectedTicket.DeleteItem(entry.tag);
      expectedDisplay.DeleteItem(entry.tag);
    } else if (entry.fate == ManyItemsFate::kTicketMadeEntryId) {
      // ReplaceValue takes the escaped stored form; substr(1) strips the "e" of the tag, so "e5"
      // expects "E5-a&amp;b".
      ASSERT_TRUE(expectedTicket.ReplaceValue(entry.tag, u"E" + entry.tag.substr(1) + u"-a&amp;b"));
    }
  }
  // The stored ticket bytes are expected with long items wrapped, while the ticket in memory and
  // the stored display bytes are expected as they are in memory.
  CXMLString expectedStoredTicket = expectedTicket;
  expectedStoredTicket.WrapLongItems();

  LoadedParser parser(Fields(fields));
  ASSERT_EQ(parser.loaded(), 1);
  parser->printer = printer_;
  // No user name and both flags 0, so no sovanta placeholder or name replacement enters the
  // expected texts.
  parser->SetUserContext(u"", 0, 0);
  // Every generated field is optional, so the merge must answer 1.
  EXPECT_EQ(parser->ApplyStoredValues(ticket, display), 1);
  EXPECT_EQ(ticket.GetText(), expectedTicket.GetText());
  EXPECT_EQ(display.GetText(), expectedDisplay.GetText());
  EXPECT_EQ(Stored(u"F3218")->bytes, store_test::StoredTextBytes(expectedStoredTicket.GetText()));
  EXPECT_EQ(Stored(u"F3219")->bytes, store_test::StoredTextBytes(expectedDisplay.GetText()));
}

// Both stored texts start with an unknown tag that the merge drops, so it has a change to write to
// each value.
TEST_F(StoredValueMerge, AFailingRegistryWriteDoesNotStopTheMerge) {
  SetStoredText(u"F3218", TextOf({{u"gone", u"x"}, {u"acct", u"4711"}}).GetText());
  SetStoredText(u"F3219", TextOf({{u"gone", u"x"}, {u"acct", u"4711"}}).GetText());
  // The refusal is set up before the merge, and the direct write that follows shows it already
  // holds.
  store_test::RefuseRegistryWrites("F3219");
  CXMLString ticket = TextOf({{u"gone", u"x"}, {u"acct", u"4711"}});
  CXMLString display = TextOf({{u"gone", u"x"}, {u"acct", u"4711"}});
  EXPECT_NE(WriteStoredValues(ticket, display, printer_), 0) << "the refusal holds";

  // The plain fixture's always-required "acct" is present in both texts, so the merge must answer
  // 1 despite the refused write.
  LoadedParser parser(parser_test::kPlainFixture);
  parser->printer = printer_;
  EXPECT_EQ(parser->ApplyStoredValues(ticket, display), 1);
  EXPECT_EQ(ItemsOf(ticket), (Items{{u"acct", u"4711"}}));
  EXPECT_EQ(ItemsOf(display), (Items{{u"acct", u"4711"}}));
  // The ticket value was written with the drop; the refused display value below keeps its old
  // items.
  EXPECT_EQ(ItemsOf(store_test::TextOfBytes(Stored(u"F3218")->bytes)), (Items{{u"acct", u"4711"}}));
  EXPECT_EQ(ItemsOf(store_test::TextOfBytes(Stored(u"F3219")->bytes)), (Items{{u"gone", u"x"}, {u"acct", u"4711"}}))
      << "the refused value stays as it was";
  ASSERT_TRUE(Stored(u"8F1B"));
  // Four zero bytes: the flag is written as 0 for a complete merge, even though the display write
  // before it failed.
  EXPECT_EQ(Stored(u"8F1B")->bytes, (std::vector<BYTE>{0, 0, 0, 0})) << "the flag is written after the failure";
}

}  // namespace
