// The tables of the printer query: model code to printer type, the integrated folder's word of the
// finisher block, and the error dialog of each query status.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "entry/backchannel_launch.h"
#include "entry/backchannel_results_store.h"
#include "entry/backchannel_status_report.h"
#include "printer_connection_test_support.h"

namespace {

using connection_test::ConnectionDialogs;

// Model codes without a printer type of their own (7, 9 to 12, 14, 19, 20), the code after the
// last one (31), 0 and -1 are all expected to give 0. Each row is checked on its own, so the order
// of the table does not matter.
TEST(ModelPrinterTypeTest, EachModelCodeAndAbsentCodes) {
  const struct {
    int model;
    int type;
  } cases[] = {{1, 1},   {2, 5},   {3, 3},   {4, 7},   {5, 8},   {6, 9},   {8, 2},   {13, 14}, {15, 13}, {16, 6},
               {9, 0},   {11, 0},  {10, 0},  {17, 4},  {21, 15}, {18, 16}, {22, 17}, {23, 18}, {24, 19}, {25, 20},
               {26, 21}, {27, 22}, {28, 23}, {30, 25}, {29, 24}, {14, 0},  {7, 0},   {12, 0},  {19, 0},  {20, 0},
               {31, 0},  {0, 0},   {-1, 0}};
  // The streamed model code names the failing row.
  for (const auto& c : cases) EXPECT_EQ(MapModelCodeToPrinterType(c.model), c.type) << c.model;
}

// Rows with word 4 or word 8 at 0 give 0 whatever the other words hold. With both set, word 3 adds
// 8: 47 against 39, and 15 against 7. The last row gives the same 19 as the row with 1s that also
// has word 9 clear and word 10 set. So a value such as 2, 5 or 7 counts like 1.
TEST(FinisherFoldMaskTest, WordsFourAndEightOpenTheFolderWordsThreeAndNineToElevenShapeIt) {
  const struct {
    std::int32_t w3, w4, w8, w9, w10, w11;
    std::int32_t mask;
  } cases[] = {
      {1, 0, 1, 1, 1, 1, 0},  {1, 1, 0, 1, 1, 1, 0},  {1, 1, 1, 1, 0, 1, 47}, {0, 1, 1, 1, 0, 1, 39},
      {1, 1, 1, 1, 1, 0, 15}, {0, 1, 1, 1, 1, 0, 7},  {1, 1, 1, 0, 1, 1, 19}, {1, 1, 1, 0, 0, 1, 3},
      {0, 2, 5, 0, 7, 0, 19},
  };
  for (const auto& c : cases) {
    // Value-initialised, so every word that the row does not set is 0.
    FinisherBlock block{};
    block.words[3] = c.w3;
    block.words[4] = c.w4;
    block.words[8] = c.w8;
    block.words[9] = c.w9;
    block.words[10] = c.w10;
    block.words[11] = c.w11;
    EXPECT_EQ(FinisherFoldMask(block), c.mask) << c.w3 << c.w4 << c.w8 << c.w9 << c.w10 << c.w11;
  }
}

TEST(FixedAdvancedAccountingTest, FivePrinterTypes) {
  // The range starts at -1 and runs past the highest type, so out-of-range types are checked to
  // give false too.
  for (int type = -1; type < 30; ++type) {
    const bool fixed = type == 16 || type == 21 || type == 23 || type == 24 || type == 25;
    EXPECT_EQ(HasFixedAdvancedAccounting(type), fixed) << type;
  }
}

// Which inserts the error dialog is expected to carry: none, the host, the host and the driver
// name, or the out-of-memory text.
enum class Texts { None, Host, HostAndDriver, NoMemory };

// One expected outcome per query status. checkBox says whether the status offers the update check
// box, and tickStored whether a ticked box at OK leaves the user update policy at 1.
struct StatusRow {
  int status;
  int errorCode;
  Texts texts;
  bool checkBox;
  bool tickStored;
};

// Statuses 6 to 9, 15 and -3 share error 1016. Only status 4 names the driver and offers no box.
// Statuses 3, 13 and 14 offer a box but store no tick.
constexpr StatusRow kStatusRows[] = {
    {0, 1000, Texts::Host, true, true},           {1, 1004, Texts::Host, true, true},
    {2, 1004, Texts::Host, true, true},           {3, 1005, Texts::None, true, false},
    {4, 1009, Texts::HostAndDriver, false, false}, {5, 1011, Texts::Host, true, true},
    {6, 1016, Texts::Host, true, true},           {7, 1016, Texts::Host, true, true},
    {8, 1016, Texts::Host, true, true},           {9, 1016, Texts::Host, true, true},
    {10, 1008, Texts::None, true, true},          {11, 1015, Texts::NoMemory, true, true},
    {12, 1001, Texts::None, true, true},          {13, 1002, Texts::None, true, false},
    {14, 1003, Texts::None, true, false},         {15, 1016, Texts::Host, true, true},
    {-3, 1016, Texts::Host, true, true},
};

class StatusReportTest : public entry_test::DriverPrinterTest {
 protected:
  void SetUp() override {
    // The language DLLs of the indexes the reports use (0 "en", 3 "de"), so that no module error joins them.
    InstallPrinter({entry_test::Built("jivfyklen.dll"), entry_test::Built("jivfyklde.dll")});
    // The printer must be defined in the registry before the update policy can be stored or read.
    ASSERT_TRUE(CRegistryOperations(printer_).DefinePrinterInReg());
  }

  std::int32_t UserUpdatePolicy() const {
    // -1 matches neither expected value, 0 or 1, so a flag that the read leaves untouched fails
    // every check.
    std::int32_t flag = -1;
    CRegistryOperations(printer_).ReadUserUpdatePolicy(&flag);
    return flag;
  }

  static std::pair<std::u16string, std::u16string> ExpectedTexts(Texts texts) {
    // Texts::None breaks out of the switch and falls through to the two empty inserts below.
    switch (texts) {
      case Texts::Host:
        return {u"plotter1", u""};
      case Texts::HostAndDriver:
        return {u"plotter1", entry_test::kDriverName};
      case Texts::NoMemory:
        return {u"There was not enough memory to complete the printer query.", u""};
      case Texts::None:
        break;
    }
    return {u"", u""};
  }

  static void ExpectTexts(const ErrorDialogRequest& request, Texts texts) {
    const auto [first, second] = ExpectedTexts(texts);
    EXPECT_EQ(request.firstInsert, first);
    EXPECT_EQ(request.secondInsert, second);
  }

  ConnectionDialogs dialogs_;
};

TEST_F(StatusReportTest, EachStatusGivesItsErrorTextsAndCheckBoxAndATickIsStoredWhereItSays) {
  // Every recorded error dialog answers OK with the box ticked.
  dialogs_.errorAnswer = {IDOK, 1};
  HWND parent = reinterpret_cast<HWND>(0x1234);
  for (const StatusRow& row : kStatusRows) {
    // Reset for each row, so that a tick stored by an earlier status cannot pass for this one.
    CRegistryOperations(printer_).StoreUserUpdatePolicy(0);
    dialogs_.errors.clear();
    // Mode 0 is not the connection export. Language index 3 must come back unchanged in the
    // request.
    ReportBackchannelStatus(row.status, u"plotter1", 0, 3, printer_, parent);
    // Each status, -3 included, raises exactly one dialog.
    ASSERT_EQ(dialogs_.errors.size(), 1u) << row.status;
    const ErrorDialogRequest& request = dialogs_.errors[0];
    EXPECT_EQ(request.errorCode, row.errorCode) << row.status;
    EXPECT_EQ(request.checkBoxOffer, row.checkBox ? 1 : 0) << row.status;
    EXPECT_EQ(request.productKind, 1);
    EXPECT_EQ(request.languageIndex, 3);
    EXPECT_EQ(request.printer, printer_);
    EXPECT_EQ(request.parent, parent);
    EXPECT_NE(request.resourceModule, nullptr);
    ExpectTexts(request, row.texts);
    EXPECT_EQ(UserUpdatePolicy(), row.tickStored ? 1 : 0) << row.status;
  }
}

// The DLL's error dialog shows the box where the status offers it and the error's row has one; a tick at OK
// turns automatic updates off where the status says so.
TEST_F(StatusReportTest, RealDialogShowsTheBoxWhereOfferedAndStoresItsTick) {
  // Error codes whose dialog resource has the box. 1001 to 1003, 1009 and 1016 are missing.
  const std::set<int> rowsWithBox = {1000, 1004, 1005, 1008, 1011, 1015};
  for (const StatusRow& row : kStatusRows) {
    SCOPED_TRACE(row.status);
    CRegistryOperations(printer_).StoreUserUpdatePolicy(0);
    // Drives the DLL's real dialogs through the script below instead of recording requests.
    entry_test::ProductDialogsInPlace dialogs;
    bool boxShown = false;
    // Ticks control 3527 only when it is visible, then presses OK.
    dialogs.driver().expect_dialog([&](winplat::ui::DialogSession& session) {
      boxShown = session.visible(3527);
      if (boxShown) session.click(3527);
      session.ok();
    });
    ReportBackchannelStatus(row.status, u"plotter1", 0, 0, printer_, nullptr);
    // Status 13 offers a box, but its error 1002 has none, so nothing is shown. Status 4 offers
    // none at all.
    const bool offered = row.checkBox && rowsWithBox.count(row.errorCode) != 0;
    EXPECT_EQ(boxShown, offered);
    // A tick can only be stored when the box was actually shown and ticked.
    EXPECT_EQ(UserUpdatePolicy(), offered && row.tickStored ? 1 : 0);
  }
}

TEST_F(StatusReportTest, TheConnectionExportNeverOffersTheCheckBoxNorStoresATick) {
  dialogs_.errorAnswer = {IDOK, 1};
  for (const StatusRow& row : kStatusRows) {
    CRegistryOperations(printer_).StoreUserUpdatePolicy(0);
    dialogs_.errors.clear();
    // Mode 1 is the connection export. Even a ticked OK must leave the policy at 0.
    ReportBackchannelStatus(row.status, u"plotter1", 1, 0, printer_, nullptr);
    ASSERT_EQ(dialogs_.errors.size(), 1u) << row.status;
    EXPECT_EQ(dialogs_.errors[0].errorCode, row.errorCode) << row.status;
    EXPECT_EQ(dialogs_.errors[0].checkBoxOffer, 0) << row.status;
    ExpectTexts(dialogs_.errors[0], row.texts);
    EXPECT_EQ(UserUpdatePolicy(), 0) << row.status;
  }
}

TEST_F(StatusReportTest, NoTickStoredWithoutTheTickOrWithoutOk) {
  // OK without a tick, Cancel with a tick, and Cancel without one. Each must leave the policy at
  // 0.
  const DialogAnswer answers[] = {{IDOK, 0}, {IDCANCEL, 1}, {IDCANCEL, 0}};
  for (const DialogAnswer& answer : answers) {
    dialogs_.errorAnswer = answer;
    CRegistryOperations(printer_).StoreUserUpdatePolicy(0);
    ReportBackchannelStatus(StatusOffline, u"plotter1", 0, 0, printer_, nullptr);
    EXPECT_EQ(UserUpdatePolicy(), 0) << answer.result << " " << answer.checkState;
  }
}

}  // namespace
