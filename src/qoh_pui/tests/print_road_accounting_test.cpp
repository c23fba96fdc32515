// The print road with the built accounting DLL jivfykxml.dll beside the driver: the user's stored accounting
// values reach the job, in the ticket's "Custom" line and, when the job's information travels in the DEVMODE,
// in the job parameters' accounting text; the fields that serve one job only leave the store after it.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "entry/tests/spooled_ticket.h"
#include "print_road_support.h"
#include "settings/xml_string.h"
#include "testing/peer_process.h"
#include "ui/winuser.h"

namespace {

using entry_test::TicketOf;

constexpr char16_t kBlockOpening[] = u"\r\n+ \"<info><ledvin>\"";
constexpr char16_t kBlockClosing[] = u"\r\n+ \"</ledvin></info>\"";

struct Field {
  std::u16string tag;
  std::u16string value;
};

std::u16string ItemsOf(const std::vector<Field>& fields) {
  CXMLString items;
  for (const Field& field : fields) items.SetItem(field.tag, field.value);
  return items.GetText();
}

class AccountingPrintRoad : public print_road::PrintRoadTest {
 protected:
  AccountingPrintRoad() { with_accounting_module_ = true; }

  // The fields the user entered, one of them for one job only, as the accounting dialog stores them.
  void SetUp() override {
    PrintRoadTest::SetUp();
    if (HasFatalFailure()) return;
    WCHAR name[100] = {};
    ASSERT_TRUE(CRegistryOperations(printer_).GetAccountingKeyName(name));
    key_path_ = u"Printers\\Information\\Nimbel\\" + std::u16string(name);
    CXMLString ticket, display;
    for (const Field& field : Fields()) {
      ticket.SetItem(field.tag, field.value);
      display.SetItem(field.tag, u"shown " + field.value);
    }
    // Long items are kept in lines, as the store writes them.
    ticket.WrapLongItems();
    CXMLString clear;
    clear.SetItem(u"Note", u"clear");
    SetStoredText(u"F3218", ticket.GetText());
    SetStoredText(u"F3219", display.GetText());
    SetStoredText(u"F3220", clear.GetText());
    const DWORD complete = 0;
    SetStored(u"8F1B", REG_DWORD, &complete, sizeof complete);
  }

  static std::vector<Field> Fields() {
    return {{u"Project", u"P-1"}, {u"Phase", u"plan \"B\" 100%"}, {u"Note", u"once"},
            {u"Remark", std::u16string(300, u'r')}};
  }
  static std::vector<Field> FieldsWithoutNote() {
    std::vector<Field> fields = Fields();
    fields.erase(fields.begin() + 2);
    return fields;
  }

  std::unique_ptr<DriverDevMode> AccountingJob() const {
    auto devmode = AccountingDevMode();
    devmode->AccountingChoice = 1;
    devmode->NumJobs = 0;
    devmode->JobValue4 = 0;
    return devmode;
  }

  void SetStored(const char16_t* name, DWORD type, const void* bytes, std::size_t size) const {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key_path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(bytes), static_cast<DWORD>(size)),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  void SetStoredText(const char16_t* name, std::u16string text) const {
    text.append(2, u'\0');
    SetStored(name, REG_BINARY, text.data(), text.size() * sizeof(char16_t));
  }

  // A value of the store as it lies in the registry; nothing when it is absent.
  std::optional<std::vector<BYTE>> Stored(const char16_t* name) const {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key_path_.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
    DWORD size = 0;
    std::optional<std::vector<BYTE>> bytes;
    if (RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
      bytes.emplace(size);
      if (RegQueryValueExW(key, name, nullptr, nullptr, bytes->data(), &size) != ERROR_SUCCESS) bytes.reset();
    }
    RegCloseKey(key);
    return bytes;
  }
  std::u16string StoredText(const char16_t* name) const {
    const auto bytes = Stored(name);
    if (!bytes) return u"<absent>";
    std::u16string text(bytes->size() / sizeof(char16_t), u'\0');
    std::memcpy(text.data(), bytes->data(), text.size() * sizeof(char16_t));
    return text.substr(0, text.find(u'\0'));
  }

  // After the job: the one-job field is gone from both texts, and the store asks for input again.
  void ExpectOneJobFieldGone() const {
    CXMLString ticket;
    ticket.SetText(StoredText(u"F3218"));
    std::u16string value;
    EXPECT_TRUE(ticket.GetValue(u"Project", value));
    EXPECT_FALSE(ticket.GetValue(u"Note", value)) << winplat::to_utf8(ticket.GetText());
    EXPECT_EQ(StoredText(u"F3219").find(u"Note"), std::u16string::npos);
    EXPECT_EQ(Stored(u"8F1B"), (std::vector<BYTE>{1, 0, 0, 0}));
  }

  std::u16string key_path_;
};

TEST_F(AccountingPrintRoad, TheStoredValuesReachTheTicketsCustomLine) {
  HandoffAnswer({"NumJob=1", "UserID=u-acc-1"});
  const std::u16string ticket = TicketOf(PrintOneJob(*AccountingJob()));
  ASSERT_NE(ticket.find(u"BeginTicket"), std::u16string::npos);
  const std::u16string custom =
      u"\nCustom " + std::u16string(kBlockOpening) + ItemsOf(Fields()) + kBlockClosing + u"\n";
  EXPECT_NE(ticket.find(custom), std::u16string::npos) << winplat::to_utf8(ticket);
  ExpectOneJobFieldGone();
}

// Windows asks for the file's name when a document starts on the print-to-file port without one; a document
// nobody named a file for is refused there, before the driver prints anything: the values for one job wait
// for the job that prints.
TEST_F(AccountingPrintRoad, ADocumentRefusedWhenItStartsLeavesTheOneJobValues) {
  DWORD size = 0;
  GetPrinterW(printer_, 2, nullptr, 0, &size);
  std::vector<BYTE> printer(size);
  ASSERT_TRUE(size != 0 && GetPrinterW(printer_, 2, printer.data(), size, &size)) << GetLastError();
  std::u16string port = u"FILE:";
  reinterpret_cast<PRINTER_INFO_2W*>(printer.data())->pPortName = port.data();
  ASSERT_TRUE(SetPrinterW(printer_, 2, printer.data(), 0)) << GetLastError();
  const auto ticketValues = Stored(u"F3218");
  const auto displayValues = Stored(u"F3219");
  const auto complete = Stored(u"8F1B");
  HandoffAnswer({"NumJob=1"});
  const auto devmode = AccountingJob();
  HDC dc = CreateDCW(u"WINSPOOL", print_road::kPrinter, nullptr, &devmode->dmPublic);
  ASSERT_NE(dc, nullptr) << GetLastError();
  DOCINFOW info{sizeof(DOCINFOW), u"Road drawing", nullptr, nullptr, 0};
  const int job = StartDocW(dc, &info);
  EXPECT_LE(job, 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANCELLED));
  // The application prints its page only on a document that started.
  if (job > 0 && StartPage(dc) > 0) {
    Rectangle(dc, 100, 100, 400, 300);
    EndPage(dc);
    EndDoc(dc);
  }
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(Stored(u"F3218"), ticketValues);
  EXPECT_EQ(Stored(u"F3219"), displayValues);
  EXPECT_EQ(Stored(u"8F1B"), complete);
  DWORD needed = 0;
  DWORD jobs = 99;
  EXPECT_TRUE(EnumJobsW(printer_, 0, 10, 1, nullptr, 0, &needed, &jobs));
  EXPECT_EQ(jobs, 0u);
}

// The job's information in the DEVMODE: the user-interface DLL reads the values first, for the job
// parameters' accounting text, so the one-job field is already gone when the graphics DLL builds the
// "Custom" line.
class JobInformationInDevMode : public AccountingPrintRoad {
 protected:
  JobInformationInDevMode() { job_info_in_devmode_ = 1; }
};

TEST_F(JobInformationInDevMode, TheJobParametersCarryTheValuesAndTheCustomLineWhatIsLeft) {
  HandoffAnswer({"NumJob=1"});
  const std::u16string ticket = TicketOf(PrintOneJob(*AccountingJob()));
  ASSERT_NE(ticket.find(u"BeginTicket"), std::u16string::npos);
  const std::size_t information = ticket.find(u"\nAccountInformation  accountKey \"Project\" accountValue \"P-1\"");
  ASSERT_NE(information, std::u16string::npos) << winplat::to_utf8(ticket);
  const std::u16string line = ticket.substr(information, ticket.find(u"\nCustom", information) - information);
  for (const char16_t* element : {u" accountKey \"Phase\" accountValue \"plan \\\"B\\\" 100%\"",
                                  u" accountKey \"Note\" accountValue \"once\""}) {
    EXPECT_NE(line.find(element), std::u16string::npos) << winplat::to_utf8(element) << "\n" << winplat::to_utf8(line);
  }
  const std::u16string custom =
      u"\nCustom " + std::u16string(kBlockOpening) + ItemsOf(FieldsWithoutNote()) + kBlockClosing + u"\n";
  EXPECT_NE(ticket.find(custom), std::u16string::npos) << winplat::to_utf8(ticket);
  ExpectOneJobFieldGone();
}

// A user enters values in the accounting dialog and confirms with OK; the next job carries them, beside the
// values the user left alone. The dialog runs in a host program of its own: its code and the user-interface
// code this program carries define the same names.
TEST_F(AccountingPrintRoad, ValuesConfirmedInTheDialogReachTheTicketsCustomLine) {
  const std::vector<std::string> arguments = {winplat::to_utf8(print_road::kPrinter), "Project=P-2",
                                              "Phase=build \"C\" 50%", "Note", "Remark"};
  const pid_t host = winplat::testing::start_program(winplat::testing::test_bin_dir() / "account_dialog_peer", arguments);
  ASSERT_EQ(winplat::testing::finish_peer(host), IDOK);

  HandoffAnswer({"NumJob=1"});
  const std::u16string ticket = TicketOf(PrintOneJob(*AccountingJob()));
  ASSERT_NE(ticket.find(u"BeginTicket"), std::u16string::npos);
  const std::vector<Field> confirmed = {{u"Project", u"P-2"}, {u"Phase", u"build \"C\" 50%"}, {u"Note", u"once"},
                                        {u"Remark", std::u16string(300, u'r')}};
  // The store keeps the fields in the order it last wrote them; the block holds each field once.
  const std::size_t opening = ticket.find(u"\nCustom " + std::u16string(kBlockOpening));
  ASSERT_NE(opening, std::u16string::npos) << winplat::to_utf8(ticket);
  const std::size_t closing = ticket.find(std::u16string(kBlockClosing) + u"\n", opening);
  ASSERT_NE(closing, std::u16string::npos) << winplat::to_utf8(ticket);
  const std::u16string block = ticket.substr(opening, closing - opening);
  for (const Field& field : confirmed) {
    EXPECT_NE(block.find(ItemsOf({field})), std::u16string::npos) << winplat::to_utf8(field.tag) << "\n"
                                                                  << winplat::to_utf8(block);
  }
  EXPECT_EQ(block.size(), std::u16string(u"\nCustom ").size() + std::u16string(kBlockOpening).size() +
                              ItemsOf(confirmed).size());
}

}  // namespace
