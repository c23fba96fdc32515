// The Custom size dialog on the real registry and the spooler's forms: the tree and its padlocks, the buttons
// by the typed name, saving (landscape, replace Yes and No, standard names, full lists), delete, Close and the
// close box, texts and help.

#include <cctype>
#include <string>
#include <vector>

#include "custom_full_paper_test_support.h"
#include "entry/dialog_requests.h"
#include "profiles/tests/recorded_errors.h"
#include "profiles/custom_size_warnings_ids.h"
#include "sheet/page_size_embedded.h"

namespace custom_size_test {
namespace {

TEST_F(CustomFullPaperTest, ButtonsFollowTheTypedName) {
  StoreShared({Size(u"Shared one", 300, 400)});
  StoreLocal({Size(u"Mine", 300, 500)});
  struct Case {
    bool writeAccess;
    std::u16string typed;
    Buttons buttons;
  };
  const Case cases[] = {
      {true, u"", {false, false, false}},           {true, u"Shared one", {true, false, true}},
      {true, u"Mine", {false, true, true}},         {true, u"New", {true, true, false}},
      {true, u"mine", {true, true, false}},         {false, u"Shared one", {false, false, false}},
      {false, u"Mine", {false, true, true}},        {false, u"New", {false, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(winplat::to_utf8(c.typed) + (c.writeAccess ? " with" : " without") + " write access");
    // The write-access cases are listed first, because the denial set here is only lifted in
    // TearDown and so stays in force for every later case.
    if (!c.writeAccess) DenySharedWrites();
    RunDialog([&](DialogSession& s) {
      EXPECT_EQ(ButtonsOf(s), (Buttons{false, false, false})) << "nothing typed yet";
      // Typing "x" first means the empty case also changes the name from some text to none, rather
      // than leaving the field as it opened.
      s.type(IDC_CUSTOM_NAME, u"x");
      s.type(IDC_CUSTOM_NAME, c.typed);
      // Expected fields are Save to Share, Save as Local and Delete. "mine" counts as a new name
      // next to the stored "Mine", so the name match is case-sensitive. Without write access, Save
      // to Share stays off for every name, and Delete is on only for the local entry.
      EXPECT_EQ(ButtonsOf(s), c.buttons);
      s.ok();
    });
  }
}

TEST_F(CustomFullPaperTest, TreeShowsBothListsWithTheirPadlocks) {
  StoreShared({Size(u"Poster", 600, 900), Size(u"Banner", 914, 3000)});
  StoreLocal({Size(u"Mine", 300, 500)});
  for (const bool writeAccess : {true, false}) {
    SCOPED_TRACE(writeAccess);
    if (!writeAccess) DenySharedWrites();
    RunDialog([&](DialogSession& s) {
      // The first root holds the shared list and the one after it the local list, as SharedRoot
      // and LocalRoot walk them.
      EXPECT_EQ(ItemText(s, SharedRoot(s)), u"Shared page sizes");
      // The first 20 characters are exactly "Local page sizes for"; only its last character is
      // checked beyond that.
      EXPECT_EQ(ItemText(s, LocalRoot(s)).substr(0, 20), u"Local page sizes for");
      EXPECT_EQ(ItemText(s, LocalRoot(s)).back(), u' ');
      EXPECT_EQ(Children(s, SharedRoot(s)), (std::vector<std::u16string>{u"Poster", u"Banner"}));
      EXPECT_EQ(Children(s, LocalRoot(s)), std::vector<std::u16string>{u"Mine"});
      // Image 2 is the open padlock and 1 the closed one. The local root is open in both runs, and
      // a size entry has image 0.
      EXPECT_EQ(Image(s, SharedRoot(s)), writeAccess ? 2 : 1) << "open or closed padlock";
      EXPECT_EQ(Image(s, LocalRoot(s)), 2);
      EXPECT_EQ(Image(s, Child(s, LocalRoot(s), u"Mine")), 0);
      EXPECT_TRUE(s.enabled(IDC_CUSTOM_EXPORT_ALL));
      EXPECT_EQ(s.caption(), u"Custom size");
      EXPECT_EQ(s.text(IDC_CUSTOM_SAVE_SHARED), u"Save to Share");
      EXPECT_EQ(s.text(IDC_CUSTOM_SOURCE_LABEL), u"Create a size from");
      s.ok();
    });
    // The dialog was only looked at, so it reports no change.
    EXPECT_FALSE(modified_);
  }
}

TEST_F(CustomFullPaperTest, LandscapeSizeIsSavedPortraitAfterTheMessage) {
  // The answer is queued before the dialog runs, because the message box opens from inside the
  // Save click.
  driver().expect_message_box(IDOK);
  RunDialog([&](DialogSession& s) {
    Enter(s, u"420", u"297", u"Wide");
    s.click(IDC_CUSTOM_SAVE_LOCAL);
    // The typed 420 x 297 is turned so that the shorter side is the width: 297 wide and 420 long.
    EXPECT_EQ(s.text(IDC_CUSTOM_WIDTH_MM), u"297");
    EXPECT_EQ(s.text(IDC_CUSTOM_LENGTH_MM), u"420");
    EXPECT_EQ(Children(s, LocalRoot(s)), std::vector<std::u16string>{u"Wide"});
    EXPECT_FALSE(s.enabled(IDC_CUSTOM_SAVE_SHARED));
    EXPECT_FALSE(s.enabled(IDC_CUSTOM_DELETE));
    s.ok();
  });
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, dialog_test::TextOf(3355));
  EXPECT_EQ(Boxes()[0].caption, u"Attention");
  const std::vector<CustomSizeEntry> local = StoredLocal();
  ASSERT_EQ(local.size(), 1u);
  // Stored in tenths of a millimetre: 297 mm is 2970 and 420 mm is 4200.
  EXPECT_EQ(local[0].width, 2970);
  EXPECT_EQ(local[0].length, 4200);
  // 297 mm is 11.69 in, stored as 1169, and 420 mm is 16.535 in, stored as 1653.
  EXPECT_EQ(local[0].widthInch, 1169);
  EXPECT_EQ(local[0].lengthInch, 1653);
  EXPECT_EQ(local[0].flagWord, 0);
  EXPECT_TRUE(modified_);
}

TEST_F(CustomFullPaperTest, ReplaceQuestionDecidesWhetherTheSizeChanges) {
  struct Case {
    int answer;  // IDYES or IDNO in the question
    std::int32_t storedLength;
  };
  for (const Case& c : {Case{IDYES, 5000}, Case{IDNO, 4000}}) {
    SCOPED_TRACE(c.answer);
    // Storing 300 x 400 again on each pass keeps the second case from seeing the 500 written by
    // the first.
    StoreLocal({Size(u"Poster", 300, 400)});
    RunDialog([&](DialogSession& s) {
      // The replace question is a nested modal dialog opened by the Save click, so its handler
      // must be queued before the click.
      driver().expect_dialog([&](DialogSession& question) { question.click(c.answer); });
      Enter(s, u"300", u"500", u"Poster");
      s.click(IDC_CUSTOM_SAVE_LOCAL);
      EXPECT_EQ(Children(s, LocalRoot(s)), std::vector<std::u16string>{u"Poster"});
      s.ok();
    });
    const std::vector<CustomSizeEntry> local = StoredLocal();
    ASSERT_EQ(local.size(), 1u);
    // Yes writes the typed 500 mm as 5000 tenths, while No keeps the stored 400 mm as 4000.
    EXPECT_EQ(local[0].length, c.storedLength);
  }
  // The same size again: no question, nothing visible, but the lists count as changed.
  RunDialog([&](DialogSession& s) {
    // After the No case the store still holds 300 x 400, so this entry matches exactly.
    Enter(s, u"300", u"400", u"Poster");
    s.click(IDC_CUSTOM_SAVE_LOCAL);
    s.ok();
  });
  EXPECT_TRUE(modified_);
}

TEST_F(CustomFullPaperTest, StandardSizeNameIsRefusedInAnyLetterCase) {
  std::u16string standard;
  {
    // The block ends the list's lifetime once the first standard name has been copied out.
    CPageSizeEmbedded sizes(&context_, nullptr);
    ASSERT_GT(sizes.GetCount(), 0);
    sizes.GetName(&standard, 0);
  }
  std::u16string swapped = standard;
  for (char16_t& c : swapped) {
    // The `c < 128` guard keeps non-ASCII code units away from the `<cctype>` functions, whose
    // argument must fit an unsigned char. Only ASCII letters have their case swapped.
    if (c < 128 && std::isalpha(static_cast<int>(c))) {
      c = static_cast<char16_t>(std::isupper(static_cast<int>(c)) ? std::tolower(static_cast<int>(c))
                                                                   : std::toupper(static_cast<int>(c)));
    }
  }
  for (const std::u16string& name : {standard, swapped}) {
    SCOPED_TRACE(winplat::to_utf8(name));
    // Clearing the driver drops the previous name's box, so that Boxes() holds only this run's
    // box.
    driver().reset();
    driver().expect_message_box(IDOK);
    RunDialog([&](DialogSession& s) {
      // Only the first 31 characters are typed.
      Enter(s, u"300", u"400", name.substr(0, 31));
      s.click(IDC_CUSTOM_SAVE_LOCAL);
      // After the refusal the name field is emptied and no entry is added to the tree.
      EXPECT_EQ(s.text(IDC_CUSTOM_NAME), u"");
      EXPECT_TRUE(Children(s, LocalRoot(s)).empty());
      s.ok();
    });
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, u"Error");
    EXPECT_TRUE(StoredLocal().empty());
  }
}

TEST_F(CustomFullPaperTest, TheHundredAndFirstEntryIsRefusedNamingItsList) {
  // Both lists hold 100 entries, "Size 0" to "Size 99", so either Save button meets a full list.
  StoreLocal(FullList());
  StoreShared(FullList());
  struct Case {
    int button;
    const char16_t* text;
  };
  for (const Case& c : {Case{IDC_CUSTOM_SAVE_LOCAL, u"Your list of local sizes is full (100 entries)."},
                        Case{IDC_CUSTOM_SAVE_SHARED, u"Your list of shared sizes is full (100 entries)."}}) {
    driver().reset();
    driver().expect_message_box(IDOK);
    RunDialog([&](DialogSession& s) {
      Enter(s, u"300", u"400", u"One more");
      s.click(c.button);
      s.ok();
    });
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, c.text);
    EXPECT_EQ(Boxes()[0].caption, u"Warning");
    // Only the icon bits of the box type are compared; the button bits are masked off.
    EXPECT_EQ(Boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    // Neither list grows, and nothing is lost from the list that was not involved.
    EXPECT_EQ(StoredLocal().size(), 100u);
    EXPECT_EQ(StoredShared().size(), 100u);
  }
}

TEST_F(CustomFullPaperTest, DeletingTheLastEntriesDisablesExport) {
  StoreShared({Size(u"Poster", 600, 900)});
  StoreLocal({Size(u"Mine", 300, 500)});
  RunDialog([&](DialogSession& s) {
    s.choose_tree_item(IDC_CUSTOM_TREE, Child(s, LocalRoot(s), u"Mine"));
    EXPECT_EQ(s.text(IDC_CUSTOM_NAME), u"Mine");
    EXPECT_EQ(s.text(IDC_CUSTOM_WIDTH_MM), u"300");
    EXPECT_EQ(s.text(IDC_CUSTOM_LENGTH_MM), u"500");
    // A selected local entry enables Save as Local and Delete, but not Save to Share.
    EXPECT_EQ(ButtonsOf(s), (Buttons{false, true, true}));
    s.click(IDC_CUSTOM_DELETE);
    EXPECT_EQ(s.text(IDC_CUSTOM_NAME), u"");
    EXPECT_FALSE(s.enabled(IDC_CUSTOM_DELETE));
    // Export stays on while the shared list still holds Poster.
    EXPECT_TRUE(s.enabled(IDC_CUSTOM_EXPORT_ALL));
    s.choose_tree_item(IDC_CUSTOM_TREE, Child(s, SharedRoot(s), u"Poster"));
    EXPECT_EQ(ButtonsOf(s), (Buttons{true, false, true}));
    s.click(IDC_CUSTOM_DELETE);
    // With both lists now empty, Export all is disabled.
    EXPECT_FALSE(s.enabled(IDC_CUSTOM_EXPORT_ALL));
    s.ok();
  });
  EXPECT_TRUE(StoredLocal().empty());
  EXPECT_TRUE(StoredShared().empty());
}

TEST_F(CustomFullPaperTest, CloseBoxStoresNothingButReportsTheChange) {
  StoreLocal({Size(u"Mine", 300, 500)});
  // The close box ends the run with IDCANCEL.
  EXPECT_EQ(RunDialog([&](DialogSession& s) {
              Enter(s, u"400", u"600", u"Other");
              s.click(IDC_CUSTOM_SAVE_LOCAL);
              SendMessageW(s.handle(), WM_CLOSE, 0, 0);
            }),
            IDCANCEL);
  // The save inside the run is still reported as a change, although the store below keeps only the
  // original entry.
  EXPECT_TRUE(modified_);
  EXPECT_EQ(Names(StoredLocal()), std::vector<std::u16string>{u"Mine"});
}

TEST_F(CustomFullPaperTest, CloseWritesTheSharedListOnlyWithWriteAccess) {
  StoreShared({Size(u"Poster", 600, 900)});
  DenySharedWrites();
  RunDialog([&](DialogSession& s) {
    s.choose_tree_item(IDC_CUSTOM_TREE, Child(s, SharedRoot(s), u"Poster"));
    // Without write access, a selected shared entry leaves all three buttons off.
    EXPECT_EQ(ButtonsOf(s), (Buttons{false, false, false}));
    Enter(s, u"300", u"400", u"Mine");
    s.click(IDC_CUSTOM_SAVE_LOCAL);
    s.ok();
  });
  EXPECT_EQ(Names(StoredLocal()), std::vector<std::u16string>{u"Mine"});
  // OK writes the local list, but the shared list stays as it was stored.
  EXPECT_EQ(Names(StoredShared()), std::vector<std::u16string>{u"Poster"});
}

// The dialog stays open with the user's edits after the error, and Close writes them once the store takes them.
TEST_F(CustomFullPaperTest, CloseTellsOfAListTheRegistryRefusedAndKeepsTheDialogOpen) {
  RecordedErrors recorded;
  // Errors are routed to `recorded` for this run, and the previous handler is put back after the
  // run.
  DialogRequests* previous = InstallDialogs(&recorded);
  const INT_PTR result = RunDialog([&](DialogSession& s) {
    Enter(s, u"300", u"400", u"Kept");
    s.click(IDC_CUSTOM_SAVE_LOCAL);
    // The printer no longer names the user's key: the local list cannot be written.
    DWORD type = 0;
    DWORD needed = 0;
    // The printer value is read into 512 bytes, with its type and length, so that it can be
    // written back unchanged later.
    std::vector<BYTE> keyName(512);
    ASSERT_EQ(GetPrinterDataW(printer_, const_cast<LPWSTR>(kUserKeyValue), &type, keyName.data(),
                              static_cast<DWORD>(keyName.size()), &needed),
              static_cast<DWORD>(ERROR_SUCCESS));
    // With the value gone, writing the local list at OK fails.
    ASSERT_EQ(DeletePrinterDataW(printer_, const_cast<LPWSTR>(kUserKeyValue)), static_cast<DWORD>(ERROR_SUCCESS));
    s.ok();
    // The first OK failed and left the dialog open, with the saved entry still in the tree.
    ASSERT_TRUE(IsWindow(s.handle()));
    EXPECT_EQ(Children(s, LocalRoot(s)), std::vector<std::u16string>{u"Kept"});
    // The value is written back with the length `needed` returned by the read, so the second OK
    // can write the list.
    ASSERT_EQ(SetPrinterDataW(printer_, const_cast<LPWSTR>(kUserKeyValue), type, keyName.data(), needed),
              static_cast<DWORD>(ERROR_SUCCESS));
    s.ok();
  });
  InstallDialogs(previous);
  // The run ends through the second OK.
  EXPECT_EQ(result, IDOK);
  ASSERT_EQ(recorded.errors.size(), 1u);
  // Exactly one error is reported, from the first OK, and its code carries ERROR_CANTOPEN in the
  // upper 16 bits.
  EXPECT_EQ(recorded.errors[0].errorCode, ERROR_CANTOPEN << 16);
  EXPECT_EQ(Names(StoredLocal()), std::vector<std::u16string>{u"Kept"});
}

TEST_F(CustomFullPaperTest, EntryWiderThanThePrinterShowsTheMaximum) {
  // 1000 mm is wider than the 914 mm maximum set in SetUp.
  CustomSizeEntry wide = Size(u"Too wide", 1000, 2000);
  StoreLocal({wide});
  RunDialog([&](DialogSession& s) {
    s.choose_tree_item(IDC_CUSTOM_TREE, Child(s, LocalRoot(s), u"Too wide"));
    // The shown width is cut to 914 mm, while the length of 2000 mm lies within range and is shown
    // as stored.
    EXPECT_EQ(s.text(IDC_CUSTOM_WIDTH_MM), u"914");
    EXPECT_EQ(s.text(IDC_CUSTOM_LENGTH_MM), u"2000");
    s.ok();
  });
  // Shown corrected, stored as it was: nothing else changed the lists.
  EXPECT_EQ(StoredLocal()[0].width, 10000);
}

TEST_F(CustomFullPaperTest, HelpOpensEachControlsTopic) {
  const dialog_test::HelpRow rows[] = {
      {IDC_CUSTOM_WIDTH_MM, u"M026376"},   {IDC_CUSTOM_NAME, u"M026379"},   {IDC_CUSTOM_SOURCE, u"M026377"},
      {IDC_CUSTOM_SAVE_SHARED, u"M026246"}, {IDC_CUSTOM_TREE, u"M026378"}, {IDC_CUSTOM_DELETE, u"M026380"},
      {IDC_CUSTOM_IMPORT, u"M094958"},     {IDC_CUSTOM_WIDTH_LABEL, u""},
  };
  // The dialog has no Cancel button: each run ends by its close box.
  for (const dialog_test::HelpRow& row : rows) {
    // row.first is the control whose help is asked for, and row.second is the topic expected for
    // it.
    SCOPED_TRACE(row.first);
    RunDialog([&](DialogSession& s) {
      AskHelp(s, row.first);
      SendMessageW(s.handle(), WM_CLOSE, 0, 0);
    });
    // ShownTopics is compared after each run, so every row checks only its own control's topic.
    EXPECT_EQ(ShownTopics(), TopicsOf(row.second));
  }
}

}  // namespace
}  // namespace custom_size_test
