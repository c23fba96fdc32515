// The accounting dialog's editors, per field type: what a selected field shows, what Apply and Return store,
// the enumeration lists filled on first focus, and the hints of fields that are not edited here.

#include "account_view_test_support.h"

namespace {

using namespace account_view_test;

const std::string kTextField = Field("id=\"note\" type=\"text\" required=\"no\"", "Note");
const std::string kAreaField = Field("id=\"memo\" type=\"textarea\" required=\"no\"", "Memo");
const std::string kPasswordField =
    Field("id=\"pin\" type=\"password\" required=\"no\"", "PIN",
          "<metadata type=\"hashtable\"><hashtable><code id=\"any\">81dc9bdb52d04dc20036dbd8313ed055</code></hashtable>"
          "</metadata>");
const std::string kDepartmentMetadata =
    "<metadata type=\"enum\">" + Enumeration({{"D-10", "Design"}, {"D-20", "Sales"}, {"D-30", "Admin"}}) + "</metadata>";
const std::string kDepartmentField =
    Field("id=\"dept\" type=\"enum\" required=\"always\"", "Department", kDepartmentMetadata);

// Looks the item up by how its text begins, because a field with a value reads "Caption: shown
// text" rather than the bare caption. A failed ASSERT returns only from this helper, and the
// caption is printed so the missing item is named.
void Choose(DialogSession& session, std::u16string_view caption) {
  const HTREEITEM item = ItemStartingWith(session, caption);
  ASSERT_NE(item, nullptr) << utf8(caption);
  session.choose_tree_item(IDC_ACCOUNT_FIELD_TREE, item);
}

// Puts the text straight into the control without key events, so line breaks reach the editor
// unchanged. The view is copied into a std::u16string because only that yields the null-terminated
// buffer that SetWindowTextW reads.
void SetText(DialogSession& session, int id, std::u16string_view text) {
  SetWindowTextW(session.item(id), std::u16string(text).c_str());
}

// Each test writes the stores first, runs the dialog on its fields, then reads the registry stores
// back through Value and Display.
class FieldEditors : public AccountViewTest {
 protected:
  // Runs the dialog on the fields (not at print time), lets `act` work in it, then presses OK.
  INT_PTR RunAndOk(const std::string& fields, const std::function<void(DialogSession&)>& act) {
    // OK is clicked only while the dialog is still open, so an act that ends it, as Return on OK
    // does, keeps its own result.
    return RunGiven(Definition(fields), [&](DialogSession& session) {
      act(session);
      if (!session.ended()) session.click(IDC_ACCOUNT_OK);
    });
  }
  // Reads from "F3218", where StoreValues puts the values. Display reads "F3219", where the shown
  // texts go. Either gives nothing when the store or the tag is absent.
  static std::optional<std::u16string> Value(const std::u16string& tag) {
    const auto text = StoredText(u"F3218");
    return text ? ItemOf(*text, tag) : std::nullopt;
  }
  static std::optional<std::u16string> Display(const std::u16string& tag) {
    const auto text = StoredText(u"F3219");
    return text ? ItemOf(*text, tag) : std::nullopt;
  }
};

// Return applies in every editor but the text area and never ends the dialog; on the focused OK it presses OK.
TEST_F(FieldEditors, ReturnAppliesButNeverEndsTheDialog) {
  // `applies` tells whether Return stored the typed text. That shows in the item's image and in
  // the value left after OK.
  struct Case {
    const char* name;
    std::u16string caption;
    int editor;
    bool applies;
  };
  const Case cases[] = {
      {"text", u"Note", IDC_ACCOUNT_TEXT_EDITOR, true},
      {"password", u"PIN", IDC_ACCOUNT_PASSWORD_EDITOR, true},
      {"text area", u"Memo", IDC_ACCOUNT_TEXT_AREA, false},
  };
  // Both stores are emptied before each case, so a value written by an earlier case cannot make a
  // later one pass.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreValues({}, {});
    EXPECT_EQ(RunAndOk(kTextField + kAreaField + kPasswordField,
                       [&](DialogSession& session) {
                         Choose(session, c.caption);
                         // A failed ASSERT here leaves only the lambda, so RunAndOk still presses
                         // OK and the loop goes on.
                         ASSERT_TRUE(session.visible(c.editor));
                         session.focus(c.editor);
                         SetText(session, c.editor, u"1234");
                         session.press_key(VK_RETURN);
                         EXPECT_FALSE(session.ended());
                         const HTREEITEM item = ItemStartingWith(session, c.caption);
                         int image = 0, selected = 0;
                         TreeOf(session).GetItemImage(item, image, selected);
                         // Image 2 marks an optional field with a stored value and 1 one without.
                         // After Return, "Note" and "PIN" hold 1234 and show 2. In the text area,
                         // Return does not apply, so it stays at 1.
                         EXPECT_EQ(image, c.applies ? 2 : 1);
                       }),
              IDOK);
    // Maps each caption to its field id ("Note" to note, "PIN" to pin, "Memo" to memo). The text
    // area expects no value, because its text was never applied and pressing OK did not store it.
    EXPECT_EQ(Value(c.caption == u"Note" ? u"note" : c.caption == u"PIN" ? u"pin" : u"memo"),
              c.applies ? std::optional<std::u16string>(u"1234") : std::nullopt);
  }
  // Second part: with OK focused, Return acts as a click and ends the dialog.
  EXPECT_EQ(RunGiven(Definition(kTextField),
                     [&](DialogSession& session) {
                       session.focus(IDC_ACCOUNT_OK);
                       session.press_key(VK_RETURN);
                       EXPECT_TRUE(session.ended()) << "Return on the focused OK presses it";
                     }),
            IDOK);
}

// A one-line text keeps its first line, cut at the first carriage return or line feed; a text area keeps all.
TEST_F(FieldEditors, TextKeepsItsFirstLineAndTheTextAreaAllLines) {
  struct Case {
    const char* name;
    std::u16string caption;
    int editor;
    std::u16string typed;
    std::u16string tag;
    std::u16string stored;
  };
  // "first\r\nsecond" and "first\nsecond" both store "first" in the one-line text. The text area
  // stores the whole "first\r\nsecond".
  const Case cases[] = {
      {"CR LF", u"Note", IDC_ACCOUNT_TEXT_EDITOR, u"first\r\nsecond", u"note", u"first"},
      {"a lone line feed", u"Note", IDC_ACCOUNT_TEXT_EDITOR, u"first\nsecond", u"note", u"first"},
      {"a text area", u"Memo", IDC_ACCOUNT_TEXT_AREA, u"first\r\nsecond", u"memo", u"first\r\nsecond"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreValues({}, {});
    RunAndOk(kTextField + kAreaField, [&](DialogSession& session) {
      Choose(session, c.caption);
      SetText(session, c.editor, c.typed);
      session.click(IDC_ACCOUNT_APPLY);
    });
    EXPECT_EQ(Value(c.tag), c.stored);
  }
}

// An empty text removes the stored value from both stores and turns image 2 back into 1.
TEST_F(FieldEditors, AnEmptyTextRemovesTheStoredValue) {
  // Both fields hold values, so the test shows that clearing "note" leaves "memo" untouched in
  // both stores.
  StoreValues({{u"note", u"old"}, {u"memo", u"m"}}, {{u"note", u"old"}, {u"memo", u"m"}});
  RunAndOk(kTextField + kAreaField, [&](DialogSession& session) {
    Choose(session, u"Note");
    EXPECT_EQ(session.text(IDC_ACCOUNT_TEXT_EDITOR), u"old");
    SetText(session, IDC_ACCOUNT_TEXT_EDITOR, u"");
    session.click(IDC_ACCOUNT_APPLY);
    const std::vector<TreeRow> rows = TreeRows(session);
    // The two rows are Note and Memo. Note falls back to image 1, and its data is the bare id with
    // no "##value" part.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (TreeRow{0, u"Note", 1, u"note"}));
  });
  EXPECT_FALSE(Value(u"note"));
  EXPECT_FALSE(Display(u"note"));
  EXPECT_EQ(Value(u"memo"), u"m");
}

// The password editor shows a stored password as the mask; applying the mask changes nothing.
TEST_F(FieldEditors, ThePasswordMaskIsNeverStored) {
  // Only a value is stored, no shown text. The registry text is kept to compare its bytes after
  // OK.
  StoreValues({{u"pin", u"1234"}}, {});
  const auto before = StoredText(u"F3218");
  RunAndOk(kPasswordField, [&](DialogSession& session) {
    Choose(session, u"PIN");
    // The mask is ten asterisks, although the stored value has four characters.
    EXPECT_EQ(session.text(IDC_ACCOUNT_PASSWORD_EDITOR), u"**********");
    // The mask is applied twice, by the Apply button and then by Return in the editor. Neither
    // changes the item or the store.
    session.click(IDC_ACCOUNT_APPLY);
    session.focus(IDC_ACCOUNT_PASSWORD_EDITOR);
    session.press_key(VK_RETURN);
    // Item data is the id, "##" and the stored value, here "pin##1234".
    EXPECT_EQ(TreeRows(session)[0], (TreeRow{0, u"PIN", 2, u"pin##1234"}));
  });
  EXPECT_EQ(StoredText(u"F3218"), before) << "nothing changed, nothing written";
}

// Captions that ascend go to the sorted list with its drop-down open; others stay in the definition's order.
TEST_F(FieldEditors, EnumerationListsFillOnFirstFocus) {
  // `used` is the list expected to appear on focus and `unused` the one that stays hidden and
  // empty. `shown` is the used list's entries in order.
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> entries;
    int used;
    int unused;
    std::vector<std::u16string> shown;
  };
  // Alpha, Beta, Gamma ascend and go to the sorted list. Beta, Alpha, Gamma do not, so they keep
  // the definition's order in the value list. Both lists start with a blank entry.
  const Case cases[] = {
      {"ascending", {{"A", "Alpha"}, {"B", "Beta"}, {"C", "Gamma"}}, IDC_ACCOUNT_SORTED_LIST, IDC_ACCOUNT_VALUE_LIST,
       {u" ", u"Alpha", u"Beta", u"Gamma"}},
      {"not ascending", {{"B", "Beta"}, {"A", "Alpha"}, {"C", "Gamma"}}, IDC_ACCOUNT_VALUE_LIST,
       IDC_ACCOUNT_SORTED_LIST, {u" ", u"Beta", u"Alpha", u"Gamma"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreValues({}, {});
    const std::string field = Field("id=\"kind\" type=\"enum\" required=\"no\"", "Kind",
                                    "<metadata type=\"enum\">" + Enumeration(c.entries) + "</metadata>");
    RunAndOk(field, [&](DialogSession& session) {
      Choose(session, u"Kind");
      // Before the first focus only the blank entry is present, so the count is 1.
      EXPECT_EQ(SendMessageW(session.item(IDC_ACCOUNT_VALUE_LIST), CB_GETCOUNT, 0, 0), 1) << "only the blank before";
      // The first focus on the value list fills the entries. It also decides which of the two
      // lists is shown.
      session.focus(IDC_ACCOUNT_VALUE_LIST);
      EXPECT_TRUE(session.visible(c.used));
      EXPECT_FALSE(session.visible(c.unused));
      EXPECT_EQ(SendMessageW(session.item(c.unused), CB_GETCOUNT, 0, 0), 0);
      const HWND list = session.item(c.used);
      std::vector<std::u16string> shown;
      for (LRESULT i = 0; i < SendMessageW(list, CB_GETCOUNT, 0, 0); ++i) {
        // A 64-character buffer holds these short captions and the blank.
        WCHAR text[64] = {};
        SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        shown.emplace_back(text);
      }
      EXPECT_EQ(shown, c.shown);
      EXPECT_EQ(SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0) != 0, c.used == IDC_ACCOUNT_SORTED_LIST);
      // Closes the drop-down before choosing. Only the sorted list had it open.
      SendMessageW(list, CB_SHOWDROPDOWN, FALSE, 0);
      // Index 2 lies past the blank. In the sorted list it is "Beta", with id B; in the value list
      // it is "Alpha", with id A. That gives the expected value and shown text below.
      session.choose(c.used, 2);
      session.click(IDC_ACCOUNT_APPLY);
    });
    EXPECT_EQ(Value(u"kind"), c.used == IDC_ACCOUNT_SORTED_LIST ? u"B" : u"A");
    EXPECT_EQ(Display(u"kind"), c.used == IDC_ACCOUNT_SORTED_LIST ? u"Beta" : u"Alpha");
  }
}

// Typed into a free-text field with listed entries, a caption stores its entry's id (and the caption as shown
// text), an id stands as it is, and anything else is refused with the invalid-value message.
TEST_F(FieldEditors, ATypedCaptionStoresItsEntrysId) {
  // `value` and `display` are what the stores hold after Apply. `refused` expects the
  // invalid-value message box.
  struct Case {
    const char* name;
    std::u16string typed;
    std::optional<std::u16string> value;
    std::optional<std::u16string> display;
    bool refused;
  };
  // "Sales" is a caption and stores D-20 with "Sales" shown. "D-30" is an id and is stored with
  // itself as the shown text. "Marketing" matches neither, and the case expects both stores to end
  // without a "dept" item.
  const Case cases[] = {
      {"caption", u"Sales", u"D-20", u"Sales", false},
      {"id", u"D-30", u"D-30", u"D-30", false},
      {"neither", u"Marketing", std::nullopt, std::nullopt, true},
  };
  // A text-type field carrying enum metadata. It gets the free-text editor while still knowing the
  // listed entries.
  const std::string field = Field("id=\"dept\" type=\"text\" required=\"no\"", "Department", kDepartmentMetadata);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreValues({{u"dept", u"D-10"}}, {{u"dept", u"Design"}});
    // Clears the driver so earlier message boxes are not counted. A refused case queues one box,
    // answered with OK.
    driver().reset();
    if (c.refused) driver().expect_message_box(IDOK);
    RunAndOk(field, [&](DialogSession& session) {
      Choose(session, u"Department");
      // The editor shows the stored id's shown text, "Design" for D-10, not the id itself.
      EXPECT_EQ(session.text(IDC_ACCOUNT_TEXT_EDITOR), u"Design") << "the shown text of the stored id";
      SetText(session, IDC_ACCOUNT_TEXT_EDITOR, c.typed);
      session.click(IDC_ACCOUNT_APPLY);
    });
    EXPECT_EQ(Value(u"dept"), c.value);
    EXPECT_EQ(Display(u"dept"), c.display);
    const auto boxes = driver().message_boxes();
    ASSERT_EQ(boxes.size(), c.refused ? 1u : 0u);
    if (c.refused) {
      EXPECT_EQ(boxes[0].text, u"Invalid value for  Department");
      EXPECT_EQ(boxes[0].caption, u"Attention");
    }
  }
}

// A stored entry that the definition no longer lists goes from both stores, written at once, when the list
// gets the focus.
TEST_F(FieldEditors, AStoredEntryNoLongerListedIsRemovedAtOnce) {
  // D-99 is not among D-10, D-20 and D-30. The "other" item is there to show that only "dept" is
  // removed.
  StoreValues({{u"dept", u"D-99"}, {u"other", u"o"}}, {{u"dept", u"Gone"}, {u"other", u"o"}});
  RunGiven(Definition(kDepartmentField + Field("id=\"other\" type=\"text\" required=\"no\"", "Other")),
           [&](DialogSession& session) {
             Choose(session, u"Department");
             // The stores are read while the dialog is still open, so the removal must already be
             // written when the list gets the focus. Cancel does not undo it.
             session.focus(IDC_ACCOUNT_VALUE_LIST);
             EXPECT_FALSE(Value(u"dept"));
             EXPECT_FALSE(Display(u"dept"));
             EXPECT_EQ(Value(u"other"), u"o");
             session.cancel();
           });
}

// A new value of a parent clears the values of all its descendants.
TEST_F(FieldEditors, ChangingAParentClearsItsDescendants) {
  // Project entries are given for Design and for Sales, and phase entries for Bridge. This makes a
  // chain from department to project to phase.
  const std::string projects = "<metadata type=\"enum\">" + Enumeration({{"P-1", "Bridge"}}, "Design") +
                               Enumeration({{"P-9", "Fair"}}, "Sales") + "</metadata>";
  const std::string phases = "<metadata type=\"enum\">" + Enumeration({{"F-1", "Plan"}}, "Bridge") + "</metadata>";
  const std::string fields =
      kDepartmentField +
      Field("id=\"proj\" type=\"enum\" required=\"always\" dependsfield=\"dept\"", "Project", projects) +
      Field("id=\"phase\" type=\"enum\" required=\"no\" dependsfield=\"proj\"", "Phase", phases);
  StoreValues({{u"dept", u"D-10"}, {u"proj", u"P-1"}, {u"phase", u"F-1"}},
              {{u"dept", u"Design"}, {u"proj", u"Bridge"}, {u"phase", u"Plan"}});
  RunAndOk(fields, [&](DialogSession& session) {
    Choose(session, u"Department");
    session.focus(IDC_ACCOUNT_VALUE_LIST);
    // The department captions (Design, Sales, Admin) do not ascend, but whichever list is visible
    // is used so the step works either way.
    const int list = session.visible(IDC_ACCOUNT_SORTED_LIST) ? IDC_ACCOUNT_SORTED_LIST : IDC_ACCOUNT_VALUE_LIST;
    SendMessageW(session.item(list), CB_SHOWDROPDOWN, FALSE, 0);
    // Index 2 is "Sales", after the blank and "Design".
    session.choose(list, 2);  // Sales
    session.click(IDC_ACCOUNT_APPLY);
    // Department holds D-20, is required and has a value, so it shows image 4. Project is required
    // and was cleared, so it shows 3 with the bare id. Phase is optional and cleared, so it shows
    // 1. The light is red because a required field lacks its value.
    const std::vector<TreeRow> expected{{0, u"Department: Sales", 4, u"dept##D-20"},
                                        {1, u"Project", 3, u"proj"},
                                        {2, u"Phase", 1, u"phase"}};
    EXPECT_EQ(TreeRows(session), expected);
    EXPECT_EQ(IconOf(session, IDC_ACCOUNT_STATUS_LIGHT), OwnIcon(IDI_ACCOUNT_LIGHT_RED));
  });
  EXPECT_EQ(Value(u"dept"), u"D-20");
  EXPECT_FALSE(Value(u"proj"));
  EXPECT_FALSE(Value(u"phase"));
  EXPECT_FALSE(Display(u"phase"));
}

// A stored entry too wide for its list shows whole in the box below it.
TEST_F(FieldEditors, AWideValueShowsTheWideTextBox) {
  // 120 characters are taken as too wide for the list, so the whole text needs the box below.
  const std::u16string wide(120, u'W');
  struct Case {
    const char* name;
    std::u16string display;
    bool shown;
  };
  const Case cases[] = {{"narrow", u"Design", false}, {"wide", wide, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreValues({{u"dept", u"D-10"}}, {{u"dept", c.display}});
    const std::string entries =
        "<metadata type=\"enum\">" + Enumeration({{"D-10", winplat::to_utf8(c.display)}}) + "</metadata>";
    // The only entry's caption is the stored shown text, so the stored id D-10 is still listed and
    // is kept.
    RunGiven(Definition(Field("id=\"dept\" type=\"enum\" required=\"always\"", "Department", entries)),
             [&](DialogSession& session) {
      Choose(session, u"Department");
      EXPECT_EQ(session.visible(IDC_ACCOUNT_WIDE_TEXT), c.shown);
      if (c.shown) {
        EXPECT_EQ(session.text(IDC_ACCOUNT_WIDE_TEXT), c.display);
      }
      session.cancel();
    });
  }
}

// Fields that are not edited here show their hint instead of an editor, and no Apply.
TEST_F(FieldEditors, FieldsNotEditedHereShowTheirHints) {
  // `hint` names the one hint control expected visible, or 0 when the text editor shows instead.
  struct Case {
    const char* name;
    std::string attributes;
    int printTime;
    int hint;  // 0: the editor shows
  };
  // A field with clear="clear" is set per job. From the preferences it shows the print-time hint;
  // at print time it is edited. A required="ondevice" field shows the on-device hint in both
  // places.
  const Case cases[] = {
      {"a field for one job, from the preferences", "required=\"no\" clear=\"clear\"", 0, IDC_ACCOUNT_PRINT_TIME_HINT},
      {"a field for one job, at print time", "required=\"no\" clear=\"clear\"", 1, 0},
      {"a value defined on the printer", "required=\"ondevice\"", 0, IDC_ACCOUNT_ON_DEVICE_HINT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreValues({}, {});
    // The third argument also switches the OK gate on, through RunGiven.
    RunGiven(
        Definition(Field("id=\"job\" type=\"text\" " + c.attributes, "Job")),
        [&](DialogSession& session) {
          EXPECT_EQ(session.visible(IDC_ACCOUNT_TEXT_EDITOR), c.hint == 0);
          EXPECT_EQ(session.visible(IDC_ACCOUNT_APPLY), c.hint == 0);
          // Each hint is visible only when it is the case's hint, so at most one shows.
          for (const int hint : {IDC_ACCOUNT_PRINT_TIME_HINT, IDC_ACCOUNT_ON_DEVICE_HINT}) {
            EXPECT_EQ(session.visible(hint), hint == c.hint) << hint;
          }
          if (c.hint == IDC_ACCOUNT_PRINT_TIME_HINT) {
            EXPECT_EQ(session.text(c.hint), u"This field must be set at print time");
          }
          if (c.hint == IDC_ACCOUNT_ON_DEVICE_HINT) {
            EXPECT_EQ(session.text(c.hint), u"This field must be set in Jiv Ledvin");
          }
          session.cancel();
        },
        c.printTime);
  }
}

// A sovanta field with a shown text applies it unchanged; without one it shows the user-name hint.
TEST_F(FieldEditors, ASovantaFieldAppliesItsShownTextOrShowsTheUserNameHint) {
  // With a stored value the field stays visible but read-only. Apply is disabled, and OK keeps the
  // value and the shown text as they were.
  const std::string field = Field("id=\"_USR\" type=\"text\" required=\"no\" sovanta=\"yes\"", "User");
  StoreValues({{u"_USR", u"bob"}}, {{u"_USR", u"bob"}});
  RunAndOk(field, [&](DialogSession& session) {
    EXPECT_TRUE(session.visible(IDC_ACCOUNT_TEXT_EDITOR));
    EXPECT_FALSE(session.enabled(IDC_ACCOUNT_TEXT_EDITOR));
    EXPECT_FALSE(session.enabled(IDC_ACCOUNT_APPLY));
    EXPECT_EQ(TreeRows(session)[0], (TreeRow{0, u"User: bob", 2, u"_USR##bob"}));
  });
  EXPECT_EQ(Value(u"_USR"), u"bob");
  EXPECT_EQ(Display(u"_USR"), u"bob");

  // Without a value, the hint quotes the user name that Run gives the view.
  StoreValues({}, {});
  RunGiven(Definition(field), [&](DialogSession& session) {
    EXPECT_FALSE(session.visible(IDC_ACCOUNT_TEXT_EDITOR));
    EXPECT_TRUE(session.visible(IDC_ACCOUNT_ON_DEVICE_HINT));
    EXPECT_EQ(session.text(IDC_ACCOUNT_ON_DEVICE_HINT), u"This field is filled in with your user name (alice) when you print.");
    EXPECT_FALSE(session.enabled(IDC_ACCOUNT_APPLY));
    session.cancel();
  });
}

// A dependent field whose parent has no value asks for the parent first.
TEST_F(FieldEditors, ADependentFieldAsksForItsParentFirst) {
  // Nothing is stored, so Department has no value when Project is chosen.
  StoreValues({}, {});
  RunGiven(Definition(kDepartmentField + Field("id=\"proj\" type=\"text\" required=\"no\" dependsfield=\"dept\"", "Project")),
           [&](DialogSession& session) {
             Choose(session, u"Project");
             EXPECT_TRUE(session.visible(IDC_ACCOUNT_PARENT_HINT));
             EXPECT_EQ(session.text(IDC_ACCOUNT_PARENT_HINT), u"Please, first define Department");
             EXPECT_FALSE(session.visible(IDC_ACCOUNT_APPLY));
             EXPECT_FALSE(session.visible(IDC_ACCOUNT_TEXT_EDITOR));
             session.cancel();
           });
}

}  // namespace
