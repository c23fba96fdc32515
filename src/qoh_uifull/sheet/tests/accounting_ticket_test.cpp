// Ids typed in the accounting dialog reach the job ticket through the built driver: an application prints a
// job with the DEVMODE the dialog wrote, and the ticket carries each id escaped exactly once.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "entry/loaded_description.h"
#include "entry/tests/spooled_ticket.h"
#include "gdi/wingdi.h"
#include "settings/ui_definition.h"
#include "sheet/accounting_dialog_ids.h"
#include "sheet/tests/accounting_dialog_test_support.h"

namespace {

using entry_test::TicketOf;
using winplat::ui::DialogSession;

// Adds the two ends a ticket test needs to the shared dialog fixture: the driver's own starting
// DEVMODE and the bytes of one printed job.
class AccountingTicket : public accounting_test::AccountingDialogTest {
 protected:
  // The printer's defaults, as the user-interface DLL gives them to a new job.
  std::unique_ptr<DriverDevMode> DefaultDevMode() const {
    auto devMode = std::make_unique<DriverDevMode>();
    // The whole structure is zeroed, not only dmPublic, so any private field the export leaves
    // alone reads as 0.
    std::memset(static_cast<void*>(devMode.get()), 0, sizeof *devMode);
    HMODULE ui = LoadLibraryW(accounting_test::Built("jivfykmui.dll").c_str());
    // EXPECT is used rather than ASSERT because gtest's ASSERT macros need a void function. On
    // failure the zeroed DEVMODE is still returned, and the checks that follow fail instead.
    EXPECT_NE(ui, nullptr);
    using GetDefaultDevModeFunction = int (*)(HANDLE, DEVMODEW*);
    const auto defaults =
        ui ? reinterpret_cast<GetDefaultDevModeFunction>(GetProcAddress(ui, "GetDefaultDevMode")) : nullptr;
    EXPECT_TRUE(defaults && defaults(printer_, &devMode->dmPublic));
    if (ui) FreeLibrary(ui);
    return devMode;
  }

  // One page of one job into a file; the file's bytes.
  std::string PrintOneJob(const DriverDevMode& devMode) {
    std::filesystem::create_directories(root() / "c" / "plots");
    HDC dc = CreateDCW(u"WINSPOOL", accounting_test::kPrinterName, nullptr, &devMode.dmPublic);
    EXPECT_NE(dc, nullptr) << GetLastError();
    if (!dc) return {};
    // The output name spools the job into a file rather than to a port; it is read back below
    // through root()/c, the directory that C: names here.
    DOCINFOW info{sizeof(DOCINFOW), u"Accounted drawing", u"C:\\plots\\accounted.plt", nullptr, 0};
    EXPECT_GT(StartDocW(dc, &info), 0) << GetLastError();
    EXPECT_GT(StartPage(dc), 0) << GetLastError();
    EXPECT_TRUE(Rectangle(dc, 100, 100, 400, 300));
    EXPECT_GT(EndPage(dc), 0) << GetLastError();
    EXPECT_GT(EndDoc(dc), 0) << GetLastError();
    EXPECT_TRUE(DeleteDC(dc));
    std::ifstream in(root() / "c" / "plots" / "accounted.plt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

// The value of the ticket line that starts with `key`, as it stands between the line's outer quotes.
std::u16string QuotedValueOf(std::u16string_view ticket, std::u16string_view key) {
  // Searching for newline, key, space and opening quote matches only a whole key at the start of a
  // line, so UserId never matches a longer key, and a key on the very first line is not found.
  const std::u16string start = u"\n" + std::u16string(key) + u" \"";
  const std::size_t at = ticket.find(start);
  if (at == std::u16string_view::npos) return u"<no line>";
  const std::size_t valueStart = at + start.size();
  std::size_t lineEnd = ticket.find_first_of(u"\r\n", valueStart);
  if (lineEnd == std::u16string_view::npos) lineEnd = ticket.size();
  const std::u16string_view rest = ticket.substr(valueStart, lineEnd - valueStart);
  // Only the final quote is cut, so inner escaped quotes stay as the ticket wrote them. A line
  // with no closing quote comes back marked, so the failed comparison shows why.
  if (!rest.ends_with(u'"')) return u"<unquoted>" + std::u16string(rest);
  return std::u16string(rest.substr(0, rest.size() - 1));
}

TEST_F(AccountingTicket, TypedIdsReachTheTicketEscapedOnce) {
  LoadedDescription loaded;
  CUiDefinition(printer_, loaded.get()).Load(FALSE, TRUE);
  // The dialog is shown for this ticket kind, so the test stops unless the loaded colour model
  // gives a nonzero one.
  ASSERT_NE(loaded.get()->TickType, 0) << "the colour model takes free-text ids";

  const auto devMode = DefaultDevMode();
  devMode->AccountingChoiceCopy = 0;
  // Escaped once, each quote and backslash gains one backslash: user\1 must become user\\1 and
  // proj"9 must become proj\"9, as the raw strings below spell out.
  const std::u16string user = u"jo \"the\" user\\1";
  const std::u16string account = u"C:\\proj\"9";
  EXPECT_EQ(ShowDialog(*devMode, loaded.get()->TickType,
                       [&](DialogSession& session) {
                         session.click(IDC_ACCOUNTING_ENABLE);
                         session.type(IDC_ACCOUNTING_USER_ID, user);
                         session.type(IDC_ACCOUNTING_ACCOUNT_ID, account);
                         session.ok();
                       }),
            IDOK);

  const std::u16string ticket = TicketOf(PrintOneJob(*devMode));
  ASSERT_NE(ticket.find(u"BeginTicket"), std::u16string::npos) << winplat::to_utf8(ticket);
  EXPECT_EQ(winplat::to_utf8(QuotedValueOf(ticket, u"UserId")), R"(jo \"the\" user\\1)");
  EXPECT_EQ(winplat::to_utf8(QuotedValueOf(ticket, u"AccountId")), R"(C:\\proj\"9)");
  // The user name is expected unescaped; it comes from the seam the fixture sets, not from the
  // dialog.
  EXPECT_EQ(QuotedValueOf(ticket, u"UserName"), accounting_test::kUserName);
}

}  // namespace
