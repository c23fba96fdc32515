// The document properties of an application reach the Basic page through the real modules: the application
// asks DocumentPropertiesW of a printer of the spooler stand-in, the printer-interface DLL jivfykpui.dll puts
// the common sheet up with its hidden page, whose first showing runs jivfykmui.dll's ShowRealPreferencies.
// The user's choices come back in the application's DEVMODE, and a job printed with it through the graphics
// DLL carries them in its ticket and page set-up.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/modules.h"
#include "base/winplat.h"
#include "dialog_test_support.h"
#include "entry/tests/spooled_ticket.h"
#include "gdi/wingdi.h"
#include "settings/registry_operations.h"
#include "settings/tests/definition_fixture_support.h"
#include "sheet/basic_page_rules.h"
#include "sheet/basic_page_ids.h"
#include "sheet/page_size.h"
#include "spooler/winspool.h"
#include "testing/printed_job.h"
#include "ui/compstui.h"
#include "ui_test_support.h"

namespace {

using winplat::ui::DialogSession;

constexpr char16_t kDriver[] = u"Nimbel Sheet Road Plotter";
constexpr char16_t kPrinter[] = u"Nimbel Sheet Road Plotter 1";

class DocumentPropertiesRoadTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(dialog_test::AddRoadPrinter(root(), kDriver, kPrinter,
                                                        definition_test::FixtureBytes("colour_model.def"),
                                                        u"colour.def", {}, printer_));
    size_ = DocumentPropertiesW(nullptr, printer_, name_.data(), nullptr, nullptr, 0);
    ASSERT_GT(size_, 0);
  }
  void TearDown() override {
    if (printer_) ClosePrinter(printer_);
    UiTest::TearDown();
  }

  std::vector<BYTE> DefaultDevMode() {
    std::vector<BYTE> devMode(static_cast<std::size_t>(size_));
    EXPECT_EQ(DocumentPropertiesW(nullptr, printer_, name_.data(), reinterpret_cast<DEVMODEW*>(devMode.data()),
                                  nullptr, DM_OUT_BUFFER),
              IDOK);
    return devMode;
  }

  // The application's prompt: the common sheet shows its hidden page, which runs the driver's sheet before
  // the common one is handed to the user; the common sheet then closes as the driver's sheet did.
  LONG Prompt(std::vector<BYTE>& devMode, winplat::ui::DialogScript driverSheet) {
    driver().expect_dialog(std::move(driverSheet));
    driver().expect_dialog([](DialogSession& common) {
      if (!common.ended()) common.paint();
    });
    auto* settings = reinterpret_cast<DEVMODEW*>(devMode.data());
    return DocumentPropertiesW(nullptr, printer_, name_.data(), settings, settings,
                               DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER);
  }

  // One job of one page printed with the DEVMODE; the job's spool data.
  std::string PrintOneJob(const std::vector<BYTE>& devMode) {
    return winplat::testing::print_rectangle_job(kPrinter, reinterpret_cast<const DEVMODEW*>(devMode.data()),
                                                 u"Sheet road drawing");
  }

  // The page set-up's size and turn commands: "PS" with its numbers, and "RO90" when the page is turned.
  static std::string PageSetup(const std::string& data) {
    const std::size_t size = data.find("PS");
    if (size == std::string::npos) return {};
    const std::size_t end = data.find_first_not_of("0123456789,", size + 2);
    return data.substr(size, end - size) + (data.find("RO90") != std::string::npos ? " RO90" : "");
  }

  int A1Index() const {
    const CPageSize list(printer_);
    for (int i = 0; i < list.GetCount(); ++i) {
      if (list.GetName(i).find(u" A1 ") != std::u16string::npos) return i;
    }
    return -1;
  }

  HANDLE printer_ = nullptr;
  std::u16string name_ = kPrinter;
  LONG size_ = 0;
};

TEST_F(DocumentPropertiesRoadTest, ChoicesOnTheBasicPageReachTheApplicationAndThePrintedJob) {
  const int a1 = A1Index();
  ASSERT_GE(a1, 0) << "the colour model offers A1";
  std::vector<BYTE> devMode = DefaultDevMode();
  const std::vector<BYTE> defaults = devMode;
  std::u16string a1Name;
  const LONG answer = Prompt(devMode, [&](DialogSession& sheet) {
    DialogSession page = sheet.current_page();
    page.type(IDC_BASIC_COPIES, u"3");
    if (page.checked(IDC_BASIC_COLLATE)) page.click(IDC_BASIC_COLLATE);
    page.click(IDC_BASIC_LANDSCAPE);
    page.choose(IDC_BASIC_PAGE_SIZE, a1);
    a1Name = page.text(IDC_BASIC_PAGE_SIZE);
    sheet.ok();
  });
  EXPECT_EQ(answer, IDOK);
  const auto& chosen = *reinterpret_cast<const DriverDevMode*>(devMode.data());
  EXPECT_EQ(chosen.dmPublic.dmCopies, 3);
  EXPECT_EQ(chosen.dmPublic.dmCollate, DMCOLLATE_FALSE);
  EXPECT_EQ(chosen.dmPublic.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(chosen.dmPublic.dmPaperSize, a1 + 258);
  EXPECT_EQ(std::u16string(chosen.dmPublic.dmFormName), a1Name);

  // The same choices made by hand in the DEVMODE give the same page set-up.
  std::vector<BYTE> byHand = defaults;
  auto& expected = *reinterpret_cast<DriverDevMode*>(byHand.data());
  const CPageSize list(printer_);
  SavePageSizeToDevMode(list, a1, expected);
  expected.dmPublic.dmOrientation = DMORIENT_LANDSCAPE;
  expected.dmPublic.dmCopies = 3;
  expected.Copy = 3;
  expected.dmPublic.dmCollate = DMCOLLATE_FALSE;

  const std::string printed = PrintOneJob(devMode);
  const std::u16string ticket = entry_test::TicketOf(printed);
  ASSERT_FALSE(ticket.empty()) << printed.substr(0, 200);
  EXPECT_NE(ticket.find(u"Copies 3"), std::u16string::npos) << winplat::to_utf8(ticket);
  EXPECT_NE(ticket.find(u"Collate off"), std::u16string::npos) << winplat::to_utf8(ticket);
  const std::string setup = PageSetup(printed);
  ASSERT_FALSE(setup.empty());
  EXPECT_EQ(setup, PageSetup(PrintOneJob(byHand)));
  EXPECT_NE(setup, PageSetup(PrintOneJob(defaults))) << "A1 in landscape differs from the default page";
}

TEST_F(DocumentPropertiesRoadTest, CancelLeavesTheApplicationsDevModeAsItWas) {
  std::vector<BYTE> devMode = DefaultDevMode();
  const std::vector<BYTE> before = devMode;
  const LONG answer = Prompt(devMode, [](DialogSession& sheet) {
    DialogSession page = sheet.current_page();
    page.type(IDC_BASIC_COPIES, u"5");
    page.click(IDC_BASIC_LANDSCAPE);
    sheet.cancel();
  });
  EXPECT_EQ(answer, IDCANCEL);
  EXPECT_EQ(devMode, before);
}

}  // namespace
