// The accounting dialog's field tree over small definitions and stored values: the items' texts, images and
// data, dependent fields under their parent (found by id, also when one caption begins with another), fields
// without a parent item left out, and the status light and OK gate.

#include "account_view_test_support.h"

namespace {

using namespace account_view_test;

using Pairs = std::vector<std::pair<std::u16string, std::u16string>>;

// The department captions Design and Sales ascend. The project entries are given only for Design.
const std::string kDepartments = "<metadata type=\"enum\">" + Enumeration({{"D-10", "Design"}, {"D-20", "Sales"}}) + "</metadata>";
const std::string kProjects = "<metadata type=\"enum\">" + Enumeration({{"P-1", "Bridge"}, {"P-2", "Tower"}}, "Design") +
                              "</metadata>";
const std::string kDepartment = Field("id=\"dept\" type=\"enum\" required=\"always\"", "Department", kDepartments);
const std::string kProject =
    Field("id=\"proj\" type=\"enum\" required=\"no\" dependsfield=\"dept\"", "Project", kProjects);

// `rows` lists the expected items in the order CollectRows walks them: each item, then its
// children one level deeper.
struct TreeCase {
  const char* name;
  std::string fields;
  Pairs values;
  Pairs displays;
  std::vector<TreeRow> rows;
};

class FieldTree : public AccountViewTest {};

TEST_F(FieldTree, ItemsFollowTheDefinitionAndTheStoredValues) {
  // The images read: 0 for a field with required="ondevice", 1 optional without a value, 2
  // optional with one, 3 required without, 4 required with. A field with a value reads "Caption:
  // shown text" and carries "id##value". The last cases place children by their parent's whole id,
  // even where one caption or id begins another, or two captions are equal.
  const TreeCase cases[] = {
      {"a required field without a value",
       Field("id=\"acct\" type=\"text\" required=\"always\"", "Account"),
       {},
       {},
       {{0, u"Account", 3, u"acct"}}},
      {"an optional field with a stored value shows its display text",
       Field("id=\"note\" type=\"text\" required=\"no\"", "Note"),
       {{u"note", u"hello"}},
       {{u"note", u"Hello there"}},
       {{0, u"Note: Hello there", 2, u"note##hello"}}},
      {"a password field never shows its display text",
       Field("id=\"pin\" type=\"password\" required=\"no\"", "PIN",
             "<metadata type=\"hashtable\"><hashtable><code id=\"any\">81dc9bdb52d04dc20036dbd8313ed055</code></hashtable></metadata>"),
       {{u"pin", u"1234"}},
       {{u"pin", u"1234"}},
       {{0, u"PIN", 2, u"pin##1234"}}},
      {"a value defined on the printer keeps image 0, at the root and below it",
       Field("id=\"dev\" type=\"text\" required=\"ondevice\"", "Device") +
           Field("id=\"sub\" type=\"text\" required=\"ondevice\" dependsfield=\"dev\"", "Sub"),
       {{u"dev", u"x"}, {u"sub", u"y"}},
       {{u"dev", u"x"}, {u"sub", u"y"}},
       {{0, u"Device: x", 0, u"dev##x"}, {1, u"Sub: y", 0, u"sub##y"}}},
      {"a dependent field stands under its parent with its stored value",
       kDepartment + kProject,
       {{u"dept", u"D-10"}, {u"proj", u"P-1"}},
       {{u"dept", u"Design"}, {u"proj", u"Bridge"}},
       {{0, u"Department: Design", 4, u"dept##D-10"}, {1, u"Project: Bridge", 2, u"proj##P-1"}}},
      {"a parent whose caption another caption begins with is found by its id",
       Field("id=\"alpha\" type=\"text\" required=\"no\"", "Project Alpha") +
           Field("id=\"plain\" type=\"text\" required=\"no\"", "Project") +
           Field("id=\"task\" type=\"text\" required=\"no\" dependsfield=\"plain\"", "Task"),
       {{u"plain", u"p"}},
       {{u"plain", u"p"}},
       {{0, u"Project Alpha", 1, u"alpha"}, {0, u"Project: p", 2, u"plain##p"}, {1, u"Task", 1, u"task"}}},
      {"a parent whose id begins another's, or another's begins its, is found by its whole id",
       Field("id=\"plainer\" type=\"text\" required=\"no\"", "Plain") +
           Field("id=\"plain\" type=\"text\" required=\"no\"", "Plainer") +
           Field("id=\"pla\" type=\"text\" required=\"no\"", "Pla") +
           Field("id=\"task\" type=\"text\" required=\"no\" dependsfield=\"plain\"", "Task") +
           Field("id=\"step\" type=\"text\" required=\"no\" dependsfield=\"pla\"", "Step"),
       {{u"plain", u"p"}, {u"pla", u"q"}},
       {},
       {{0, u"Plain", 1, u"plainer"},
        {0, u"Plainer", 2, u"plain##p"},
        {1, u"Task", 1, u"task"},
        {0, u"Pla", 2, u"pla##q"},
        {1, u"Step", 1, u"step"}}},
      {"fields with the same caption: the parent is the one with the id, below a dependent field too",
       Field("id=\"p1\" type=\"text\" required=\"no\"", "Project") +
           Field("id=\"p2\" type=\"text\" required=\"no\"", "Project") +
           Field("id=\"sub\" type=\"text\" required=\"no\" dependsfield=\"p2\"", "Project") +
           Field("id=\"leaf\" type=\"text\" required=\"no\" dependsfield=\"sub\"", "Leaf") +
           Field("id=\"top\" type=\"text\" required=\"no\" dependsfield=\"p1\"", "Top"),
       {{u"p1", u"a"}, {u"p2", u"b"}, {u"sub", u"c"}},
       {},
       {{0, u"Project", 2, u"p1##a"},
        {1, u"Top", 1, u"top"},
        {0, u"Project", 2, u"p2##b"},
        {1, u"Project", 2, u"sub##c"},
        {2, u"Leaf", 1, u"leaf"}}},
      {"a field that depends on no existing field gets no item",
       Field("id=\"note\" type=\"text\" required=\"no\"", "Note") +
           Field("id=\"orphan\" type=\"text\" required=\"always\" dependsfield=\"nothere\"", "Orphan"),
       {},
       {},
       {{0, u"Note", 1, u"note"}}},
      {"a text field after a dependent password field shows its display text",
       kDepartment +
           Field("id=\"pin\" type=\"password\" required=\"no\" dependsfield=\"dept\"", "PIN",
                 "<metadata type=\"hashtable\"><hashtable><code id=\"Design\">81dc9bdb52d04dc20036dbd8313ed055</code>"
                 "</hashtable></metadata>") +
           Field("id=\"memo\" type=\"text\" required=\"no\" dependsfield=\"dept\"", "Memo"),
       {{u"dept", u"D-10"}, {u"pin", u"1234"}, {u"memo", u"m"}},
       {{u"dept", u"Design"}, {u"pin", u"1234"}, {u"memo", u"Memo text"}},
       {{0, u"Department: Design", 4, u"dept##D-10"},
        {1, u"PIN", 2, u"pin##1234"},
        {1, u"Memo: Memo text", 2, u"memo##m"}}},
  };
  // Each case writes its own stores, so values from earlier cases cannot reach its tree.
  for (const TreeCase& c : cases) {
    SCOPED_TRACE(c.name);
    StoreValues(c.values, c.displays);
    std::vector<TreeRow> rows;
    EXPECT_EQ(RunGiven(Definition(c.fields),
                       [&](DialogSession& session) {
                         // The rows are read while the dialog is open. Cancel then ends it, and
                         // rows is compared once the run has returned.
                         rows = TreeRows(session);
                         session.cancel();
                       }),
              IDCANCEL);
    EXPECT_EQ(rows, c.rows);
  }
}

// A dependent field has no value before its parent has one: its stored value and display text go from both
// stores, and OK writes them without it.
TEST_F(FieldTree, ADependentFieldWithoutParentValueLosesItsStoredValues) {
  // "proj" is stored although its parent "dept" has no value. "keep" is an unrelated field that
  // must survive.
  StoreValues({{u"proj", u"P-1"}, {u"keep", u"k"}}, {{u"proj", u"Bridge"}, {u"keep", u"k"}});
  std::vector<TreeRow> rows;
  EXPECT_EQ(RunGiven(Definition(kDepartment + kProject + Field("id=\"keep\" type=\"text\" required=\"no\"", "Keep")),
                     [&](DialogSession& session) {
                       rows = TreeRows(session);
                       session.click(IDC_ACCOUNT_OK);
                     }),
            IDOK);
  // Department is required without a value, so image 3. Project has lost its value, so image 1
  // with the bare id. Keep is unchanged.
  const std::vector<TreeRow> expected{
      {0, u"Department", 3, u"dept"}, {1, u"Project", 1, u"proj"}, {0, u"Keep: k", 2, u"keep##k"}};
  EXPECT_EQ(rows, expected);
  const auto values = StoredText(u"F3218");
  const auto displays = StoredText(u"F3219");
  ASSERT_TRUE(values && displays);
  EXPECT_FALSE(ItemOf(*values, u"proj"));
  EXPECT_FALSE(ItemOf(*displays, u"proj"));
  EXPECT_EQ(ItemOf(*values, u"keep"), u"k");
}

// Over stores of hundreds of items, OK after the fill writes exactly the bytes that deleting the values of
// dependent fields without a parent value one by one from each store leaves: items at the start, in the
// middle and at the end, adjacent ones, a tag stored twice, and values that hold escaped text (a long one
// broken into lines in the ticket values).
TEST_F(FieldTree, ClearingManyDependentValuesLeavesTheBytesOfItemByItemDeletes) {
  // Builds 100 parent/child pairs and, alongside, the store texts and the list of children whose
  // values must go.
  constexpr int kParentCount = 100;
  std::string fields;
  CXMLString values, displays;
  std::vector<std::u16string> cleared;
  for (int i = 0; i < kParentCount; ++i) {
    const std::string n = std::to_string(i);
    fields += Field("id=\"p" + n + "\" type=\"text\" required=\"no\"", "Parent " + n) +
              Field("id=\"c" + n + "\" type=\"text\" required=\"no\" dependsfield=\"p" + n + "\"", "Child " + n);
    const std::u16string parent = u"p" + winplat::from_utf8(n);
    const std::u16string child = u"c" + winplat::from_utf8(n);
    // Parents 0, 2, 3, 5, 6 ... 99 have no value, so their children's items go, the first and the last too.
    const bool parentSet = i % 3 == 1;
    if (parentSet) {
      values.SetItem(parent, u"v" + parent);
      displays.SetItem(parent, u"shown " + parent);
    } else {
      cleared.push_back(child);
    }
    // Children 50 and 51 each hold 400 ampersands. Parent 50 (50 % 3 is 2) and parent 51 (51 % 3
    // is 0) have no value, so two adjacent long items are cleared. The other children's values
    // hold &, <, >, % and a backslash.
    values.SetItem(child, i == 50 || i == 51 ? std::u16string(400, u'&') : u"a&b <" + child + u"> 100% \\");
    displays.SetItem(child, u"shown \"" + child + u"\"");
  }
  // A second "c0" item is added to each store. Parent 0 has no value, so the duplicated tag is
  // among those deleted.
  values.AppendText(Items({{u"c0", u"stored twice"}}));
  displays.AppendText(Items({{u"c0", u"stored twice"}}));
  SetStoredText(u"F3218", values.GetText());
  SetStoredText(u"F3219", displays.GetText());

  // The expected texts come from deleting in memory after the registry was written with the full
  // stores.
  for (const std::u16string& child : cleared) {
    values.DeleteItem(child);
    displays.DeleteItem(child);
  }
  // Only the values store gets the long items wrapped, matching what OK writes to "F3218". The
  // shown texts are compared unwrapped.
  values.WrapLongItems();
  EXPECT_EQ(RunGiven(Definition(fields), [](DialogSession& session) { session.click(IDC_ACCOUNT_OK); }), IDOK);
  // Compares raw registry bytes, so any difference in escaping, order or wrapping fails.
  EXPECT_EQ(StoredBytes(u"F3218"), store_test::StoredTextBytes(values.GetText()));
  EXPECT_EQ(StoredBytes(u"F3219"), store_test::StoredTextBytes(displays.GetText()));
}

// The status light and, at print time, OK follow whether a required field still lacks its value.
TEST_F(FieldTree, TheLightAndTheGateFollowMissingRequiredFields) {
  // `flag` is the expected "8F1B" number after OK. -1 marks a case ended with Cancel, where the
  // flag is not checked.
  struct Case {
    const char* name;
    Pairs values;
    int printTime;
    int light;
    bool okEnabled;
    int flag;  // "8F1B" after OK
  };
  // With "acct" missing from the preferences, the light is red but OK stays enabled and stores
  // flag 1. Missing at print time, OK is disabled, so Cancel ends the run. Given at print time,
  // the light is green, OK is enabled and the flag is 0.
  const Case cases[] = {
      {"missing, from the preferences", {}, 0, IDI_ACCOUNT_LIGHT_RED, true, 1},
      {"missing, at print time", {}, 1, IDI_ACCOUNT_LIGHT_RED, false, -1},
      {"given, at print time", {{u"acct", u"42"}}, 1, IDI_ACCOUNT_LIGHT_GREEN, true, 0},
  };
  const std::string definition = Definition(Field("id=\"acct\" type=\"text\" required=\"always\"", "Account") +
                                            Field("id=\"note\" type=\"text\" required=\"no\"", "Note"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same pairs go into both stores, so "acct" has 42 as both value and shown text.
    StoreValues(c.values, c.values);
    bool okEnabled = false;
    HICON light = nullptr;
    std::u16string caption;
    const INT_PTR result = RunGiven(
        definition,
        [&](DialogSession& session) {
          okEnabled = session.enabled(IDC_ACCOUNT_OK);
          light = IconOf(session, IDC_ACCOUNT_STATUS_LIGHT);
          caption = session.caption();
          EXPECT_EQ(session.visible(IDC_ACCOUNT_REFRESH), false) << "a given definition is not refreshed";
          // OK is clicked only when enabled; otherwise IDCANCEL ends the dialog.
          session.click(okEnabled ? IDC_ACCOUNT_OK : IDCANCEL);
        },
        c.printTime);
    EXPECT_EQ(okEnabled, c.okEnabled);
    EXPECT_EQ(light, OwnIcon(c.light));
    // At print time the caption is the driver name followed by " Advanced Accounting".
    const std::u16string expectedCaption =
        c.printTime ? std::u16string(frame_test::kDriverName) + u" Advanced Accounting" : u"Advanced Accounting";
    EXPECT_EQ(caption, expectedCaption);
    if (c.flag < 0) {
      EXPECT_EQ(result, IDCANCEL);
    } else {
      EXPECT_EQ(result, IDOK);
      EXPECT_EQ(StoredFlag(), c.flag);
    }
  }
}

// A definition without fields shows the no-data notice; only OK ends the dialog.
TEST_F(FieldTree, ADefinitionWithoutFieldsShowsTheNoDataState) {
  // An empty field list still makes a definition, but one without fields.
  EXPECT_EQ(RunGiven(Definition(""),
                     [&](DialogSession& session) {
                       EXPECT_TRUE(session.visible(IDC_ACCOUNT_NO_DATA));
                       EXPECT_EQ(session.text(IDC_ACCOUNT_NO_DATA), u"No data available");
                       EXPECT_FALSE(session.visible(IDC_ACCOUNT_FIELD_TREE));
                       EXPECT_FALSE(session.visible(IDC_ACCOUNT_APPLY));
                       // Cancel and Browse are disabled, so OK is the only way to end the dialog.
                       EXPECT_FALSE(session.enabled(IDCANCEL));
                       EXPECT_FALSE(session.enabled(IDC_ACCOUNT_BROWSE));
                       EXPECT_TRUE(session.enabled(IDC_ACCOUNT_OK));
                       session.click(IDC_ACCOUNT_OK);
                     }),
            IDOK);
}

}  // namespace
