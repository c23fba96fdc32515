// Adding, opening, reading, changing, listing and deleting printers.

#include "registry/registry.h"
#include "registry/user_rights.h"
#include "spooler/tests/spooler_test_support.h"

namespace spooler_test {
namespace {

class PrintersTest : public SpoolerTest {
 protected:
  void SetUp() override { install_driver(); }
};

TEST_F(PrintersTest, AddedPrinterAnswersLevelTwoWithEveryTextPackedBehindTheRecord) {
  HANDLE printer = add_printer();
  ASSERT_NE(printer, nullptr) << GetLastError();
  const Buffer buffer = get_printer(printer, 2);
  const auto& info = *reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
  EXPECT_EQ(info.pServerName, nullptr);
  EXPECT_EQ(text(info.pPrinterName), kPrinter);
  EXPECT_EQ(text(info.pPortName), u"FILE:");
  EXPECT_EQ(text(info.pDriverName), kDriver);
  EXPECT_EQ(text(info.pComment), u"<comment tag>");
  EXPECT_EQ(text(info.pLocation), u"<location tag>");
  EXPECT_EQ(text(info.pPrintProcessor), u"winprint");
  EXPECT_EQ(text(info.pDatatype), u"RAW");
  EXPECT_EQ(info.Attributes, PRINTER_ATTRIBUTE_QUEUED | PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_DEFAULT);
  EXPECT_EQ(info.cJobs, 0u);
  // The DEVMODE is the driver's default and lies, like every text, inside the buffer behind the record.
  ASSERT_NE(info.pDevMode, nullptr);
  EXPECT_EQ(info.pDevMode->dmSize, sizeof(DEVMODEW));
  const auto* begin = buffer.data() + sizeof(PRINTER_INFO_2W);
  const auto* end = buffer.data() + buffer.size();
  for (const void* pointer : {static_cast<const void*>(info.pPrinterName), static_cast<const void*>(info.pComment),
                              static_cast<const void*>(info.pDevMode)}) {
    EXPECT_GE(static_cast<const BYTE*>(pointer), begin);
    EXPECT_LT(static_cast<const BYTE*>(pointer), end);
  }
  EXPECT_TRUE(ClosePrinter(printer));
}

struct SizeCase {
  DWORD level;
  std::size_t record_size;
};

void PrintTo(const SizeCase& size_case, std::ostream* out) { *out << "level " << size_case.level; }

class PrinterSizeRules : public PrintersTest, public ::testing::WithParamInterface<SizeCase> {};

// Every level: a size query answers ERROR_INSUFFICIENT_BUFFER with the size, one byte less is refused
// alike, the exact size is accepted.
TEST_P(PrinterSizeRules, SizeQueryShortBufferAndExactBuffer) {
  HANDLE printer = add_printer();
  ASSERT_NE(printer, nullptr);
  DEVMODEW mine = public_devmode(8, 3);
  PRINTER_INFO_9W user{&mine};
  ASSERT_TRUE(SetPrinterW(printer, 9, reinterpret_cast<LPBYTE>(&user), 0));
  DWORD needed = 0;
  SetLastError(0);
  EXPECT_FALSE(GetPrinterW(printer, GetParam().level, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_GT(needed, GetParam().record_size);
  Buffer buffer(needed);
  DWORD short_needed = 0;
  EXPECT_FALSE(GetPrinterW(printer, GetParam().level, buffer.data(), needed - 1, &short_needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(short_needed, needed);
  DWORD exact_needed = 0;
  EXPECT_TRUE(GetPrinterW(printer, GetParam().level, buffer.data(), needed, &exact_needed));
  EXPECT_EQ(exact_needed, needed);
  ClosePrinter(printer);
}

INSTANTIATE_TEST_SUITE_P(Levels, PrinterSizeRules,
                         ::testing::Values(SizeCase{1, sizeof(PRINTER_INFO_1W)}, SizeCase{2, sizeof(PRINTER_INFO_2W)},
                                           SizeCase{4, sizeof(PRINTER_INFO_4W)}, SizeCase{8, sizeof(PRINTER_INFO_8W)},
                                           SizeCase{9, sizeof(PRINTER_INFO_9W)}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(PrintersTest, LevelFourNamesThePrinterWithoutServer) {
  HANDLE printer = add_printer();
  const Buffer buffer = get_printer(printer, 4);
  const auto& info = *reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data());
  EXPECT_EQ(text(info.pPrinterName), kPrinter);
  EXPECT_EQ(info.pServerName, nullptr);
  EXPECT_EQ(info.Attributes, PRINTER_ATTRIBUTE_QUEUED | PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_DEFAULT);
  ClosePrinter(printer);
}

TEST_F(PrintersTest, AddingRefusesExistingNamesUnknownDriversAndBadNames) {
  HANDLE printer = add_printer();
  ASSERT_NE(printer, nullptr);
  ClosePrinter(printer);
  const struct {
    std::u16string name;
    std::u16string driver;
    DWORD error;
  } cases[] = {
      {u"FIXTURE PLOTTER 1", kDriver, ERROR_PRINTER_ALREADY_EXISTS},
      {u"Other", u"No Such Driver", ERROR_UNKNOWN_PRINTER_DRIVER},
      {u"Back\\slash", kDriver, ERROR_INVALID_PRINTER_NAME},
      {u"Com,ma", kDriver, ERROR_INVALID_PRINTER_NAME},
      {u"", kDriver, ERROR_INVALID_PRINTER_NAME},
  };
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_EQ(add_printer(c.name, c.driver), nullptr) << winplat::to_utf8(c.name);
    EXPECT_EQ(GetLastError(), c.error) << winplat::to_utf8(c.name);
  }
}

TEST_F(PrintersTest, OpenFindsPrintersWithoutCaseAndRefusesUnknownNames) {
  ClosePrinter(add_printer());
  std::u16string other_case = u"fixture PLOTTER 1";
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterW(other_case.data(), &printer, nullptr));
  const Buffer buffer = get_printer(printer, 4);
  EXPECT_EQ(text(reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data())->pPrinterName), kPrinter);
  ClosePrinter(printer);

  std::u16string with_server = u"\\\\" + winplat::computer_name() + u"\\" + kPrinter;
  ASSERT_TRUE(OpenPrinterW(with_server.data(), &printer, nullptr));
  ClosePrinter(printer);

  std::u16string unknown = u"Nobody";
  printer = reinterpret_cast<HANDLE>(1);
  EXPECT_FALSE(OpenPrinterW(unknown.data(), &printer, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
  EXPECT_EQ(printer, nullptr);
}

TEST_F(PrintersTest, NullNameOpensTheServerWhichHasNoPrinterRecord) {
  HANDLE server = nullptr;
  ASSERT_TRUE(OpenPrinterW(nullptr, &server, nullptr));
  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterW(server, 2, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_TRUE(ClosePrinter(server));
  EXPECT_FALSE(ClosePrinter(server));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(PrintersTest, LevelTwoChangesCommentLocationAndParametersAndKeepsTheRest) {
  HANDLE printer = add_printer();
  Buffer buffer = get_printer(printer, 2);
  auto info = *reinterpret_cast<PRINTER_INFO_2W*>(buffer.data());
  std::u16string empty;
  std::u16string parameters = u"-fast";
  info.pComment = empty.data();
  info.pLocation = empty.data();
  info.pParameters = parameters.data();
  info.pDevMode = nullptr;
  ASSERT_TRUE(SetPrinterW(printer, 2, reinterpret_cast<LPBYTE>(&info), 0)) << GetLastError();

  const Buffer changed = get_printer(printer, 2);
  const auto& after = *reinterpret_cast<const PRINTER_INFO_2W*>(changed.data());
  EXPECT_EQ(text(after.pComment), u"");
  EXPECT_EQ(text(after.pLocation), u"");
  EXPECT_EQ(text(after.pParameters), u"-fast");
  EXPECT_EQ(text(after.pDriverName), kDriver);
  EXPECT_EQ(text(after.pPortName), u"FILE:");
  ASSERT_NE(after.pDevMode, nullptr);  // no DEVMODE given: the printer keeps its own
  ClosePrinter(printer);
}

TEST_F(PrintersTest, PerUserDevModeShadowsTheGlobalOneUntilLevelEightResetsIt) {
  HANDLE printer = add_printer();
  // No user DEVMODE yet: level 9 answers none.
  Buffer buffer = get_printer(printer, 9);
  EXPECT_EQ(reinterpret_cast<const PRINTER_INFO_9W*>(buffer.data())->pDevMode, nullptr);

  DEVMODEW mine = public_devmode(8, 3);  // A3, three copies
  PRINTER_INFO_9W user{&mine};
  ASSERT_TRUE(SetPrinterW(printer, 9, reinterpret_cast<LPBYTE>(&user), 0));
  buffer = get_printer(printer, 9);
  EXPECT_EQ(reinterpret_cast<const PRINTER_INFO_9W*>(buffer.data())->pDevMode->dmCopies, 3);
  buffer = get_printer(printer, 2);
  EXPECT_EQ(reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data())->pDevMode->dmCopies, 3);
  buffer = get_printer(printer, 8);
  EXPECT_EQ(reinterpret_cast<const PRINTER_INFO_8W*>(buffer.data())->pDevMode->dmCopies, 1);

  DEVMODEW global = public_devmode(9, 5);
  PRINTER_INFO_8W all{&global};
  ASSERT_TRUE(SetPrinterW(printer, 8, reinterpret_cast<LPBYTE>(&all), 0));
  buffer = get_printer(printer, 9);
  EXPECT_EQ(reinterpret_cast<const PRINTER_INFO_9W*>(buffer.data())->pDevMode, nullptr);
  buffer = get_printer(printer, 2);
  EXPECT_EQ(reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data())->pDevMode->dmCopies, 5);
  ClosePrinter(printer);
}

TEST_F(PrintersTest, ChangesNeedTheRightToAdministerExceptTheUsersDevMode) {
  ClosePrinter(add_printer());
  HANDLE printer = open_printer(kPrinter, PRINTER_ACCESS_USE);
  DEVMODEW mine = public_devmode(8, 2);
  PRINTER_INFO_8W global{&mine};
  EXPECT_FALSE(SetPrinterW(printer, 8, reinterpret_cast<LPBYTE>(&global), 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  PRINTER_INFO_9W user{&mine};
  EXPECT_TRUE(SetPrinterW(printer, 9, reinterpret_cast<LPBYTE>(&user), 0));
  EXPECT_FALSE(DeletePrinter(printer));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  ClosePrinter(printer);
}

TEST_F(PrintersTest, EnumerationListsLocalPrintersAtLevelsTwoAndFour) {
  ClosePrinter(add_printer(u"Beta"));
  ClosePrinter(add_printer(u"alpha"));
  for (const DWORD level : {2u, 4u}) {
    DWORD returned = 0;
    const Buffer buffer = fetch([&](LPBYTE data, DWORD size, LPDWORD needed) {
      return EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, level, data, size, needed, &returned);
    });
    ASSERT_EQ(returned, 2u);
    std::vector<std::u16string> names;
    for (DWORD i = 0; i < returned; ++i) {
      names.push_back(level == 2 ? text(reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data())[i].pPrinterName)
                                 : text(reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data())[i].pPrinterName));
    }
    EXPECT_EQ(names, (std::vector<std::u16string>{u"alpha", u"Beta"}));
  }
  DWORD needed = 7;
  DWORD returned = 7;
  EXPECT_FALSE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 5, nullptr, 0, &needed, &returned));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
}

TEST_F(PrintersTest, NoPrintersEnumerateToNothing) {
  DWORD needed = 7;
  DWORD returned = 7;
  EXPECT_TRUE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &returned));
  EXPECT_EQ(needed, 0u);
  EXPECT_EQ(returned, 0u);
}

TEST_F(PrintersTest, DefaultPrinterIsSetReadAndMarked) {
  WCHAR name[64];
  DWORD size = 64;
  EXPECT_FALSE(GetDefaultPrinterW(name, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(SetDefaultPrinterW(kPrinter));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));

  HANDLE printer = add_printer();
  EXPECT_TRUE(SetDefaultPrinterW(u"FIXTURE plotter 1"));
  size = 3;
  EXPECT_FALSE(GetDefaultPrinterW(name, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(size, std::u16string(kPrinter).size() + 1);
  EXPECT_TRUE(GetDefaultPrinterW(name, &size));
  EXPECT_EQ(std::u16string(name), kPrinter);
  const Buffer buffer = get_printer(printer, 4);
  EXPECT_TRUE(reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data())->Attributes & PRINTER_ATTRIBUTE_DEFAULT);

  // Deleting the default printer leaves none.
  ASSERT_TRUE(DeletePrinter(printer));
  ClosePrinter(printer);
  size = 64;
  EXPECT_FALSE(GetDefaultPrinterW(name, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(PrintersTest, DamagedStoredDevModeIsNeverHandedOut) {
  HANDLE printer = add_printer();
  HKEY key = nullptr;
  const std::u16string path = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\" + std::u16string(kPrinter);
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  const BYTE damaged[12] = {1, 2, 3};
  ASSERT_EQ(RegSetValueExW(key, u"Default DevMode", 0, REG_BINARY, damaged, sizeof(damaged)), ERROR_SUCCESS);
  RegCloseKey(key);
  const Buffer buffer = get_printer(printer, 8);
  EXPECT_EQ(reinterpret_cast<const PRINTER_INFO_8W*>(buffer.data())->pDevMode, nullptr);
  ClosePrinter(printer);
}

TEST_F(PrintersTest, DeletedPrinterIsGoneWithItsKeyAndCanBeAddedAgain) {
  HANDLE printer = add_printer();
  ASSERT_TRUE(DeletePrinter(printer));
  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterW(printer, 2, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
  EXPECT_TRUE(ClosePrinter(printer));
  std::u16string name = kPrinter;
  HANDLE again = nullptr;
  EXPECT_FALSE(OpenPrinterW(name.data(), &again, nullptr));
  printer = add_printer();
  EXPECT_NE(printer, nullptr);
  ClosePrinter(printer);
}

TEST_F(PrintersTest, StandardUserCannotAddPrintersNorOpenThemToAdminister) {
  ClosePrinter(add_printer());
  winplat::set_user_is_administrator(false);
  EXPECT_EQ(add_printer(u"Second"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  std::u16string name = kPrinter;
  PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE printer = nullptr;
  EXPECT_FALSE(OpenPrinterW(name.data(), &printer, &all));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  PRINTER_DEFAULTSW use{nullptr, nullptr, PRINTER_ACCESS_USE};
  EXPECT_TRUE(OpenPrinterW(name.data(), &printer, &use));
  ClosePrinter(printer);
}

}  // namespace
}  // namespace spooler_test
