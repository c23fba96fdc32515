// The accounting dialog as a whole: a given definition at print time, the download from the printer's host
// with its failures and fall-backs, the cache file, Refresh, Browse, and what OK and Cancel write.

#include "account_view_test_support.h"
#include "base/winplat.h"
#include "refused_registry_writes.h"
#include "store/accounting_store.h"

namespace {

using namespace account_view_test;

// Rows read as depth, text, image, id: the required "acct" shows image 3 and the optional "note"
// image 1, their positions in kTreeImageIcons.
const std::string kFields = Field("id=\"acct\" type=\"text\" required=\"always\"", "Account") +
                            Field("id=\"note\" type=\"text\" required=\"no\"", "Note");

class AccountView : public AccountViewTest {
 protected:
  // A file of the machine root by its Windows path.
  std::filesystem::path Mapped(const std::u16string& path) const {
    // A Windows path that cannot be mapped fails the test and yields an empty path.
    const auto mapped = winplat::map_path(path);
    EXPECT_TRUE(mapped.has_value());
    return mapped.value_or(std::filesystem::path());
  }
  // Writes the file and records its path under "C532", the value the tests later read back as the
  // cache path.
  void WriteCache(const std::u16string& path, const std::string& bytes) {
    store_test::WriteFileBytes(Mapped(path), bytes);
    SetStoredText(u"C532", path);
  }
  // Sets "8F1B" directly, so a test can tell whether the dialog's ending wrote it again.
  static void SetFlag(std::int32_t flag) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, store_test::kStorePath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, u"8F1B", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&flag), sizeof flag),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  // Runs the dialog as the preferences do: it fetches the definition itself.
  INT_PTR RunFetching(const winplat::ui::DialogScript& script, int urlCheck = 0, int reportErrors = 0,
                      int* fallBack = nullptr, const char16_t* host = kWideHost) {
    // Only urlCheck, reportErrors and host are set; the view then fetches the definition itself.
    return Run(
        [&](CAccountView& view) {
          view.urlCheck = urlCheck;
          view.reportErrors = reportErrors;
          view.host = host;
        },
        script, fallBack);
  }
};

// The given definition adds "job" (clear) and "who" (clear with sovanta "yes"). At the start the
// stored "job" value goes while "who" and "note" stay, and only "job" enters the clear list.
TEST_F(AccountView, APrintTimeDefinitionIsNeverDownloadedAndItsOneJobValuesGo) {
  const std::string fields = kFields + Field("id=\"job\" type=\"text\" required=\"no\" clear=\"clear\"", "Job") +
                             Field("id=\"who\" type=\"text\" required=\"no\" clear=\"clear\" sovanta=\"yes\"", "Who");
  StoreValues({{u"job", u"j1"}, {u"who", u"w1"}, {u"note", u"n"}}, {{u"job", u"j1"}, {u"who", u"w1"}, {u"note", u"n"}});
  // A different definition is served, so any request made would show up in requests().
  Serve(Definition(kFields));
  std::optional<std::u16string> valuesShown;
  EXPECT_EQ(RunGiven(Definition(fields),
                     [&](DialogSession& session) {
                       // Read while the dialog is still open.
                       valuesShown = StoredText(u"F3218");
                       EXPECT_FALSE(session.visible(IDC_ACCOUNT_REFRESH));
                       // "acct" is required always and has no value, so GateOk disables OK.
                       EXPECT_FALSE(session.enabled(IDC_ACCOUNT_OK)) << "the account is still missing";
                       session.cancel();
                     },
                     1),
            IDCANCEL);
  EXPECT_TRUE(server_.requests().empty());
  ASSERT_TRUE(valuesShown);
  EXPECT_FALSE(ItemOf(*valuesShown, u"job")) << "a one-job value goes before the tree is shown";
  EXPECT_EQ(ItemOf(*valuesShown, u"who"), u"w1") << "the sovanta mode fills it for every job";
  EXPECT_EQ(ItemOf(*valuesShown, u"note"), u"n");
  const auto clearList = StoredText(u"F3220");
  ASSERT_TRUE(clearList);
  EXPECT_EQ(*clearList, Items({{u"job", u"clear"}}));
}

// One request goes to kDefinitionPath, and the cache path is stored with an existing file. The
// flag reads 1 because "acct" still lacks a value; the OK cases below show 0 once it has one.
TEST_F(AccountView, FromThePreferencesTheDefinitionIsDownloadedAndCached) {
  Serve(Definition(kFields));
  std::vector<TreeRow> rows;
  EXPECT_EQ(RunFetching([&](DialogSession& session) {
              rows = TreeRows(session);
              EXPECT_TRUE(session.visible(IDC_ACCOUNT_REFRESH));
              session.click(IDC_ACCOUNT_OK);
            }),
            IDOK);
  ASSERT_EQ(server_.requests().size(), 1u);
  EXPECT_EQ(server_.requests()[0].target, kDefinitionPath);
  const std::vector<TreeRow> expected{{0, u"Account", 3, u"acct"}, {0, u"Note", 1, u"note"}};
  EXPECT_EQ(rows, expected);
  const auto cachePath = StoredText(u"C532");
  ASSERT_TRUE(cachePath);
  EXPECT_TRUE(std::filesystem::exists(Mapped(*cachePath))) << utf8(*cachePath);
  EXPECT_EQ(StoredFlag(), 1);
  EXPECT_FALSE(StoredText(u"F3218")) << "no value changed";
}

// Neither submission mode is supported, so exactly one error is reported, with code 1014 and the
// host as its insert. None of the three stored values is written.
TEST_F(AccountView, AHostWithoutSubmissionGivesTheNotConfiguredNotice) {
  const std::string submission =
      "<submission><insamefile supported=\"false\"/><inseparatefile supported=\"false\"/></submission>";
  Serve(Definition(kFields, submission));
  EXPECT_EQ(RunFetching(nullptr), IDOK);
  ASSERT_EQ(dialogs_.errors.size(), 1u);
  EXPECT_EQ(dialogs_.errors[0].errorCode, 1014);
  EXPECT_EQ(dialogs_.errors[0].firstInsert, kWideHost);
  EXPECT_NE(dialogs_.errors[0].parent, nullptr);
  EXPECT_EQ(dialogs_.errors[0].resourceModule, CaldraInstance());
  for (const char16_t* name : {u"F3218", u"F3219", u"8F1B"}) EXPECT_FALSE(StoredBytes(name)) << utf8(name);
}

TEST_F(AccountView, AFailedDownloadIsReportedOrFallsBack) {
  struct Case {
    const char* name;
    int status;
    const char16_t* host;
    int reportErrors;
    std::vector<int> codes;
    int fallBack;
  };
  // Only reportErrors 1 adds a second report and leaves fallBack 0; the other values report once
  // and set fallBack to 1.
  const Case cases[] = {
      {"a failed request, reported", 500, kWideHost, 1, {1013, 1013}, 0},
      {"a failed request, not reported", 500, kWideHost, 0, {1013}, 1},
      {"report errors other than 1", 500, kWideHost, 2, {1013}, 1},
  };
  const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs_.errors.clear();
    std::vector<HCURSOR> cursors;
    // Records the cursor at each reported error.
    dialogs_.duringError = [&cursors] { cursors.push_back(GetCursor()); };
    // A known prior cursor, so the test can check it is restored afterwards.
    SetCursor(nullptr);
    Serve("server error", c.status);
    // -1 shows whether the run wrote fallBack at all.
    int fallBack = -1;
    EXPECT_EQ(RunFetching(nullptr, 0, c.reportErrors, &fallBack, c.host), IDCANCEL);
    EXPECT_EQ(ErrorCodes(), c.codes);
    ASSERT_FALSE(cursors.empty());
    EXPECT_EQ(cursors.front(), wait) << "the download's failure is told while the wait cursor shows";
    if (cursors.size() > 1) {
      EXPECT_NE(cursors.back(), wait) << "the dialog's own report comes after it";
    }
    EXPECT_EQ(GetCursor(), nullptr) << "the cursor from before comes back";
    EXPECT_EQ(fallBack, c.fallBack);
    EXPECT_FALSE(StoredBytes(u"8F1B"));
  }
  dialogs_.duringError = nullptr;
}

// An empty host makes 1012 the last reported code and sets fallBack to 1.
TEST_F(AccountView, AFailedOpenIsReportedAsMissingComponents) {
  int fallBack = -1;
  EXPECT_EQ(RunFetching(nullptr, 0, 0, &fallBack, u""), IDCANCEL);
  const std::vector<int> codes = ErrorCodes();
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(codes.back(), 1012);
  EXPECT_EQ(fallBack, 1);
}

// With urlCheck -1 and a cache file present, no request is made. The tree comes from the file, the
// storage folder shows its directory, and the file is left as it was.
TEST_F(AccountView, AnUnchangedDefinitionComesFromTheCacheFile) {
  const std::u16string cachePath = u"C:\\cache\\fields.xml";
  WriteCache(cachePath, Definition(Field("id=\"cached\" type=\"text\" required=\"no\"", "Cached")));
  Serve(Definition(kFields));
  std::vector<TreeRow> rows;
  EXPECT_EQ(RunFetching(
                [&](DialogSession& session) {
                  rows = TreeRows(session);
                  EXPECT_EQ(session.text(IDC_ACCOUNT_STORAGE_FOLDER), u"C:\\cache");
                  session.click(IDC_ACCOUNT_OK);
                },
                -1),
            IDOK);
  EXPECT_TRUE(server_.requests().empty());
  EXPECT_EQ(rows, (std::vector<TreeRow>{{0, u"Cached", 1, u"cached"}}));
  EXPECT_EQ(store_test::FileBytes(Mapped(cachePath)),
            Definition(Field("id=\"cached\" type=\"text\" required=\"no\"", "Cached")))
      << "a definition read from the cache file is not saved again";
}

// An empty cache file still leads to a download. The second run, with a failing server, an emptied
// store and an empty cache file again, ends with IDOK and writes no flag.
TEST_F(AccountView, AnEmptyCacheFileDownloadsAndAGivenUpDownloadWritesNothing) {
  WriteCache(u"C:\\cache\\fields.xml", "");
  Serve(Definition(kFields));
  std::vector<TreeRow> rows;
  EXPECT_EQ(RunFetching(
                [&](DialogSession& session) {
                  rows = TreeRows(session);
                  session.click(IDC_ACCOUNT_OK);
                },
                -1),
            IDOK);
  EXPECT_EQ(server_.requests().size(), 1u);
  EXPECT_EQ(rows.size(), 2u);

  Serve("server error", 500);
  // Clears the whole store key, cache path included; WriteCache records it again next.
  RegDeleteTreeW(HKEY_CURRENT_USER, store_test::kStorePath);
  WriteCache(u"C:\\cache\\fields.xml", "");
  EXPECT_EQ(RunFetching(nullptr, -1), IDOK);
  EXPECT_FALSE(StoredBytes(u"8F1B")) << "nothing written";
}

// An answer that is no definition falls back to the cache file, read as the XML it is (UTF-8 here).
TEST_F(AccountView, AnAnswerThatIsNoDefinitionFallsBackToTheCacheFile) {
  WriteCache(u"C:\\cache\\fields.xml",
             Definition(Field("id=\"cost\" type=\"text\" required=\"no\"", "Kostenstelle Stra\xC3\x9F" "e \xE2\x82\xAC")));
  // An HTML answer is no definition; the fall-back takes place without any error report.
  Serve("<html>maintenance</html>");
  std::vector<TreeRow> rows;
  EXPECT_EQ(RunFetching([&](DialogSession& session) {
              rows = TreeRows(session);
              session.cancel();
            }),
            IDCANCEL);
  EXPECT_EQ(rows, (std::vector<TreeRow>{{0, u"Kostenstelle Straße €", 1, u"cost"}}));
  EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(AccountView, RefreshEmptiesAndRefillsTheTree) {
  Serve(Definition(kFields));
  std::vector<TreeRow> rows;
  EXPECT_EQ(RunFetching([&](DialogSession& session) {
              // Selecting "Note" first shows that a refresh moves the selection to the new root.
              session.choose_tree_item(IDC_ACCOUNT_FIELD_TREE, ItemStartingWith(session, u"Note"));
              EXPECT_EQ(session.text(IDC_ACCOUNT_CAPTION), u"Note");
              // Dependent fields of the new definition find their parents among its fields only.
              Serve(Definition(Field("id=\"fresh\" type=\"text\" required=\"no\"", "Fresh") +
                               Field("id=\"gone\" type=\"text\" required=\"no\" dependsfield=\"acct\"", "Gone") +
                               Field("id=\"acct\" type=\"text\" required=\"no\"", "New account") +
                               Field("id=\"late\" type=\"text\" required=\"no\" dependsfield=\"acct\"", "Late") +
                               Field("id=\"other\" type=\"text\" required=\"no\"", "Other") +
                               Field("id=\"sub\" type=\"text\" required=\"no\" dependsfield=\"other\"", "Sub")));
              session.click(IDC_ACCOUNT_REFRESH);
              rows = TreeRows(session);
              EXPECT_EQ(session.text(IDC_ACCOUNT_CAPTION), u"Fresh") << "the new tree's first field is selected";
              EXPECT_EQ(TreeOf(session).GetSelectedItem(), TreeOf(session).GetRootItem());
              EXPECT_TRUE(session.enabled(IDC_ACCOUNT_REFRESH));
              session.cancel();
            }),
            IDCANCEL);
  // One request comes from the initial fetch and one from Refresh.
  EXPECT_EQ(server_.requests().size(), 2u);
  EXPECT_EQ(rows, (std::vector<TreeRow>{{0, u"Fresh", 1, u"fresh"},
                                        {0, u"New account", 1, u"acct"},
                                        {1, u"Late", 1, u"late"},
                                        {0, u"Other", 1, u"other"},
                                        {1, u"Sub", 1, u"sub"}}));
}

// A failing Refresh ends the dialog with IDOK after a single report of 1013, and neither value
// store is written.
TEST_F(AccountView, ARefreshThatGivesUpEndsAsOk) {
  Serve(Definition(kFields));
  EXPECT_EQ(RunFetching([&](DialogSession& session) {
              Serve("server error", 500);
              session.click(IDC_ACCOUNT_REFRESH);
              EXPECT_TRUE(session.ended());
            }),
            IDOK);
  EXPECT_EQ(ErrorCodes(), (std::vector<int>{1013}));
  EXPECT_FALSE(StoredBytes(u"F3218")) << "nothing written";
  EXPECT_FALSE(StoredBytes(u"F3219"));
}

TEST_F(AccountView, BrowseChoosesWhereOkSavesTheDefinition) {
  const std::u16string storeName = store_test::kStoreName;
  std::filesystem::create_directories(Mapped(u"C:\\accounting"));
  Serve(Definition(kFields));
  // Queued answers for the two Browse clicks, in order; the empty answer cancels the first.
  driver().expect_choice(u"");
  driver().expect_choice(u"C:\\accounting");
  EXPECT_EQ(RunFetching([&](DialogSession& session) {
              const auto cacheBefore = StoredText(u"C532");
              const std::u16string folderBefore = session.text(IDC_ACCOUNT_STORAGE_FOLDER);
              session.click(IDC_ACCOUNT_BROWSE);
              EXPECT_EQ(StoredText(u"C532"), cacheBefore) << "a cancelled Browse changes nothing";
              EXPECT_EQ(session.text(IDC_ACCOUNT_STORAGE_FOLDER), folderBefore);
              session.click(IDC_ACCOUNT_BROWSE);
              // The chosen folder is shown with a trailing backslash, and the cache path becomes
              // that folder plus the store name.
              EXPECT_EQ(session.text(IDC_ACCOUNT_STORAGE_FOLDER), u"C:\\accounting\\");
              EXPECT_EQ(StoredText(u"C532"), u"C:\\accounting\\" + storeName);
              session.click(IDC_ACCOUNT_OK);
            }),
            IDOK);
  const std::filesystem::path saved = Mapped(u"C:\\accounting\\" + storeName);
  ASSERT_TRUE(std::filesystem::exists(saved));
  EXPECT_NE(store_test::FileBytes(saved).find("Account"), std::string::npos);
  const auto calls = driver().shell_calls();
  // Both calls are the two Browse dialogs; no other shell call is made.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].call, "SHBrowseForFolderW");
  EXPECT_EQ(calls[0].title, u"Save XML file");
}

// OK writes the stores only after a change, the values-missing flag always; Cancel writes nothing.
TEST_F(AccountView, OkWritesTheStoresOnlyAfterAChange) {
  struct Case {
    const char* name;
    std::u16string typed;  // empty: nothing applied
    int button;
    bool storesWritten;
    std::int32_t flag;
  };
  // Set after the start has written the flag. Cancel leaves 7, while OK writes 1 or 0 according to
  // whether "acct" has a value.
  constexpr std::int32_t kUntouched = 7;
  const Case cases[] = {
      {"OK without a change", u"", IDC_ACCOUNT_OK, false, 1},
      {"OK after a change", u"42", IDC_ACCOUNT_OK, true, 0},
      {"Cancel after a change", u"42", IDCANCEL, false, kUntouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty store.
    RegDeleteTreeW(HKEY_CURRENT_USER, store_test::kStorePath);
    EXPECT_EQ(RunGiven(Definition(kFields),
                       [&](DialogSession& session) {
                         // The merge of the stored values at the start writes the flag; the ending is tested.
                         SetFlag(kUntouched);
                         if (!c.typed.empty()) {
                           SetWindowTextW(session.item(IDC_ACCOUNT_TEXT_EDITOR), c.typed.c_str());
                           session.click(IDC_ACCOUNT_APPLY);
                         }
                         session.click(c.button);
                       }),
              c.button == IDCANCEL ? IDCANCEL : IDOK);
    EXPECT_EQ(StoredText(u"F3218").has_value(), c.storesWritten);
    EXPECT_EQ(StoredText(u"F3219").has_value(), c.storesWritten);
    if (c.storesWritten) {
      // The editor edits the selected field, the root "Account", so the typed "42" becomes acct's
      // value.
      EXPECT_EQ(ItemOf(*StoredText(u"F3218"), u"acct"), c.typed);
    }
    EXPECT_EQ(StoredFlag(), c.flag);
  }
}

// Values that the store refuses are not lost: OK tells the user and the dialog stays open for another try.
TEST_F(AccountView, OkWithRefusedValuesShowsTheErrorAndStaysOpen) {
  store_test::RefuseRegistryWrites("F3219");
  // A direct write first confirms that the store refuses; its code is repeated in the failure
  // message below.
  const LONG refusal = WriteStoredValues(CXMLString(), CXMLString(), printer_);
  ASSERT_NE(refusal, ERROR_SUCCESS) << "the refusal holds";
  bool openAfterOk = false;
  EXPECT_EQ(RunGiven(Definition(kFields),
                     [&](DialogSession& session) {
                       SetWindowTextW(session.item(IDC_ACCOUNT_TEXT_EDITOR), u"42");
                       session.click(IDC_ACCOUNT_APPLY);
                       session.click(IDC_ACCOUNT_OK);
                       // Read before the cancel below ends the dialog.
                       openAfterOk = !session.ended();
                       session.cancel();
                     }),
            IDCANCEL);
  EXPECT_TRUE(openAfterOk) << "OK did not end the dialog";
  // The expected code is ERROR_ACCESS_DENIED shifted left by 16, that is 5 << 16 = 327680.
  EXPECT_EQ(ErrorCodes(), (std::vector<int>{ERROR_ACCESS_DENIED << 16}))
      << "registry error " << refusal << " is not in the error table: the write is reported as refused";
}

}  // namespace
