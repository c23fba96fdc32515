// The accounting dialog's exports with the real dialog, driven by the modal driver: ShowCaldraDialog from the
// preferences (provider answer, cache path, the box when the provider fails, the fall-back flag) and the
// print-time question GetCaldraAcctgInfo through each of its ways to an answer.

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "account_view_test_support.h"
#include "fixed_text_field.h"
#include "jivfykxml_exports.h"
#include "provider_test_support.h"
#include "settings/field_text.h"
#include "store/definition_cache.h"

namespace {

using namespace account_view_test;
using provider_test::Provider;
using provider_test::kServiceFailedCaption;
namespace script = scripted_provider;

constexpr char16_t kAdvancedFailedCaption[] = u"Advanced accounting failed";
constexpr char16_t kCachePath[] = u"C:\\cache\\fields.xml";
// Set in the record before a call; a field still holding it afterwards was not written by
// GetCaldraAcctgInfo.
constexpr std::int32_t kUntouched = -7;

// A definition field that is not required.
const std::string kOptionalFields = Field("id=\"acct\" type=\"text\" required=\"no\"", "Account");
// A submission allowing only a separate file, with the kavo part FillSeparateFile reads: job name
// limit 120, setting "costs" with limit 64 and xpath /job/account/id, and prefix "CC-".
const std::string kSeparateFile = "<submission><insamefile supported=\"false\"/><inseparatefile supported=\"true\"/>"
                                  "</submission><kavo><jobname maxlength=\"120\"/>"
                                  "<setting name=\"costs\" xpath=\"/job/account/id\" maxlength=\"64\"/>"
                                  "<accountprefix>CC-</accountprefix></kavo>";
// Neither way of submission is supported, so the print-time answer is expected to be mode 0.
const std::string kNoSubmission =
    "<submission><insamefile supported=\"false\"/><inseparatefile supported=\"false\"/></submission>";

class DialogExports : public AccountViewTest {
 protected:
  void SetUp() override {
    AccountViewTest::SetUp();
    // Every test here runs with the scripted URL provider, whose stamp and URL result each test
    // sets.
    provider_test::InstallProvider(driverFolder_, Provider::kScripted);
  }

  // Writes the value as four raw REG_BINARY bytes in the user's store key, the form the stamp
  // check below reads back.
  static void SetStoredInt(const char16_t* name, std::int32_t value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, store_test::kStorePath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, name, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&value), sizeof value),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  // A cached definition at kCachePath, named by "C532".
  void WriteCache(const std::string& definition) {
    // The cache file is written at the mapped path, and C532 records where it is.
    store_test::WriteFileBytes(*winplat::map_path(kCachePath), definition);
    SetStoredText(u"C532", kCachePath);
  }
  // Shows the dialog for user "carol" with English texts; the answer is ShowCaldraDialog's
  // fall-back flag.
  int ShowDialog(int useSovanta, int reportErrors = 1) {
    return ShowCaldraDialog(kWideHost, printer_, frame_test::kEnglish, u"C:\\help\\jivfyk_en.chm", useSovanta,
                            u"carol", reportErrors, nullptr);
  }
  std::vector<std::u16string> Captions() const {
    std::vector<std::u16string> captions;
    for (const auto& box : driver().message_boxes()) captions.push_back(box.caption);
    return captions;
  }
};

// The stored stamp against the provider's: the same shows the cache file, another downloads the definition
// and keeps the new stamp.
TEST_F(DialogExports, TheStampDecidesBetweenTheCacheFileAndADownload) {
  struct Case {
    std::int32_t providerStamp;
    std::size_t requests;
    TreeRow row;
  };
  // The stored stamp is 7. A provider stamp of 7 makes no request and shows the cached field. A
  // stamp of 8 makes one request and shows the served field.
  for (const Case& c : {Case{7, 0, {0, u"Cached", 1, u"cached"}}, Case{8, 1, {0, u"Account", 1, u"acct"}}}) {
    SCOPED_TRACE(c.providerStamp);
    SetStoredInt(u"F3214", 7);
    provider_test::ScriptProvider(script::kStamp, c.providerStamp);
    WriteCache(Definition(Field("id=\"cached\" type=\"text\" required=\"no\"", "Cached")));
    Serve(Definition(kOptionalFields));
    // Requests are counted from here because the earlier case's requests stay on the server.
    const std::size_t before = server_.requests().size();
    std::vector<TreeRow> rows;
    driver().expect_dialog([&](DialogSession& session) {
      rows = TreeRows(session);
      session.cancel();
    });
    EXPECT_EQ(ShowDialog(1), 0);
    EXPECT_EQ(server_.requests().size() - before, c.requests);
    EXPECT_EQ(rows, (std::vector<TreeRow>{c.row}));
    const auto stamp = StoredBytes(u"F3214");
    ASSERT_TRUE(stamp);
    // The stamp reads back as little-endian bytes, so a provider stamp of 8 is stored as 08 00 00
    // 00.
    EXPECT_EQ(*stamp, (std::vector<BYTE>{static_cast<BYTE>(c.providerStamp), 0, 0, 0}));
  }
}

TEST_F(DialogExports, AFailingProviderGivesBothBoxesAndNoDialog) {
  // A URL result of 1 makes the provider fail; both boxes carry the same message, and no HTTP
  // request is made.
  provider_test::ScriptProvider(script::kUrlResult, 1);
  driver().expect_message_box(IDOK);
  driver().expect_message_box(IDOK);
  EXPECT_EQ(ShowDialog(1), 0);
  EXPECT_EQ(Captions(), (std::vector<std::u16string>{kServiceFailedCaption, kAdvancedFailedCaption}));
  for (const auto& box : driver().message_boxes()) {
    EXPECT_EQ(box.text, u"The accounting information could not be obtained from the printer's accounting service.");
  }
  EXPECT_TRUE(server_.requests().empty());
}

TEST_F(DialogExports, AFailedDownloadNotReportedFallsBack) {
  // A 500 reply makes the download fail with error 1013. Unreported, the dialog returns fall-back
  // 1; reported, it returns 0.
  Serve("server error", 500);
  EXPECT_EQ(ShowDialog(0, 0), 1);
  EXPECT_EQ(ErrorCodes(), (std::vector<int>{1013}));
  EXPECT_EQ(ShowDialog(0, 1), 0) << "reported errors leave the caller no fall-back";
}

// The record of GetCaldraAcctgInfo as its caller leaves it, with marks in the fields the call may fill.
CaldraAcctgInfo FreshRecord(int useSovanta) {
  // Zero-initialised, so text fields stay empty unless the call fills them.
  CaldraAcctgInfo info{};
  info.useSovanta = useSovanta;
  CopyIntoField(info.userName, u"carol");
  info.mode = kUntouched;
  info.valueF3216 = kUntouched;
  info.jobNameMaxLength = kUntouched;
  info.settingMaxLength = kUntouched;
  return info;
}

TEST_F(DialogExports, PrintTimeAnswers) {
  // 300 units, longer than the account field, so the copy must stop at 256.
  const std::u16string longAccount(300, u'a');
  const struct {
    const char* name;
    int useSovanta;
    std::optional<std::string> served;  // nothing: the download fails
    std::optional<std::string> cached;
    bool rawCopyOfServed;
    std::optional<std::int32_t> valuesMissing;  // "8F1B"
    std::vector<std::pair<std::u16string, std::u16string>> stored;
    std::function<void(DialogSession&)> dialog;  // null: no dialog shows
    int result;
    std::int32_t mode;
    std::int32_t valueF3216;
    std::size_t requests;
    const char16_t* userNameAfter;  // mode 1 takes the stored "_USR", also an empty one
  } cases[] = {
      // Where a case ends early, its definition asks for a separate file, which going on would give.
      {"unchanged with nothing missing", 1, Definition(kOptionalFields), std::nullopt, false, 0, {}, nullptr, 0,
       kUntouched, 42, 0, u"carol"},
      {"failed download without cache", 0, std::nullopt, std::nullopt, false, 1, {}, nullptr, 0, 1, 0, 1, u"carol"},
      {"failed download with cache, nothing missing", 0, std::nullopt, Definition(kOptionalFields), false, 0,
       {{u"_AID", longAccount}, {u"_UID", u"u7"}, {u"_USR", u"dave"}}, nullptr, 0, 1, 42, 1, u"dave"},
      {"no submission", 0, Definition(kOptionalFields, kNoSubmission), std::nullopt, false, 1, {}, nullptr, 0, 0, 0, 1,
       u"carol"},
      {"raw copy equal to the download", 0, Definition(kOptionalFields), Definition(kOptionalFields), true, 0,
       {{u"acct", u"kept"}}, nullptr, 0, 1, 0, 1, u""},
      {"merge error", 0, Definition(Field("id=\"acct\" type=\"text\"", "Account"), kSeparateFile), std::nullopt,
       false, 1,
       {{u"acct", u"a1"}}, nullptr, 0, 1, 0, 1, u"carol"},
      {"input needed, cancelled", 0, Definition(Field("id=\"acct\" type=\"text\" required=\"always\"", "Account")),
       std::nullopt, false, 0, {}, [](DialogSession& session) { session.cancel(); }, 1, kUntouched, 0, 1, u"carol"},
      {"an unusable field ends with 200", 0, std::nullopt,
       Definition(kOptionalFields + Field("id=\"odd\" type=\"text\" required=\"no\"", "Odd", ""), kSeparateFile),
       false, 1, {{u"acct", u"a1"}},
       [](DialogSession& session) {
         // Choosing the field that has an empty last value and pressing OK makes the dialog answer
         // kUnusable. The call then gives mode 1 but keeps the stored 42 it read from the cache
         // path.
         session.choose_tree_item(IDC_ACCOUNT_FIELD_TREE, ItemStartingWith(session, u"Odd"));
         session.click(IDC_ACCOUNT_OK);
       },
       0, 1, 42, 1, u"carol"},
      {"separate file", 0, std::nullopt, Definition(kOptionalFields, kSeparateFile), false, 0, {{u"acct", u"a1"}},
       nullptr, 0, 2, 42, 1, u"carol"},
  };
  // The traced ways run as follows. With useSovanta and matching stamps, 8F1B 0 returns before any
  // download, so there are 0 requests and F3216 is 42. A 404 with no cache gives mode 1 with F3216
  // 0. A 404 with a cache takes F3216 42 from the store. With 8F1B 0 no dialog shows, and mode 1
  // fills the identities. With a required field and nothing stored, the dialog is needed, and a
  // cancel answers 1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case on a store of its own making.
    RegDeleteTreeW(HKEY_CURRENT_USER, store_test::kStorePath);
    // Removes a cache file a former case wrote, so only `c.cached` decides whether a cache exists.
    std::filesystem::remove(*winplat::map_path(kCachePath));
    SetStoredInt(u"F3214", 7);
    SetStoredInt(u"F3216", 42);
    // Stored and provider stamps both 7, so only a useSovanta case can end as unchanged before
    // downloading.
    provider_test::ScriptProvider(script::kStamp, 7);
    if (c.valuesMissing) SetStoredInt(u"8F1B", *c.valuesMissing);
    if (!c.stored.empty()) StoreValues(c.stored, c.stored);
    if (c.cached) WriteCache(*c.cached);
    if (c.rawCopyOfServed) {
      // With the raw copy equal to the served text, a successful download counts as the cached
      // one. Merge and caching are then skipped, and the flag 8F1B alone decides the dialog.
      ASSERT_TRUE(WriteRawDefinitionCopy(printer_, winplat::from_utf8(*c.served), 0));
    }
    if (c.served) {
      Serve(*c.served);
    } else {
      // A 404 makes the download fail, sending the call to the cache file.
      Serve("gone", 404);
    }
    if (c.dialog) driver().expect_dialog(c.dialog);
    const std::size_t requestsBefore = server_.requests().size();
    // The stored ticket values before the call, to compare with afterwards where nothing may be
    // written.
    const auto storedBefore = StoredText(u"F3218");

    CaldraAcctgInfo info = FreshRecord(c.useSovanta);
    EXPECT_EQ(GetCaldraAcctgInfo(kWideHost, &info, frame_test::kEnglish, nullptr, printer_), c.result);
    EXPECT_EQ(info.mode, c.mode);
    EXPECT_EQ(info.valueF3216, c.valueF3216);
    EXPECT_EQ(server_.requests().size() - requestsBefore, c.requests);
    EXPECT_EQ(FieldText(info.userName), c.userNameAfter);
    // Only the case with stored identities expects the account cut to 256 units and user id "u7".
    if (std::u16string_view(c.userNameAfter) == u"dave") {
      EXPECT_EQ(FieldText(info.accountId), longAccount.substr(0, 256)) << "at most 256 characters";
      EXPECT_EQ(FieldText(info.userId), u"u7");
    } else {
      EXPECT_EQ(FieldText(info.accountId), u"");
    }
    if (c.mode == 2) {
      // The kavo values: limits 120 and 64, prefix "CC-", and the xpath /job/account/id split into
      // head "job" and tail "account/id".
      EXPECT_EQ((std::array{info.jobNameMaxLength, info.settingMaxLength}), (std::array{120, 64}));
      EXPECT_EQ(FieldText(info.accountPrefix), u"CC-");
      EXPECT_EQ(FieldText(info.settingName), u"costs");
      EXPECT_EQ(FieldText(info.settingPathHead), u"job");
      EXPECT_EQ(FieldText(info.settingPathTail), u"account/id");
    } else {
      EXPECT_EQ((std::array{info.jobNameMaxLength, info.settingMaxLength}), (std::array{kUntouched, kUntouched}));
    }
    if (c.rawCopyOfServed) {
      EXPECT_FALSE(StoredBytes(u"13A44")) << "nothing was merged or cached again";
      EXPECT_EQ(StoredText(u"F3218"), storedBefore);
    }
  }
}

// The identities go to the job as the user entered them, not as the store escapes them.
TEST_F(DialogExports, PrintTimeIdentitiesComeUnescaped) {
  // Values holding &, <, >, quotes, a backslash and a percent sign, which the store escapes.
  const std::vector<std::pair<std::u16string, std::u16string>> identities = {
      {u"_AID", u"R&D <7>"}, {u"_UID", u"u\\1 50%"}, {u"_USR", u"O'Neil & \"co\""}};
  // Flag 0 means no values are missing. With a 404 and a cache, no dialog shows and mode 1 copies
  // the identities.
  SetStoredInt(u"8F1B", 0);
  StoreValues(identities, identities);
  ASSERT_NE(StoredText(u"F3218")->find(u"R&amp;D &lt;7&gt;"), std::u16string::npos) << "stored escaped";
  WriteCache(Definition(kOptionalFields));
  Serve("gone", 404);
  CaldraAcctgInfo info = FreshRecord(0);
  EXPECT_EQ(GetCaldraAcctgInfo(kWideHost, &info, frame_test::kEnglish, nullptr, printer_), 0);
  EXPECT_EQ(info.mode, 1);
  EXPECT_EQ(FieldText(info.accountId), u"R&D <7>");
  EXPECT_EQ(FieldText(info.userId), u"u\\1 50%");
  EXPECT_EQ(FieldText(info.userName), u"O'Neil & \"co\"");
}

TEST_F(DialogExports, AFailingProviderAtPrintTimeGoesOn) {
  // At print time a provider failure shows both boxes but still answers 0. The record's mode stays
  // untouched, and nothing is requested.
  provider_test::ScriptProvider(script::kUrlResult, 1);
  driver().expect_message_box(IDOK);
  driver().expect_message_box(IDOK);
  CaldraAcctgInfo info = FreshRecord(1);
  EXPECT_EQ(GetCaldraAcctgInfo(kWideHost, &info, frame_test::kEnglish, nullptr, printer_), 0);
  EXPECT_EQ(Captions(), (std::vector<std::u16string>{kServiceFailedCaption, kAdvancedFailedCaption}));
  EXPECT_EQ(info.mode, kUntouched);
  EXPECT_TRUE(server_.requests().empty());
  // A null record answers 0 at once.
  EXPECT_EQ(GetCaldraAcctgInfo(kWideHost, nullptr, frame_test::kEnglish, nullptr, printer_), 0);
}

}  // namespace
