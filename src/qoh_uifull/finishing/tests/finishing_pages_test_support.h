#pragma once
// The finishing pages' tests in the whole document property sheet: a printer of the colour model whose stored
// description the test gives a folder, the integrated folder's controller and fold programs, the product's
// finishing pages installed, and the user's way to the finishing tab.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "entry/dialog_requests.h"
#include "entry/product_dialogs.h"
#include "settings/printer_configuration.h"
#include "sheet_test_support.h"
#include "testing/loopback_http_server.h"
#include "ui/commctrl.h"

namespace finishing_test {

using winplat::ui::DialogSession;
using Fields = std::vector<std::pair<std::size_t, std::int32_t>>;

// Delivery option numbers (the kFolder of finisher_fields.h is a finisher option field).
inline constexpr std::int32_t kNoFinisher = 6;
inline constexpr std::int32_t kFolderDelivery = 5;
inline constexpr std::int32_t kTrayBit = 0x1;
inline constexpr std::int32_t kFolderBit = 0x2;
// Items of the Basic page's media sources: the automatic choice lets the printer fold; the colour model's
// first roll, which the Basic page selects, cannot be folded.
inline constexpr int kMediaSourceCombo = 1004;
inline constexpr int kAutomaticSource = 0;
inline constexpr int kSourceAsItIs = -1;

// The integrated folder's controller: the host stored for the printer (mapped to a loopback server), the
// path the page asks for its fold programs, and the word of finisher options that holds the folder's flags
// (integrated, full fold, reinforcement, narrow folding, switchable crossfold).
inline constexpr char16_t kFolderHost[] = u"folder.test";
inline constexpr char kFolderAddress[] = "127.0.0.62";
inline constexpr char kFoldProgramQuery[] = "/eip/skorn/query/printer-monitoring/finishing-units";
inline constexpr std::int32_t kIntegratedFolderWord = 47;
inline constexpr std::size_t kFolderWordOption = 10;  // the place of "FolderCapabilities" among the options

// The byte offset of a description field, or of the i-th element of an array field.
template <class T>
std::size_t At(T PrinterDescription::*field, std::size_t index = 0) {
  static const PrinterDescription probe{};
  const auto* base = reinterpret_cast<const char*>(&probe);
  return static_cast<std::size_t>(reinterpret_cast<const char*>(&(probe.*field)) - base) +
         index * sizeof(std::int32_t);
}

// The controller's answer with three fold programs.
inline winplat::testing::HttpReply ExampleFoldPrograms() {
  return winplat::testing::HttpReply::of_file(std::filesystem::path(FINISHING_FIXTURES) / "fold_programs_example.xml");
}

// The description of the integrated folder with the limits of its fold lengths, in millimetres and tenths of
// an inch.
inline Fields IntegratedFolderFields() {
  return {
      {At(&PrinterDescription::FolderType), 1},
      {At(&PrinterDescription::FolderFlavor), 1},
      {At(&PrinterDescription::MinBindingStripMM), 10},
      {At(&PrinterDescription::MaxBindingStripMM), 30},
      {At(&PrinterDescription::MinBindingStripIN), 4},
      {At(&PrinterDescription::MaxDefBindingStripIN), 12},
      {At(&PrinterDescription::DefBindingStripMM), 20},
      {At(&PrinterDescription::MinPacketWidthNoReinforceFullFoldMM), 90},
      {At(&PrinterDescription::MaxPacketWidthNoReinforceFullFoldMM), 220},
      {At(&PrinterDescription::MinPacketWidthNoReinforceFullFoldIN), 35},
      {At(&PrinterDescription::MaxPacketWidthNoReinforceFullFoldIN), 87},
      {At(&PrinterDescription::DefPacketWidthNoReinforceFullFoldMM), 190},
      {At(&PrinterDescription::MinPacketWidthFoldReinforceMM), 180},
      {At(&PrinterDescription::MaxPacketWidthFoldReinforceMM), 220},
      {At(&PrinterDescription::DefPacketWidthFoldReinforceMM), 210},
      {At(&PrinterDescription::MinPacketHeightMM), 250},
      {At(&PrinterDescription::MaxPacketHeightMM), 297},
      {At(&PrinterDescription::DefPacketHeightMM), 297},
  };
}

// Stores the folder's flags as the word of finisher options of `printer`.
inline void StoreFolderWord(HANDLE printer, std::int32_t word) {
  FinisherOptions options{};
  options.F[kFolderWordOption] = word;
  ASSERT_EQ(CRegistryOperations(printer).StoreFinisherOptions(&options), 0);
}

// Stores the integrated folder's word of finisher options and its controller's host for `printer`.
inline void StoreIntegratedFolder(HANDLE printer) {
  ASSERT_NO_FATAL_FAILURE(StoreFolderWord(printer, kIntegratedFolderWord));
  ASSERT_EQ(CRegistryOperations(printer).StorePrinterHost(kFolderHost, 1), 0);
}

using dialog_test::ComboItems;

class FinishingPagesTest : public sheet_test::SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    previous_ = InstallDialogs(&ProductDialogRequests());
    DriverDevMode& s = *devMode_;
    s.TicketAv = 1;
    SelectDeliveryOption(s, kFolderDelivery);
    s.FoldMethod = 0;
    s.FoldOption = 4;
    s.DeliveryOption = 8;
  }
  void TearDown() override {
    InstallDialogs(previous_);
    SheetTest::TearDown();
  }

  // A folder with punching and reinforcement units and two belts; the finishers offered are the receiving
  // tray, none and the folder; fold methods 0, 1 and 2. `more` changes fields after these.
  void StoreFolderDescription(const Fields& more = {}, HANDLE printer = nullptr) {
    Fields fields = {
        {At(&PrinterDescription::FinisherAlwaysPresent), kTrayBit | kFolderBit},
        {At(&PrinterDescription::FinisherAlwaysPresentBit0), 1},
        {At(&PrinterDescription::FinisherAlwaysPresentBit1), 1},
        {At(&PrinterDescription::Model8Flag), 1},
        {At(&PrinterDescription::DefFinisher), kNoFinisher},
        {At(&PrinterDescription::FoldMethSize), 3},
        {At(&PrinterDescription::FoldMetVal, 0), 0},
        {At(&PrinterDescription::FoldMetVal, 1), 1},
        {At(&PrinterDescription::FoldMetVal, 2), 2},
        {At(&PrinterDescription::DefFoldMet), 0},
        {At(&PrinterDescription::PunchAv), 1},
        {At(&PrinterDescription::ReinfAv), 1},
        {At(&PrinterDescription::BeltNum), 2},
        {At(&PrinterDescription::BindDep), 0},
        {At(&PrinterDescription::TicDis), 0},
        {At(&PrinterDescription::FolderType), 0},
        {At(&PrinterDescription::FolderFlavor), 0},
    };
    fields.insert(fields.end(), more.begin(), more.end());
    StoreDescriptionWith(printer != nullptr ? printer : printer_, fields);
  }

  // Brings the sheet's tab whose page holds `control` to the front; false when no page holds it.
  static bool ShowPageWith(DialogSession& sheet, int control) {
    const HWND tabs = sheet.item(IDC_PROPSHEET_TAB);
    const auto count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      sheet.choose_tab(IDC_PROPSHEET_TAB, i);
      if (GetDlgItem(sheet.current_page().handle(), control) != nullptr) return true;
    }
    return false;
  }

  using PageScript = std::function<void(DialogSession& sheet, DialogSession& page)>;

  // The user in an open sheet: the media source chosen on the Basic page, then the finishing page (the one
  // holding `control`) played by `script`; the sheet ends with OK.
  static void PlayFinishingPage(DialogSession& sheet, int control, const PageScript& script, int source) {
    if (source != kSourceAsItIs) sheet.current_page().choose(kMediaSourceCombo, source);
    if (ShowPageWith(sheet, control)) {
      DialogSession page = sheet.current_page();
      script(sheet, page);
    } else {
      ADD_FAILURE() << "no page holds control " << control;
    }
    sheet.ok();
  }

  // Shows the sheet over the test's printer and plays its finishing page.
  void OnFinishingPage(int control, const PageScript& script, int source = kAutomaticSource) {
    Show(0, [&](DialogSession& sheet) { PlayFinishingPage(sheet, control, script, source); });
  }

  static std::string EnabledStates(DialogSession& page, std::initializer_list<int> ids) {
    std::string states;
    for (const int id : ids) states += page.enabled(id) ? '1' : '0';
    return states;
  }

  DialogRequests* previous_ = nullptr;
};

}  // namespace finishing_test
