// Finishing choices made by an application's user reach the printed job: the application asks
// DocumentPropertiesW of a printer whose interface DLL is jivfykpui.dll, the user makes the choice on the
// finishing page of the driver's sheet and confirms, and a job printed with the returned DEVMODE through the
// graphics DLL carries the matching fold, punch, reinforce and deposit lines in its ticket; with the integrated
// folder, the lines of the fold program chosen from those the printer's controller serves.

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "entry/tests/spooled_ticket.h"
#include "finishing/finishing_marune_page_ids.h"
#include "finishing/finishing_page_ids.h"
#include "finishing_pages_test_support.h"
#include "testing/printed_job.h"
#include "ui/compstui.h"

namespace {

using finishing_test::At;
using finishing_test::kFolderDelivery;
using winplat::ui::DialogSession;

constexpr char16_t kRoadDriver[] = u"Nimbel Finishing Road Plotter";
constexpr char16_t kRoadPrinter[] = u"Nimbel Finishing Road Plotter 1";

class FinishingRoadTest : public finishing_test::FinishingPagesTest {
 protected:
  void SetUp() override {
    FinishingPagesTest::SetUp();
    const std::filesystem::path built = winplat::testing::output_dir();
    const winplat::testing::TestDriver driver{kRoadDriver,
                                              dialog_test::Built(built / "jivfyk.dll"),
                                              u"C:\\staging\\colour.def",
                                              dialog_test::Built(built / "jivfykpui.dll"),
                                              u"",
                                              {dialog_test::Built(built / "jivfykmui.dll"),
                                               dialog_test::Built(built / "jivfyksui.dll"),
                                               dialog_test::Built(built / "jivfyklen.dll")}};
    ASSERT_TRUE(winplat::testing::add_test_driver(driver, APD_COPY_NEW_FILES)) << GetLastError();
    road_ = winplat::testing::add_test_printer(kRoadPrinter, kRoadDriver, u"plotter1:9100");
    ASSERT_NE(road_, nullptr) << GetLastError();
    ASSERT_EQ(CRegistryOperations(road_).DefinePrinterInReg(), 1);
  }
  void ReleaseSheet() override {
    if (road_) ClosePrinter(road_);
    FinishingPagesTest::ReleaseSheet();
  }

  // The application's DEVMODE after its user confirmed the driver's sheet, played by `onFinishing` on the
  // finishing page (the one holding `control`), the sources left to the printer.
  std::vector<BYTE> ChooseThroughTheSheet(int control, const std::function<void(DriverDevMode&)>& start,
                                          const std::function<void(DialogSession&)>& onFinishing) {
    std::u16string name = kRoadPrinter;
    const LONG size = DocumentPropertiesW(nullptr, road_, name.data(), nullptr, nullptr, 0);
    EXPECT_GT(size, 0);
    std::vector<BYTE> devMode(static_cast<std::size_t>(size > 0 ? size : 0));
    auto* settings = reinterpret_cast<DEVMODEW*>(devMode.data());
    EXPECT_EQ(DocumentPropertiesW(nullptr, road_, name.data(), settings, nullptr, DM_OUT_BUFFER), IDOK);
    start(*reinterpret_cast<DriverDevMode*>(devMode.data()));
    driver().expect_dialog([&](DialogSession& sheet) {
      PlayFinishingPage(
          sheet, control, [&](DialogSession&, DialogSession& page) { onFinishing(page); },
          finishing_test::kAutomaticSource);
    });
    driver().expect_dialog([](DialogSession& common) {
      if (!common.ended()) common.paint();
    });
    EXPECT_EQ(DocumentPropertiesW(nullptr, road_, name.data(), settings, settings,
                                  DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER),
              IDOK);
    return devMode;
  }

  std::u16string PrintedTicket(const std::vector<BYTE>& devMode) {
    const std::string printed = winplat::testing::print_rectangle_job(
        kRoadPrinter, reinterpret_cast<const DEVMODEW*>(devMode.data()), u"Finishing road drawing");
    return entry_test::TicketOf(printed);
  }

  static void ExpectLines(const std::u16string& ticket, std::initializer_list<std::u16string_view> lines) {
    for (const std::u16string_view line : lines) {
      EXPECT_NE(ticket.find(line), std::u16string::npos) << winplat::to_utf8(line) << " in\n"
                                                         << winplat::to_utf8(ticket);
    }
  }

  // The ticket's lines, without their line ends.
  static std::vector<std::u16string> LinesOf(const std::u16string& ticket) {
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    while (start < ticket.size()) {
      const std::size_t end = std::min(ticket.find(u'\n', start), ticket.size());
      std::u16string line = ticket.substr(start, end - start);
      if (!line.empty() && line.back() == u'\r') line.pop_back();
      lines.push_back(std::move(line));
      start = end + 1;
    }
    return lines;
  }

  HANDLE road_ = nullptr;
};

TEST_F(FinishingRoadTest, FoldAndPunchToTheSecondBeltReachesTheTicket) {
  StoreFolderDescription({}, road_);
  const std::vector<BYTE> devMode = ChooseThroughTheSheet(
      IDC_FIN_FINISHERS,
      [](DriverDevMode& s) {
        s.TicketAv = 1;
        SelectDeliveryOption(s, kFolderDelivery);
        s.FoldMethod = 0;
        s.FoldOption = 4;
        s.DeliveryOption = 8;
      },
      [](DialogSession& page) {
        page.click(IDC_FIN_FOLD_AND_PUNCH);
        page.click(IDC_FIN_BELT2);
      });
  ExpectLines(PrintedTicket(devMode),
              {u"Fold method standard orientation auto type second", u"Punch on", u"Reinforce off",
               u"MediaDeposit belt 2"});
}

TEST_F(FinishingRoadTest, TheSecondFamilysFirstFoldToTheBeltReachesTheTicket) {
  StoreFolderDescription({{At(&PrinterDescription::FolderType), 2},
                          {At(&PrinterDescription::AcqExtraState), 3},
                          {At(&PrinterDescription::FoldConfigNum), 1},
                          {At(&PrinterDescription::FoldConfigDef), 1},
                          {At(&PrinterDescription::FoldConfigVal), 1},
                          {At(&PrinterDescription::PageCornerNum), 1},
                          {At(&PrinterDescription::PageCornerDef), 0},
                          {At(&PrinterDescription::PageCornerVal, 0), 0}},
                         road_);
  const std::vector<BYTE> devMode = ChooseThroughTheSheet(
      IDC_ORVIK_FINISHING,
      [](DriverDevMode& s) {
        s.TicketAv = 1;
        s.FinVal = 11;
        s.FoldConf = 1;
        s.PageCorn = 0;
      },
      [](DialogSession& page) {
        page.click(IDC_FIN_FIRST_FOLD);
        page.click(IDC_FIN_BELT1);
      });
  ExpectLines(PrintedTicket(devMode), {u"Fold method zfold", u"Fold type first", u"MediaDeposit belt"});
}

// Stored "E813" with the integrated folder: the page lists the controller's programs, and the chosen one's
// fold settings are what the ticket asks of the folder.
TEST_F(FinishingRoadTest, TheChosenFoldProgramReachesTheTicket) {
  constexpr int kCustomEntry = 4;
  struct Case {
    const char* name;
    int item;  // of the program combo: the default entry, the three programs, then the custom entry
    std::vector<std::u16string> lines;
    std::vector<std::u16string> absent;
  };
  const Case cases[] = {
      {"sample 1: full fold with a binding strip cut to the folder's 230 mm",
       1,
       {u"Fold on", u"Fold type second method zfold", u"Reinforce off", u"Fold size 210 297 mm", u"MediaDeposit belt",
        u"Fold backpanel covered edge 20 mm"},
       {u"Reinforce on"}},
      {"sample 2: fold and reinforce",
       2,
       {u"Fold on", u"Fold type second method zfold", u"Reinforce on", u"Fold size 210 297 mm", u"MediaDeposit belt",
        u"Fold backpanel covered edge 0 mm"},
       {u"Reinforce off"}},
      {"sample 3: first fold only, its width alone",
       3,
       {u"Fold on", u"Fold type first method zfold", u"Fold size 100 mm", u"MediaDeposit belt",
        u"Fold backpanel none edge 0 mm"},
       {u"Fold size 100 250 mm"}},
      {"the printer's default program",
       0,
       {u"Fold on"},
       {u"Fold type first method zfold", u"Fold size 120 mm", u"MediaDeposit belt", u"Fold backpanel none edge 0 mm"}},
  };
  StoreFolderDescription(finishing_test::IntegratedFolderFields(), road_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(finishing_test::StoreIntegratedFolder(road_));
    winplat::testing::LoopbackHttpServer controller;
    controller.expose_as(winplat::to_utf8(finishing_test::kFolderHost), finishing_test::kFolderAddress);
    controller.serve(finishing_test::kFoldProgramQuery, finishing_test::ExampleFoldPrograms());
    const std::vector<BYTE> devMode = ChooseThroughTheSheet(
        IDC_MARUNE_PROGRAM,
        [](DriverDevMode& s) {
          s.TicketAv = 1;
          SelectDeliveryOption(s, kFolderDelivery);
          // Values of no program: the page starts on the custom entry.
          s.VornFoldProgram_bUseDefault = 0;
          s.VornFoldProgram_eFoldAction = 0;
          s.VornFoldProgram_eFoldMethod = 0;
          s.VornFoldProgram_bUseDefaultPacketSize = 0;
          s.VornFoldProgram_iWidth = 120;
          s.VornFoldProgram_iHeight = 0;
          s.VornFoldProgram_iBindingStrip = 0;
        },
        [&](DialogSession& page) {
          EXPECT_EQ(page.current(IDC_MARUNE_PROGRAM), kCustomEntry);
          page.choose(IDC_MARUNE_PROGRAM, c.item);
        });
    EXPECT_EQ(controller.requests().size(), 1u);
    // A printer with a host hands each job to the driver's job helper program, which the test's driver does
    // not install: the host served the page only.
    ASSERT_EQ(CRegistryOperations(road_).StorePrinterHost(u"", 1), 0);
    const std::vector<std::u16string> lines = LinesOf(PrintedTicket(devMode));
    const auto has = [&](const std::u16string& line) {
      return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    for (const std::u16string& line : c.lines) EXPECT_TRUE(has(line)) << winplat::to_utf8(line);
    for (const std::u16string& line : c.absent) EXPECT_FALSE(has(line)) << winplat::to_utf8(line);
  }
}

}  // namespace
