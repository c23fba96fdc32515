// A medium of the printer's media catalogue chosen on the Basic page reaches the job ticket through the real
// modules: the catalogue stands in the registry as the printer query stores what the controller reported, the
// application's prompt runs jivfykmui.dll's sheet through jivfykpui.dll, and jivfyk.dll writes the ticket of
// a job printed with the DEVMODE the sheet gave back. A controller's resource id may carry "&#10;", which
// decodes to a line feed in the catalogue's key; the key must not start ticket lines of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "base/memory.h"
#include "base/winplat.h"
#include "dialog_test_support.h"
#include "entry/tests/spooled_ticket.h"
#include "settings/acquired_results.h"
#include "settings/driver_devmode.h"
#include "settings/registry_operations.h"
#include "settings/tests/definition_fixture_support.h"
#include "sheet/basic_page_ids.h"
#include "spooler/winspool.h"
#include "testing/printed_job.h"
#include "ui/compstui.h"
#include "ui_test_support.h"

namespace {

namespace fs = std::filesystem;
using entry_test::HasTicketLine;
using entry_test::TicketLineKeys;
using winplat::ui::DialogSession;

constexpr char16_t kCatalogueDriver[] = u"Nimbel Catalogue Road Plotter";
constexpr char16_t kCataloguePrinter[] = u"Nimbel Catalogue Road Plotter 1";
// The media type that stands for "the name in MediaDyn" (or, with no name, the printer's default).
constexpr std::int32_t kCatalogueNamedMedia = 9999;

// The catalogue's keys: a plain one first, then the same words with a line feed, a carriage return and line
// feed, and a carriage return between them.
const std::u16string kCatalogueKeys[] = {u"PlainCopies 99", u"Plain\nCopies 99", u"Plain\r\nCopies 99",
                                         u"Plain\rCopies 99"};

// The colour model with its media types taken from the printer's catalogue.
std::vector<char> CatalogueDefinition() {
  std::string text = winplat::to_utf8(definition_test::FixtureText("colour_model.def"));
  const std::string fixed = "<MediaDyn>0</MediaDyn>";
  const std::size_t at = text.find(fixed);
  if (at == std::string::npos) return {};
  text.replace(at, fixed.size(), "<MediaDyn>1</MediaDyn>");
  return definition_test::Scrambled(text);
}

class CatalogueMediaRoadTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The job hand-off program, which the driver starts at each job of a printer whose host is known.
    const fs::path handOff = root() / "c" / "staging" / "jivfykcom.exe";
    fs::create_directories(handOff.parent_path());
    fs::copy_file(winplat::testing::test_bin_dir() / "jivfykcom_peer", handOff);
    ASSERT_NO_FATAL_FAILURE(dialog_test::AddRoadPrinter(root(), kCatalogueDriver, kCataloguePrinter,
                                                        CatalogueDefinition(), u"catalogue.def",
                                                        {u"C:\\staging\\jivfykcom.exe"}, printer_));
    ASSERT_NO_FATAL_FAILURE(StoreCatalogue());
    size_ = DocumentPropertiesW(nullptr, printer_, name_.data(), nullptr, nullptr, 0);
    ASSERT_GT(size_, 0);
  }
  void TearDown() override {
    if (printer_) ClosePrinter(printer_);
    UiTest::TearDown();
  }

  // What a query of the printer stored for every user: its host and its report, whose media catalogue holds
  // the keys above, each with a name of its own to show.
  void StoreCatalogue() {
    BackchannelConnectionOut record;
    InitBackchannelResults(&record);
    std::char_traits<char16_t>::copy(record.hostUsed, u"plotter1", 8);
    // Without accounting the job needs no hand-off program.
    record.accounting.accountingAvailable = 0;
    record.accounting.advancedAccounting = 0;
    const auto count = static_cast<std::int32_t>(std::size(kCatalogueKeys));
    auto* media = static_cast<MediaEntry*>(LocalAlloc(LPTR, count * sizeof(MediaEntry)));
    ASSERT_NE(media, nullptr);
    for (std::int32_t i = 0; i < count; ++i) {
      std::char_traits<char16_t>::copy(media[i].mediaTypeName, kCatalogueKeys[i].data(), kCatalogueKeys[i].size());
      const std::u16string shown = u"Catalogue medium " + std::u16string(1, static_cast<char16_t>(u'1' + i));
      std::char_traits<char16_t>::copy(media[i].mediaDescription, shown.data(), shown.size());
    }
    record.mediaTypes.count = count;
    record.mediaTypes.entries.set(media);
    const int stored = CRegistryOperations(printer_).StoreAcquiredInformation(&record, 1);
    FreeBackchannelResults(&record);
    ASSERT_EQ(stored, 0);
  }

  // The ticket of a job printed with the DEVMODE the sheet gave back after the user chose the catalogue's
  // medium `index` on the Basic page; the application asked for the printer's default medium.
  std::u16string TicketWithMedium(std::size_t index) {
    std::vector<BYTE> devMode(static_cast<std::size_t>(size_));
    auto* settings = reinterpret_cast<DEVMODEW*>(devMode.data());
    EXPECT_EQ(DocumentPropertiesW(nullptr, printer_, name_.data(), settings, nullptr, DM_OUT_BUFFER), IDOK);
    auto& asked = *reinterpret_cast<DriverDevMode*>(devMode.data());
    asked.MediaType = kCatalogueNamedMedia;
    SetTextField(asked.MediaDyn, u"");
    std::u16string shown;
    driver().expect_dialog([&](DialogSession& sheet) {
      DialogSession page = sheet.current_page();
      page.choose(IDC_BASIC_MEDIA_SOURCE, 0);  // automatic: a roll or tray would bring its own medium
      page.choose(IDC_BASIC_MEDIA_TYPE, static_cast<int>(index) + 1);  // after the printer's default
      shown = page.text(IDC_BASIC_MEDIA_TYPE);
      sheet.ok();
    });
    driver().expect_dialog([](DialogSession& common) {
      if (!common.ended()) common.paint();
    });
    EXPECT_EQ(DocumentPropertiesW(nullptr, printer_, name_.data(), settings, settings,
                                  DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER),
              IDOK);
    EXPECT_EQ(shown, u"Catalogue medium " + std::u16string(1, static_cast<char16_t>(u'1' + index)));
    EXPECT_EQ(asked.MediaType, kCatalogueNamedMedia);
    EXPECT_EQ(std::u16string(asked.MediaDyn), kCatalogueKeys[index]);
    return entry_test::TicketOf(
        winplat::testing::print_rectangle_job(kCataloguePrinter, settings, u"Catalogue drawing"));
  }

  HANDLE printer_ = nullptr;
  std::u16string name_ = kCataloguePrinter;
  LONG size_ = 0;
};

TEST_F(CatalogueMediaRoadTest, KeyWithLineBreaksGivesTheLinesOfAPlainKey) {
  const std::u16string plain = TicketWithMedium(0);
  ASSERT_TRUE(HasTicketLine(plain, u"MediaType PlainCopies 99")) << winplat::to_utf8(plain);
  for (std::size_t index = 1; index < std::size(kCatalogueKeys); ++index) {
    SCOPED_TRACE(index);
    const std::u16string ticket = TicketWithMedium(index);
    EXPECT_EQ(TicketLineKeys(ticket), TicketLineKeys(plain)) << winplat::to_utf8(ticket);
    EXPECT_TRUE(HasTicketLine(ticket, u"MediaType PlainCopies 99")) << winplat::to_utf8(ticket);
    EXPECT_FALSE(HasTicketLine(ticket, u"Copies 99"));
  }
}

}  // namespace
