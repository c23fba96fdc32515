// The connection export: its caller check, the printers it refuses, the flags it asks, the host the
// caller gets back in both modes, the error dialog of the interactive mode and the accounting clean-up.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/resources.h"
#include "entry/connection_caller_token.h"
#include "entry/printer_connection.h"
#include "printer_connection_test_support.h"

namespace {

using connection_test::ConnectionDialogs;
using connection_test::Definition;

using HostBuffer = std::array<WCHAR, 128>;

// The '#' fill shows whether the callee wrote past the terminator. For "plotter1" the terminator
// sits at index 8, so index 9 must still hold '#'. The text must be shorter than 128 characters.
HostBuffer HostText(std::u16string_view text) {
  HostBuffer buffer;
  buffer.fill(u'#');
  std::copy(text.begin(), text.end(), buffer.begin());
  buffer[text.size()] = u'\0';
  return buffer;
}

class PrinterConnectionTest : public connection_test::ConnectionTest {
 protected:
  // The caller token is correct. 2 is the language index that the name dialog receives.
  int Connect(int interactive, HostBuffer& host, int timeoutMs = 10000) {
    return DoPrinterConnection(timeoutMs, interactive, host.data(), kConnectionCallerToken, 2, printer_, nullptr);
  }

  // The user's stored accounting values that a new host makes obsolete, and the accounting cache's mark.
  void StoreAccountingValues() {
    // Three 4-byte binary values of 7 are written to the user's accounting key.
    CRegistryOperations store(printer_);
    HKEY key = store.OpenUserKey(kAccountingKeyValue);
    ASSERT_NE(key, nullptr);
    const std::int32_t value = 7;
    for (const WCHAR* name : {u"F3218", u"F3219", u"F3220"}) {
      ASSERT_EQ(RegSetValueExW(key, name, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&value), 4), ERROR_SUCCESS);
    }
    RegCloseKey(key);
    // Removed so that the record can only come from the connection that follows.
    RemoveRecord(u"accounting_cache_dropped");
  }

  int AccountingValuesLeft() const {
    CRegistryOperations store(printer_);
    HKEY key = store.OpenUserKey(kAccountingKeyValue);
    // A missing key counts as no values left.
    if (!key) return 0;
    int left = 0;
    for (const WCHAR* name : {u"F3218", u"F3219", u"F3220"}) {
      if (RegQueryValueExW(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) ++left;
    }
    RegCloseKey(key);
    return left;
  }

  bool AccountingCleanedUp() const {
    // The cache mark and the values must agree: all three gone when it was dropped, all three kept
    // when it was not.
    const bool dropped = HasRecord(u"accounting_cache_dropped");
    EXPECT_EQ(AccountingValuesLeft(), dropped ? 0 : 3);
    return dropped;
  }

  void StoreHost(const char16_t* host) { ASSERT_EQ(CRegistryOperations(printer_).StorePrinterHost(host, 1), 0); }

  ConnectionDialogs dialogs_;
};

TEST_F(PrinterConnectionTest, UnknownCallerGetsEightAndNothingIsDone) {
  ASSERT_NO_FATAL_FAILURE(Prepare());
  // Each variant differs from the token by one edit: empty, cut short, one character added, the
  // last character replaced, or hex letters upper-cased. The token must match exactly and with its
  // case.
  std::u16string token(kConnectionCallerToken);
  std::u16string lastChanged = token;
  lastChanged.back() = u'0';
  std::u16string upper = token;
  for (auto& c : upper) {
    if (c >= u'a' && c <= u'f') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  const std::u16string cases[] = {u"", token.substr(0, 35), token + u"x", lastChanged, upper};
  for (const std::u16string& caller : cases) {
    HostBuffer host = HostText(u"plotter1");
    EXPECT_EQ(DoPrinterConnection(10000, 0, host.data(), caller.c_str(), 0, printer_, nullptr), 8)
        << winplat::to_utf8(caller);
    // The buffer is untouched, including the '#' past its terminator.
    EXPECT_EQ(std::u16string(host.data()), u"plotter1");
    EXPECT_EQ(host[9], u'#');
  }
  HostBuffer host = HostText(u"plotter1");
  // A null caller is refused in interactive mode too.
  EXPECT_EQ(DoPrinterConnection(10000, 1, host.data(), nullptr, 0, printer_, nullptr), 8);
  // Nothing ran: no component call, no stored result and no dialog of either kind.
  EXPECT_FALSE(HasRecord(u"received_in.bin"));
  EXPECT_FALSE(Stored(u"DF5A4", 1));
  EXPECT_TRUE(dialogs_.errors.empty());
  EXPECT_TRUE(dialogs_.offeredNames.empty());
}

TEST_F(PrinterConnectionTest, PrinterWithoutBackchannelIsNotPossible) {
  Definition definition;
  // A printer without a backchannel gives 2 in both modes before the component or the name dialog
  // is reached.
  definition.backChannel = 0;
  ASSERT_NO_FATAL_FAILURE(Prepare(definition));
  for (int interactive : {0, 1}) {
    HostBuffer host = HostText(u"plotter1");
    EXPECT_EQ(Connect(interactive, host), 2);
    EXPECT_EQ(std::u16string(host.data()), u"plotter1");
  }
  EXPECT_FALSE(HasRecord(u"received_in.bin"));
  EXPECT_TRUE(dialogs_.offeredNames.empty());
}

TEST_F(PrinterConnectionTest, QueryFlagsFollowTheCatalogues) {
  ASSERT_NO_FATAL_FAILURE(Prepare());
  const struct {
    int media, paperSeries;
    std::uint32_t flags;
  } cases[] = {{0, 0, 0x23F}, {1, 0, 0x2BF}, {0, 1, 0x33F}, {1, 1, 0x3BF}, {2, 2, 0x23F}};
  for (const auto& c : cases) {
    Definition definition;
    definition.mediaCatalog = c.media;
    definition.paperSeriesCatalog = c.paperSeries;
    // Replaces the definition between rows without preparing the printer again.
    WriteDefinition(definition);
    HostBuffer host = HostText(u"plotter1");
    ASSERT_EQ(Connect(0, host, 12345), 0);
    const BackchannelConnectionIn in = ReceivedIn();
    EXPECT_EQ(in.queryFlags, c.flags) << c.media << c.paperSeries;
    EXPECT_EQ(in.timeoutMs, 12345u);
    // The default model code 28 maps to printer type 23, as in the model table.
    EXPECT_EQ(in.expectedPrinterType, 23);
    // The all-users context opens neither path nor list itself.
    EXPECT_EQ(in.webServicePathWorked + in.rpcPathWorked + in.storedValueA + in.storedValueB, 0);
  }
}

TEST_F(PrinterConnectionTest, NotInteractiveHandsBackTheFinalHostWhateverTheStatus) {
  ASSERT_NO_FATAL_FAILURE(Prepare());
  const struct {
    std::string answer;
    const char16_t* host;
  } cases[] = {
      {"status=8\nappend=%eth0\n", u"fe80::1"},
      {"status=1\nhost=plotter2\n", u"plotter2"},
      {"status=0\nappend=%eth0\n", u"fe80::1%eth0"},  // not remembered, so not cut either
      {"status=3\nhost=" + std::string(140, 'h') + "\n", nullptr},
  };
  for (const auto& c : cases) {
    // The values are stored again for each row, since the row before may have removed them.
    StoreAccountingValues();
    Answer(c.answer);
    HostBuffer host = HostText(u"fe80::1");
    // Not interactive, the export returns 0 whatever the status.
    EXPECT_EQ(Connect(0, host), 0) << c.answer;
    const std::u16string expected = c.host ? c.host : std::u16string(127, u'h');
    EXPECT_EQ(std::u16string(host.data()), expected) << c.answer;
    EXPECT_TRUE(AccountingCleanedUp()) << "a first host always differs: " << c.answer;
  }
  // The non-interactive mode never shows an error dialog or a name dialog.
  EXPECT_TRUE(dialogs_.errors.empty());
  EXPECT_TRUE(dialogs_.offeredNames.empty());
}

TEST_F(PrinterConnectionTest, SuccessStoresTheResultsForAllUsers) {
  ASSERT_NO_FATAL_FAILURE(Prepare());
  Answer("status=8\nappend=%eth0\nzone=eth0\n");
  HostBuffer host = HostText(u"fe80::1");
  ASSERT_EQ(Connect(0, host), 0);
  // The host is stored without its "%eth0". The zone id is stored apart from it.
  EXPECT_EQ(StoredHost(1), u"fe80::1");
  EXPECT_EQ(CRegistryOperations(printer_).ReadIpv6ZoneId(), u"eth0");
  // Each result value must be present in the printer data, which is the all-users store.
  for (const char16_t* value : {u"E434E", u"A175E", u"BD4C3", u"D739E", u"45D9E", u"F253A"}) {
    EXPECT_TRUE(Stored(value, 1)) << winplat::to_utf8(value);
  }
  EXPECT_EQ(LeftOvers(), "feeders=3 media=2 rolls=3");
}

TEST_F(PrinterConnectionTest, InteractiveOffersTheStoredHostElseThePortsHost) {
  ASSERT_NO_FATAL_FAILURE(Prepare());
  // Cancelling the name dialog gives 2 before any query is made.
  dialogs_.nameAnswer = {IDCANCEL, 0};
  HostBuffer host = HostText(u"caller");
  // No host is stored yet, so the dialog is offered the port's host.
  EXPECT_EQ(Connect(1, host), 2);
  StoreHost(u"plotterA");
  EXPECT_EQ(Connect(1, host), 2);
  ASSERT_EQ(dialogs_.offeredNames.size(), 2u);
  EXPECT_EQ(dialogs_.offeredNames[0], u"plotter1");  // the port is "plotter1:9100"
  EXPECT_EQ(dialogs_.offeredNames[1], u"plotterA");
  EXPECT_EQ(dialogs_.nameLanguages[0], 2);
  EXPECT_EQ(std::u16string(host.data()), u"caller") << "a cancelled dialog leaves the buffer";
  EXPECT_FALSE(HasRecord(u"received_in.bin"));
}

// OK with an empty name gives 1, with no query and no error dialog.
TEST_F(PrinterConnectionTest, InteractiveEmptyNameFails) {
  ASSERT_NO_FATAL_FAILURE(Prepare());
  dialogs_.enteredName = u"";
  HostBuffer host = HostText(u"caller");
  EXPECT_EQ(Connect(1, host), 1);
  EXPECT_FALSE(HasRecord(u"received_in.bin"));
  EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(PrinterConnectionTest, InteractiveNewHostThatIsOfflineReportsItAndKeepsTheNewName) {
  ASSERT_NO_FATAL_FAILURE(Prepare());
  StoreHost(u"plotterA");
  StoreAccountingValues();
  // Status 1 reports error 1004 with the new name and keeps that name. The host differs from
  // plotterA, so the accounting is cleaned up.
  Answer("status=1\n");
  dialogs_.enteredName = u"plotterB";
  HostBuffer host = HostText(u"caller");
  EXPECT_EQ(Connect(1, host), 1);
  EXPECT_EQ(ReceivedHost(), u"plotterB");
  ASSERT_EQ(dialogs_.errors.size(), 1u);
  EXPECT_EQ(dialogs_.errors[0].errorCode, 1004);
  EXPECT_EQ(dialogs_.errors[0].firstInsert, u"plotterB");
  EXPECT_EQ(dialogs_.errors[0].checkBoxOffer, 0);
  EXPECT_EQ(std::u16string(host.data()), u"plotterB");
  EXPECT_TRUE(AccountingCleanedUp());
}

TEST_F(PrinterConnectionTest, TheQueryAndItsReportRunUnderTheWaitCursor) {
  ASSERT_NO_FATAL_FAILURE(Prepare());
  StoreHost(u"plotterA");
  Answer("status=1\n");
  const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
  SetCursor(arrow);
  HostBuffer host = HostText(u"caller");
  EXPECT_EQ(Connect(1, host), 1);
  // The name dialog runs under the caller's arrow, the error report under the wait cursor.
  EXPECT_EQ(dialogs_.nameCursors, std::vector<HCURSOR>{arrow}) << "the name is asked before the wait";
  EXPECT_EQ(dialogs_.errorCursors, std::vector<HCURSOR>{wait});
  EXPECT_EQ(GetCursor(), arrow) << "the cursor from before comes back";
  // Leaves no cursor set behind for later tests.
  SetCursor(nullptr);
}

TEST_F(PrinterConnectionTest, InteractiveSameHostWithoutAnswerKeepsItWithoutCleanUp) {
  ASSERT_NO_FATAL_FAILURE(Prepare());
  StoreHost(u"plotterA");
  StoreAccountingValues();
  // No entered name, so the offered plotterA is kept. Status 0 gives 2 and error 1000, and the
  // unchanged host needs no clean-up.
  Answer("status=0\n");
  HostBuffer host = HostText(u"caller");
  EXPECT_EQ(Connect(1, host), 2);
  ASSERT_EQ(dialogs_.errors.size(), 1u);
  EXPECT_EQ(dialogs_.errors[0].errorCode, 1000);
  EXPECT_EQ(dialogs_.errors[0].firstInsert, u"plotterA");
  EXPECT_EQ(std::u16string(host.data()), u"plotterA");
  EXPECT_FALSE(AccountingCleanedUp());
}

TEST_F(PrinterConnectionTest, InteractiveResultAndHostForEachStatus) {
  ASSERT_NO_FATAL_FAILURE(Prepare());
  dialogs_.enteredName = u"plotterB";
  const struct {
    int status;
    int result;
    const char16_t* host;
    int errorCode;  // 0: no dialog
  } cases[] = {
      {8, 0, u"plotterB.example", 0}, {5, 0, u"plotterB.example", 0}, {0, 2, u"plotterA", 1000},
      {1, 1, u"plotterB", 1004},      {2, 2, u"plotterA", 1004},       {3, 1, u"plotterB", 1005},
      {4, 2, u"plotterA", 1009},      {6, 1, u"plotterB", 1016},       {7, 1, u"plotterB", 1016},
      {10, 1, u"plotterB", 1008},     {11, 2, u"plotterB", 1015},      {12, 2, u"plotterB", 1001},
      {13, 2, u"plotterB", 1002},     {14, 2, u"plotterB", 1003},
  };
  for (const auto& c : cases) {
    // So that every row starts from the same stored host, since a successful row changes it.
    StoreHost(u"plotterA");
    dialogs_.errors.clear();
    Answer("status=" + std::to_string(c.status) + "\nappend=.example\n");
    HostBuffer host = HostText(u"caller");
    EXPECT_EQ(Connect(1, host), c.result) << c.status;
    EXPECT_EQ(std::u16string(host.data()), c.host) << c.status;
    if (c.errorCode == 0) {
      EXPECT_TRUE(dialogs_.errors.empty()) << c.status;
    } else {
      ASSERT_EQ(dialogs_.errors.size(), 1u) << c.status;
      EXPECT_EQ(dialogs_.errors[0].errorCode, c.errorCode) << c.status;
      EXPECT_EQ(dialogs_.errors[0].checkBoxOffer, 0) << c.status;
    }
  }
}

TEST_F(PrinterConnectionTest, ModelThatDiffersNamesTheHostAndTheDriver) {
  ASSERT_NO_FATAL_FAILURE(Prepare());
  // The first insert includes ".example" even though the buffer comes back empty.
  Answer("status=4\nappend=.example\n");
  dialogs_.enteredName = u"plotterB";
  HostBuffer host = HostText(u"caller");
  EXPECT_EQ(Connect(1, host), 2);
  ASSERT_EQ(dialogs_.errors.size(), 1u);
  EXPECT_EQ(dialogs_.errors[0].errorCode, 1009);
  EXPECT_EQ(dialogs_.errors[0].firstInsert, u"plotterB.example");
  EXPECT_EQ(dialogs_.errors[0].secondInsert, entry_test::kDriverName);
  EXPECT_EQ(dialogs_.errors[0].checkBoxOffer, 0);
  EXPECT_EQ(std::u16string(host.data()), u"") << "no host was stored before";
}

TEST_F(PrinterConnectionTest, MissingAccountingDllIsReportedAndTheValuesRemovedAnyway) {
  // Without the accounting DLL the query still succeeds. The module error names the DLL's path
  // (compared ignoring case), and the three values are removed anyway.
  ASSERT_NO_FATAL_FAILURE(Prepare(Definition{}, true, false));
  StoreAccountingValues();
  HostBuffer host = HostText(u"plotter1");
  EXPECT_EQ(Connect(0, host), 0);
  ASSERT_EQ(dialogs_.errors.size(), 1u);
  EXPECT_EQ(dialogs_.errors[0].errorCode, static_cast<int>(ERROR_MOD_NOT_FOUND << 16));
  EXPECT_TRUE(winplat::equal_ignoring_case(dialogs_.errors[0].firstInsert, u"C:\\drv\\3\\jivfykxml.dll"));
  EXPECT_EQ(AccountingValuesLeft(), 0);
}

TEST_F(PrinterConnectionTest, MissingComponentFailsWithAModuleError) {
  // Without the component, the name dialog's default OK keeps the port's "plotter1" and stores it.
  // The module error for the component is followed by the status report 1016, and the result is 1.
  ASSERT_NO_FATAL_FAILURE(Prepare(Definition{}, false));
  HostBuffer host = HostText(u"plotter1");
  EXPECT_EQ(Connect(1, host), 1);
  ASSERT_EQ(dialogs_.errors.size(), 2u);
  EXPECT_EQ(dialogs_.errors[0].errorCode, static_cast<int>(ERROR_MOD_NOT_FOUND << 16));
  EXPECT_EQ(dialogs_.errors[0].firstInsert, u"c:\\drv\\3\\jivfykcom.dll");
  EXPECT_EQ(dialogs_.errors[1].errorCode, 1016);
  EXPECT_EQ(std::u16string(host.data()), u"plotter1");
  EXPECT_EQ(StoredHost(1), u"plotter1");
}

}  // namespace
