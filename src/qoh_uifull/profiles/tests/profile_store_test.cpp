// The Templates dialog's store on the real registry: the list, New with the Save settings dialog, the
// overwrite question, a store the registry refuses, and Delete.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "profiles/tests/profiles_dialog_test_support.h"
#include "refused_registry_writes.h"
#include "sheet/stamp_settings.h"

namespace {

using profiles_test::Bytes;
using winplat::ui::DialogSession;

// Id of the edit control in the Save settings dialog; SaveCurrentAs types the template's name into
// it.
constexpr int kSaveName = 3097;

// Adds three helpers to the shared dialog fixture: saving through New, reading the sheet's raw
// settings, and writing the printer's stamp.
class ProfileStoreTest : public profiles_test::ProfilesDialogTest {
 protected:
  // New, the name typed and OK.
  void SaveCurrentAs(DialogSession& session, std::u16string name) {
    // The script is queued before the click because clicking New opens the Save settings dialog
    // modally, and the click does not return until that dialog ends.
    driver().expect_dialog([name](DialogSession& ask) {
      ask.type(kSaveName, name);
      ask.ok();
    });
    session.click(IDC_PROFILES_NEW);
  }
  // Returns the same kStoredDevModeSize leading bytes that StoreProfile writes, so comparing it
  // with a stored value checks a save byte for byte.
  Bytes SheetBytes() const {
    const auto* bytes = reinterpret_cast<const BYTE*>(devMode_.get());
    return Bytes(bytes, bytes + kStoredDevModeSize);
  }
  // Writes, through one store, the four stamp values and the text that New is expected to copy
  // into a template's stamp record.
  void SetPrinterStamp(std::int32_t definition, std::int32_t position, std::int32_t font, std::int32_t size,
                       std::u16string text) {
    CRegistryOperations store(printer_);
    store.WriteStampValue(0, definition);
    store.WriteStampValue(1, position);
    store.WriteStampValue(3, font);
    store.WriteStampValue(4, size);
    store.WriteStampText(text);
  }
};

// An empty store lists only the default, and the default can't be deleted; once templates are
// stored, the list opens with its first entry selected.
TEST_F(ProfileStoreTest, ListHoldsTheDefaultAloneAndDeleteFollowsTheSelection) {
  EXPECT_EQ(RunProfiles([&](DialogSession& session) {
              EXPECT_EQ(ListItems(session), std::vector<std::u16string>{kDefaultProfileName});
              EXPECT_EQ(Selected(session), kDefaultProfileName);
              EXPECT_FALSE(session.enabled(IDC_PROFILES_DELETE));
              session.click(IDC_PROFILES_CLOSE);
            }),
            IDCANCEL);

  // These are written straight to the registry before the dialog opens, so the list can show them
  // only by reading the store at start.
  StoreProfile(u"plans", *devMode_, nullptr);
  StoreProfile(u"Archive", *devMode_, nullptr);
  EXPECT_EQ(RunProfiles([&](DialogSession& session) {
              EXPECT_EQ(ListItems(session), (std::vector<std::u16string>{u"Archive", kDefaultProfileName, u"plans"}));
              EXPECT_EQ(Selected(session), u"Archive");
              EXPECT_TRUE(session.enabled(IDC_PROFILES_DELETE));
              // Selecting the default disables Delete again, and selecting a stored template
              // re-enables it.
              Select(session, kDefaultProfileName);
              EXPECT_FALSE(session.enabled(IDC_PROFILES_DELETE));
              Select(session, u"plans");
              EXPECT_TRUE(session.enabled(IDC_PROFILES_DELETE));
              // A double click is no Apply.
              SendMessageW(session.handle(), WM_COMMAND, MAKEWPARAM(IDC_PROFILES_LIST, LBN_DBLCLK),
                           reinterpret_cast<LPARAM>(session.item(IDC_PROFILES_LIST)));
              // Apply ends the dialog with IDOK, so a dialog that is still open proves the double
              // click applied nothing.
              EXPECT_FALSE(session.ended());
              session.press_key(VK_ESCAPE);
            }),
            IDCANCEL);
}

// Runs once with the printer's StampExist set and once without it; the settings are stored either
// way, the stamp record only in the first case.
TEST_F(ProfileStoreTest, NewStoresTheSheetsSettingsWithThePrintersStamp) {
  SetPrinterStamp(2, 3, 5, 18, u"Plan %User%");
  struct Case {
    const char* what;
    std::int32_t stampExist;
  };
  for (const Case& c : {Case{"with stamps", 1}, Case{"without stamps", 0}}) {
    SCOPED_TRACE(c.what);
    d().StampExist = c.stampExist;
    // Each case gets its own name, so the second save does not meet the first one's template and
    // raise the overwrite question.
    const std::u16string name = c.stampExist ? u"Tower A" : u"Tower B";
    EXPECT_EQ(RunProfiles([&](DialogSession& session) {
                SaveCurrentAs(session, name);
                EXPECT_NE(std::find(ListItems(session).begin(), ListItems(session).end(), name),
                          ListItems(session).end());
                session.click(IDC_PROFILES_CLOSE);
              }),
              IDCANCEL);
    // The template's settings value must equal the sheet's bytes exactly.
    EXPECT_EQ(StoredValue(name, u"B9098AMC"), SheetBytes());
    const auto stamp = StoredValue(name, u"B9098STA");
    // The stamp value exists exactly when StampExist is non-zero; without a stamp, the case has
    // nothing more to check.
    ASSERT_EQ(stamp.has_value(), c.stampExist != 0);
    if (!stamp) continue;
    StampSettings stored{};
    // The record is read back by copying its leading bytes into a StampSettings, the same layout
    // that StoreProfile hands to the store.
    std::memcpy(&stored, stamp->data(), sizeof stored);
    EXPECT_EQ(stored.StDefDef, 2);
    EXPECT_EQ(stored.StPosDef, 3);
    EXPECT_EQ(stored.StFontNList, 5);
    EXPECT_EQ(stored.StFontDef, 18);
    EXPECT_EQ(std::u16string(stored.StText), u"Plan %User%");
  }
}

// Cancel on the Save settings dialog, then OK with an empty name: neither adds an entry nor moves
// the selection from the default.
TEST_F(ProfileStoreTest, CancelOrAnEmptyNameStoresNothing) {
  EXPECT_EQ(RunProfiles([&](DialogSession& session) {
              driver().expect_dialog([](DialogSession& ask) { ask.cancel(); });
              session.click(IDC_PROFILES_NEW);
              SaveCurrentAs(session, u"");
              EXPECT_EQ(ListItems(session), std::vector<std::u16string>{kDefaultProfileName});
              EXPECT_EQ(Selected(session), kDefaultProfileName);
              session.click(IDC_PROFILES_CLOSE);
            }),
            IDCANCEL);
  std::u16string name;
  std::u16string path;
  // FirstProfileName answers 0 here, where the store holds no template key at all, and answers 1
  // later, where it holds one.
  EXPECT_EQ(CRegistryOperations(printer_).FirstProfileName(&name, &path), 0);
}

// The same name in any letter case is the same template: Yes writes the new values over it, with nothing left
// of the old one; No keeps it whole.
TEST_F(ProfileStoreTest, OverwriteAsksAndReplacesTheTemplateWhole) {
  // The old template is stored with a stamp record; the loop then clears StampExist, so the record
  // survives only if the old key is kept.
  d().StampExist = 1;
  DriverDevMode old = *devMode_;
  old.dmPublic.dmCopies = 7;
  StampSettings oldStamp{};
  oldStamp.StFontDef = 30;
  StoreProfile(u"Site", old, &oldStamp);
  // The encoded key of "Site"; the two extra values below are ones that a save does not write.
  const std::u16string key = ProfileKey() + u"\\S_i_t_e_";
  registry_store_test::PutRawValue(HKEY_CURRENT_USER, key, u"B9098A", REG_BINARY, {1, 2});
  registry_store_test::PutRawValue(HKEY_CURRENT_USER, key, u"EAD0F69", REG_BINARY, {3});
  // The sheet's copies change from the old template's 7 to 2, so the stored bytes show which
  // settings won.
  devMode_->dmPublic.dmCopies = 2;

  struct Case {
    int answer;
    Bytes settings;
  };
  const Bytes oldBytes(reinterpret_cast<const BYTE*>(&old), reinterpret_cast<const BYTE*>(&old) + kStoredDevModeSize);
  // No runs first, so the old template is still whole when Yes replaces it.
  for (const Case& c : {Case{IDNO, oldBytes}, Case{IDYES, SheetBytes()}}) {
    SCOPED_TRACE(c.answer);
    d().StampExist = 0;
    EXPECT_EQ(RunProfiles([&](DialogSession& session) {
                driver().expect_message_box(c.answer);
                // "SITE" differs from "Site" only in letter case, and the list still shows one
                // entry with the old spelling.
                SaveCurrentAs(session, u"SITE");
                EXPECT_EQ(ListItems(session), (std::vector<std::u16string>{kDefaultProfileName, u"Site"}));
                session.click(IDC_PROFILES_CLOSE);
              }),
              IDCANCEL);
    const winplat::ui::MessageBoxCall question = driver().message_boxes().back();
    EXPECT_EQ(question.text, u"This template already exists.\n Do you want to overwrite it?");
    EXPECT_EQ(question.caption, u"Templates");
    // Only the button group is compared, so the icon and default-button flags are not tested here.
    EXPECT_EQ(question.type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(StoredValue(u"Site", u"B9098AMC"), c.settings);
    // Nothing of the replaced template reads back with the new one.
    EXPECT_EQ(StoredValue(u"Site", u"B9098STA").has_value(), c.answer == IDNO);
    EXPECT_EQ(StoredValue(u"Site", u"B9098A").has_value(), c.answer == IDNO);
    EXPECT_EQ(StoredValue(u"Site", u"EAD0F69").has_value(), c.answer == IDNO);
  }
  // After both answers, the printer's key still holds exactly one template key.
  std::u16string name;
  std::u16string path;
  CRegistryOperations store(printer_);
  ASSERT_EQ(store.FirstProfileName(&name, &path), 1);
  EXPECT_EQ(store.NextProfileName(&name), 0) << "one key";
}

// A store the registry refuses leaves the list as it was and says why.
TEST_F(ProfileStoreTest, RefusedStoreIsReportedAndNotListed) {
  const CString tooLong(std::u16string(130, u'x').c_str());  // its key name would pass 255 characters
  int result = 0;
  EXPECT_EQ(RunProfiles([&](DialogSession& session) {
              // The dialog object is taken from its window to call SaveProfileAs directly,
              // bypassing the Save settings dialog and its edit control.
              auto* dialog = static_cast<CProfiles*>(CWnd::FromHandle(session.handle()));
              result = dialog->SaveProfileAs(tooLong, *devMode_);
              EXPECT_EQ(ListItems(session), std::vector<std::u16string>{kDefaultProfileName});
              session.click(IDC_PROFILES_CLOSE);
            }),
            IDCANCEL);
  EXPECT_EQ(result, kProfileWriteFailed);
  ASSERT_EQ(recorded_.errors.size(), 1u);
  // The recorded code carries the Win32 error in its upper 16 bits, and the first insert is the
  // refused name.
  EXPECT_EQ(recorded_.errors[0].errorCode, ERROR_INVALID_PARAMETER << 16);
  EXPECT_EQ(recorded_.errors[0].firstInsert, tooLong.GetString());
}

// A write that fails part-way takes back only a key it made itself: a template of the same name that another
// sheet stored after this dialog listed its templates keeps what that sheet stored.
TEST_F(ProfileStoreTest, FailedWriteKeepsATemplateAnotherSheetStoredMeanwhile) {
  // The other sheet's settings differ in CutLength, so their bytes can't be mistaken for this
  // sheet's.
  auto other = std::make_unique<DriverDevMode>(*devMode_);
  other->CutLength = 4321;
  const Bytes otherBytes(reinterpret_cast<const BYTE*>(other.get()),
                         reinterpret_cast<const BYTE*>(other.get()) + kStoredDevModeSize);
  int sharedResult = 0;
  int freshResult = 0;
  EXPECT_EQ(RunProfiles([&](DialogSession& session) {
              // This is stored inside the script, after the dialog has already listed its
              // templates, so the dialog does not know about "Shared".
              StoreProfile(u"Shared", *other, nullptr);
              // From here on, writes of the settings value are refused, so each save fails after
              // its key has been opened or created.
              store_test::RefuseRegistryWrites("B9098AMC");
              auto* dialog = static_cast<CProfiles*>(CWnd::FromHandle(session.handle()));
              sharedResult = dialog->SaveProfileAs(CString(u"Shared"), *devMode_);
              // "Fresh" has no key before this save, so the key that the failed write made must be
              // gone afterwards.
              freshResult = dialog->SaveProfileAs(CString(u"Fresh"), *devMode_);
              // Neither failed save adds an entry, and "Shared", stored behind the dialog, is not
              // listed either.
              EXPECT_EQ(ListItems(session), std::vector<std::u16string>{kDefaultProfileName});
              session.click(IDC_PROFILES_CLOSE);
            }),
            IDCANCEL);
  EXPECT_EQ(sharedResult, kProfileWriteFailed);
  EXPECT_EQ(freshResult, kProfileWriteFailed);
  // Each failed save reports one error.
  EXPECT_EQ(recorded_.errors.size(), 2u);
  EXPECT_EQ(StoredValue(u"Shared", u"B9098AMC"), otherBytes);
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, (ProfileKey() + u"\\F_r_e_s_h_").c_str(), 0, KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);
}

// Delete asks with the template's name as the question's text; No keeps the template and Yes
// removes its key.
TEST_F(ProfileStoreTest, DeleteAsksAndRemovesTheTemplate) {
  StoreProfile(u"Old plans", *devMode_, nullptr);
  // No runs first, so the template still exists when Yes deletes it.
  for (const int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer);
    EXPECT_EQ(RunProfiles([&](DialogSession& session) {
                Select(session, u"Old plans");
                driver().expect_message_box(answer);
                session.click(IDC_PROFILES_DELETE);
                if (answer == IDYES) {
                  EXPECT_EQ(ListItems(session), std::vector<std::u16string>{kDefaultProfileName});
                  EXPECT_EQ(Selected(session), kDefaultProfileName);
                  EXPECT_FALSE(session.enabled(IDC_PROFILES_DELETE));
                } else {
                  // Both the default and "Old plans" remain.
                  EXPECT_EQ(ListItems(session).size(), 2u);
                }
                session.click(IDC_PROFILES_CLOSE);
              }),
              IDCANCEL);
    const winplat::ui::MessageBoxCall question = driver().message_boxes().back();
    EXPECT_EQ(question.text, u"Old plans");
    EXPECT_EQ(question.caption, u"Delete template?");
    // The whole type is compared: a warning icon, Yes and No buttons, and No as the default
    // button.
    EXPECT_EQ(question.type, static_cast<UINT>(MB_ICONWARNING | MB_YESNO | MB_DEFBUTTON2));
    EXPECT_EQ(StoredValue(u"Old plans", u"B9098AMC").has_value(), answer == IDNO);
  }
}

// A template that another dialog deleted meanwhile: the delete fails silently and the entry stays.
TEST_F(ProfileStoreTest, FailedDeleteKeepsTheEntry) {
  StoreProfile(u"Gone", *devMode_, nullptr);
  EXPECT_EQ(RunProfiles([&](DialogSession& session) {
              // The template is removed through the store after the dialog has listed it, so the
              // dialog's own Delete finds nothing to remove.
              ASSERT_EQ(CRegistryOperations(printer_).ProfileOperation(2, u"Gone", 0, nullptr, nullptr), ERROR_SUCCESS);
              Select(session, u"Gone");
              driver().expect_message_box(IDYES);
              session.click(IDC_PROFILES_DELETE);
              // The entry and the selection both stay as they were.
              EXPECT_EQ(ListItems(session).size(), 2u);
              EXPECT_EQ(Selected(session), u"Gone");
              session.click(IDC_PROFILES_CLOSE);
            }),
            IDCANCEL);
  // The failure shows no error dialog.
  EXPECT_TRUE(recorded_.errors.empty());
}

}  // namespace
