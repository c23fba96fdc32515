// The custom page size of an applied template against the printer's limits, the standard sizes and the two
// custom size lists on the real registry: what the settings get, what the lists hold and what the user is
// told or asked.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "entry/printer_helpers.h"
#include "profiles/tests/profiles_dialog_test_support.h"
#include "registry/user_rights.h"
#include "settings/field_text.h"
#include "sheet/page_size.h"
#include "sheet/page_size_embedded.h"

namespace {

using winplat::ui::DialogSession;

constexpr char16_t kBreak[] = u"\r\n\r\n";

CustomSizeEntry Size(std::u16string name, std::int32_t width, std::int32_t length) {
  CustomSizeEntry entry;
  entry.name = std::move(name);
  entry.width = width;
  entry.length = length;
  entry.widthInch = static_cast<std::int32_t>(width * 100.0 / 254 + 0.5);
  entry.lengthInch = static_cast<std::int32_t>(length * 100.0 / 254 + 0.5);
  return entry;
}

class ProfilePageSizeTest : public profiles_test::ProfilesDialogTest {
 protected:
  // Stores a template with a custom size (tenths of a millimetre) in the unit given, selects it and presses
  // Apply, the message boxes answered in order.
  void ApplySize(std::u16string name, std::int32_t width, std::int32_t length, std::int32_t unitsMm,
                 std::vector<int> answers = {}) {
    DriverDevMode profile = *devMode_;
    profile.UnitsMM = unitsMm;
    profile.CpszType = 1;
    SetTextField(profile.CpszName, name);
    profile.CpszWidth = width * 100;
    profile.CpszLength = length * 100;
    StoreProfile(u"With size", profile, nullptr);
    devMode_->UnitsMM = unitsMm;
    for (const int answer : answers) driver().expect_message_box(answer);
    shownBefore_ = driver().message_boxes().size();
    EXPECT_EQ(RunProfiles([](DialogSession& session) {
                Select(session, u"With size");
                session.ok();
              }),
              IDOK);
  }
  std::vector<winplat::ui::MessageBoxCall> Shown() const {
    const auto all = driver().message_boxes();
    return {all.begin() + static_cast<std::ptrdiff_t>(shownBefore_), all.end()};
  }
  std::vector<CustomSizeEntry> Local() {
    std::vector<CustomSizeEntry> entries(kCustomSizeCapacity);
    CRegistryOperations store(printer_);
    store.context = &d();
    entries.resize(static_cast<std::size_t>(store.ReadLocalCustomSizes(1, entries.data())));
    return entries;
  }
  std::vector<CustomSizeEntry> Shared() {
    std::vector<CustomSizeEntry> entries(kCustomSizeCapacity);
    entries.resize(static_cast<std::size_t>(CRegistryOperations(printer_).ReadSharedCustomSizes(1, entries.data())));
    return entries;
  }
  void PutLocal(const std::vector<CustomSizeEntry>& entries) {
    ASSERT_EQ(CRegistryOperations(printer_).WriteLocalCustomSizes(entries.data(), static_cast<int>(entries.size())),
              ERROR_SUCCESS);
  }
  void PutShared(const std::vector<CustomSizeEntry>& entries) {
    ASSERT_EQ(CRegistryOperations(printer_).WriteSharedCustomSizes(entries.data(), static_cast<int>(entries.size())),
              ERROR_SUCCESS);
  }
  CPageSize PageList() {
    return CPageSize(printer_, &devMode_->Iso, devMode_->Japan, devMode_->Media != 0, devMode_->IsoA, devMode_->IsoB,
                     &d());
  }
  std::int32_t PageListCount() { return PageList().GetCount(); }
  // The entry of the sheet's paper-size list with that exact name; -1: none.
  std::int32_t PageListIndex(std::u16string_view name) {
    const CPageSize sizes = PageList();
    for (std::int32_t i = 0; i < sizes.GetCount(); ++i) {
      if (sizes.GetName(i) == name) return i;
    }
    return -1;
  }
  std::u16string EndUser() {
    CString name;
    GetEndUserNameText(printer_, name);
    return name.GetString();
  }
  static std::vector<std::u16string> Names(const std::vector<CustomSizeEntry>& entries) {
    std::vector<std::u16string> names;
    for (const CustomSizeEntry& entry : entries) names.push_back(entry.name);
    return names;
  }
  void ExpectSheetSize(std::u16string_view name, std::int32_t width, std::int32_t length) {
    EXPECT_EQ(FieldText(devMode_->CpszName), name);
    EXPECT_EQ(std::u16string_view(devMode_->dmPublic.dmFormName), name);
    EXPECT_EQ(devMode_->CpszWidth, width * 100);
    EXPECT_EQ(devMode_->CpszLength, length * 100);
  }

  std::size_t shownBefore_ = 0;
};

TEST_F(ProfilePageSizeTest, NewNameJoinsTheLocalListAfterTheListedSizes) {
  PutLocal({Size(u"Banner", 9000, 30000)});
  const std::int32_t listed = PageListCount();
  ApplySize(u"Poster", 5000, 8000, 1);
  EXPECT_TRUE(Shown().empty());
  const std::vector<CustomSizeEntry> local = Local();
  ASSERT_EQ(Names(local), (std::vector<std::u16string>{u"Banner", u"Poster"}));
  EXPECT_EQ(local[1].width, 5000);
  EXPECT_EQ(local[1].length, 8000);
  EXPECT_EQ(local[1].widthInch, 1969);
  EXPECT_EQ(local[1].lengthInch, 3150);
  EXPECT_EQ(local[1].flagWord, 0);
  EXPECT_EQ(devMode_->PaperList, listed);
  EXPECT_EQ(devMode_->dmPublic.dmPaperSize, listed + 258);
  ExpectSheetSize(u"Poster", 5000, 8000);
}

// The name is looked up without regard to letter case; the sheet's list entry by its exact name.
TEST_F(ProfilePageSizeTest, SameSizeUnderTheSameNameChangesNoList) {
  for (const std::u16string name : {u"Poster", u"POSTER"}) {
    SCOPED_TRACE(winplat::to_utf8(name));
    PutShared({Size(u"Wide", 9000, 9000), Size(u"Poster", 5000, 8000)});
    const std::int32_t listed = PageListIndex(u"Poster");
    ASSERT_GT(listed, 0);
    ApplySize(name, 5000, 8000, 1);
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(Local().empty());
    ASSERT_EQ(Names(Shared()), (std::vector<std::u16string>{u"Wide", u"Poster"}));
    if (name != u"Poster") continue;
    EXPECT_EQ(devMode_->PaperList, listed);
    ExpectSheetSize(u"Poster", 5000, 8000);
  }
}

// Another size under a listed name (letter case ignored): the question names the list; Yes takes the
// template's size into the list, No takes the listed size.
TEST_F(ProfilePageSizeTest, OtherSizeUnderAListedNameAsksWhichToKeep) {
  struct Case {
    const char* what;
    bool shared;
    int answer;
    std::int32_t listedWidth;  // afterwards
    std::int32_t sheetWidth;
  };
  const Case cases[] = {
      {"local, Yes", false, IDYES, 5000, 5000},
      {"local, No", false, IDNO, 6000, 6000},
      {"shared, Yes", true, IDYES, 5000, 5000},
      {"shared, No", true, IDNO, 6000, 6000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<CustomSizeEntry> listed = {Size(u"Other", 7000, 7000), Size(u"Poster", 6000, 8000)};
    PutLocal(c.shared ? std::vector<CustomSizeEntry>{} : listed);
    PutShared(c.shared ? listed : std::vector<CustomSizeEntry>{});
    ApplySize(u"Poster", 5000, 8000, 1, {c.answer});
    const std::vector<winplat::ui::MessageBoxCall> shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    const std::u16string listName = c.shared ? u"Shared page sizes" : u"Local page sizes for " + EndUser();
    EXPECT_EQ(shown[0].text, u"A custom size with the same name already exists in the list:" + std::u16string(kBreak) +
                                 listName + kBreak +
                                 u"Would you like to replace the existing size\r\nPoster (600x800) mm" + kBreak +
                                 u"with this one?\r\nPoster (500x800) mm");
    EXPECT_EQ(shown[0].caption, u"Warning");
    EXPECT_EQ(shown[0].type, static_cast<UINT>(MB_ICONWARNING | MB_YESNO));
    const std::vector<CustomSizeEntry> after = c.shared ? Shared() : Local();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1].width, c.listedWidth);
    EXPECT_EQ(after[0].name, u"Other");
    EXPECT_EQ((c.shared ? Local() : Shared()).size(), 0u);
    ExpectSheetSize(u"Poster", c.sheetWidth, 8000);
  }
}

// A damaged listed size kept for the sheet: the settings' sizes saturate instead of wrapping.
TEST_F(ProfilePageSizeTest, DamagedListedSizeSaturates) {
  PutLocal({Size(u"Poster", 40000, 30000000)});
  ApplySize(u"Poster", 5000, 8000, 1, {IDNO});
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(working_.dmPublic.dmPaperWidth, 32767);
  EXPECT_EQ(working_.dmPublic.dmPaperLength, 32767);
  EXPECT_EQ(working_.CpszWidth, 4000000);
  EXPECT_EQ(working_.CpszLength, std::numeric_limits<std::int32_t>::max());
}

// Without the right to change the printer's data the shared list stays whole, its count included.
TEST_F(ProfilePageSizeTest, SharedEntryStaysWithoutWriteAccess) {
  PutShared({Size(u"Poster", 6000, 8000), Size(u"Wide", 9000, 9000)});
  winplat::set_user_is_administrator(false);
  ApplySize(u"Poster", 5000, 8000, 1, {IDYES, IDOK});
  winplat::set_user_is_administrator(true);
  const std::vector<winplat::ui::MessageBoxCall> shown = Shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].text, u"The Page Size defined in this template cannot be used." + std::u16string(kBreak) +
                               u"Poster (500x800) mm" + kBreak + u"It already exists in one of the lists:" + kBreak +
                               u"Shared page sizes\r\nStandard page sizes" + kBreak +
                               u"The current Page Size will be kept.");
  const std::vector<CustomSizeEntry> shared = Shared();
  ASSERT_EQ(Names(shared), (std::vector<std::u16string>{u"Poster", u"Wide"}));
  EXPECT_EQ(shared[0].width, 6000);
  // The settings keep the size just taken from the template.
  EXPECT_EQ(working_.CpszWidth, 500000);
}

// The sizes the printer takes, bounds included, in the unit of the template; the warning keeps the
// template's size.
TEST_F(ProfilePageSizeTest, LimitsInTheTemplatesUnitBoundsIncluded) {
  // Millimetres: width 2100..10670, length 2790..1500000 tenths. Inches: width 826..4200 hundredths, the
  // limits converted; the template's hundredths of an inch follow from its tenths of a millimetre, rounded.
  struct Case {
    const char* what;
    std::int32_t unitsMm;
    std::int32_t width;
    std::int32_t length;
    bool fits;
  };
  const Case cases[] = {
      {"smallest, mm", 1, 2100, 2790, true},
      {"largest, mm", 1, 10670, 1500000, true},
      {"too narrow, mm", 1, 2099, 5000, false},
      {"too wide, mm", 1, 10671, 5000, false},
      {"too short, mm", 1, 5000, 2789, false},
      {"too long, mm", 1, 5000, 1500001, false},
      // 826 hundredths of an inch is the smallest width, 2100 tenths of a millimetre gives 827.
      {"smallest, in", 0, 2100, 2790, true},
      // The largest width is 10670 × 1000 / 254 / 10 = 4200 hundredths: 10668 tenths give 4200, 10670 give 4201.
      {"largest, in", 0, 10668, 5000, true},
      {"too wide, in", 0, 10670, 5000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutLocal({});
    ApplySize(u"Edge", c.width, c.length, c.unitsMm, c.fits ? std::vector<int>{} : std::vector<int>{IDOK});
    const std::vector<winplat::ui::MessageBoxCall> shown = Shown();
    ASSERT_EQ(shown.size(), c.fits ? 0u : 1u);
    EXPECT_EQ(Local().size(), c.fits ? 1u : 0u);
    if (c.fits) continue;
    EXPECT_NE(shown[0].text.find(u"The sizes are out of range."), std::u16string::npos);
    EXPECT_EQ(shown[0].caption, u"Warning");
    EXPECT_EQ(working_.CpszWidth, c.width * 100);
    EXPECT_EQ(working_.CpszLength, c.length * 100);
  }
}

TEST_F(ProfilePageSizeTest, SizeTextsInEitherUnit) {
  ApplySize(u"Narrow", 1000, 5000, 1, {IDOK});
  EXPECT_EQ(Shown().at(0).text, u"The Page Size defined in this template cannot be used." + std::u16string(kBreak) +
                                    u"Narrow (100x500) mm" + kBreak + u"The sizes are out of range." + kBreak +
                                    u"The current Page Size will be kept.");
  // 1000 and 5000 tenths of a millimetre are 3.94 and 19.69 inches.
  ApplySize(u"Narrow", 1000, 5000, 0, {IDOK});
  EXPECT_NE(Shown().at(0).text.find(u"\r\nNarrow (3.94x19.69) inch\r\n"), std::u16string::npos);
}

TEST_F(ProfilePageSizeTest, StandardSizesNameIsRefused) {
  CPageSizeEmbedded standard(&context_, nullptr);
  std::u16string name;
  standard.GetName(&name, 0);
  ASSERT_FALSE(name.empty());
  ApplySize(name, 5000, 8000, 1, {IDOK});
  const std::vector<winplat::ui::MessageBoxCall> shown = Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].text.find(u"It already exists in one of the lists:"), std::u16string::npos);
  EXPECT_TRUE(Local().empty());
}

TEST_F(ProfilePageSizeTest, FullLocalListRefusesANewName) {
  std::vector<CustomSizeEntry> full;
  for (int i = 0; i < kCustomSizeCapacity; ++i)
    full.push_back(Size(u"Size " + winplat::from_utf8(std::to_string(i)), 5000, 5000 + i));
  PutLocal(full);
  ApplySize(u"One more", 5000, 8000, 1, {IDOK});
  const std::vector<winplat::ui::MessageBoxCall> shown = Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, u"The Page Size defined in this template cannot be used." + std::u16string(kBreak) +
                               u"One more (500x800) mm" + kBreak + u"Your list of local sizes is full (100 entries)." +
                               kBreak + u"The current Page Size will be kept.");
  EXPECT_EQ(Local().size(), 100u);
  // The settings carry the name already, the template's size and paper as they were.
  EXPECT_EQ(FieldText(working_.CpszName), u"One more");
  EXPECT_EQ(std::u16string_view(working_.dmPublic.dmFormName), u"One more");
  EXPECT_EQ(working_.CpszWidth, 500000);
}

// A list that cannot be written: the user learns it, and the template is applied all the same.
TEST_F(ProfilePageSizeTest, FailedListWriteIsReportedAndTheApplyGoesOn) {
  // Without the printer's name for the user's key the local list has nowhere to go.
  ASSERT_EQ(CRegistryOperations(printer_).DeletePrinterValue(u"9A54E"), 1);
  ApplySize(u"Poster", 5000, 8000, 1);
  ASSERT_EQ(recorded_.errors.size(), 1u);
  EXPECT_EQ(recorded_.errors[0].errorCode, ERROR_CANTOPEN << 16);
  EXPECT_EQ(FieldText(working_.CpszName), u"Poster");
  EXPECT_EQ(working_.CpszWidth, 500000);
}

}  // namespace
