// The print-road exports as the other modules reach them: by name in a loaded copy of jivfykmui.dll.

#include <gtest/gtest.h>

#include <vector>

#include <filesystem>

#include "entry/accounting_text.h"
#include "entry/job_answer_items.h"
#include "entry/job_parameter_items.h"
#include "entry/job_parameter_store.h"
#include "entry/tests/entry_test_support.h"
#include "entry/tests/job_parameter_reader.h"
#include "settings/registry_operations.h"
#include "settings/tests/plot_devmode_test_support.h"

namespace {

using entry_test::CopyTo;

bool UiDllAlreadyMapped() { return GetModuleHandleW(u"jivfykmui.dll") != nullptr; }

class PrintRoadExportsTest : public entry_test::DriverPrinterTest {
 protected:
  void SetUp() override {
    if (UiDllAlreadyMapped()) GTEST_SKIP() << "an earlier test of this process left jivfykmui.dll mapped";
    InstallPrinter({});
    CRegistryOperations(printer_).DefinePrinterInReg();
    CopyTo(entry_test::Built("jivfykmui.dll"), u"C:\\drv\\3\\jivfykmui.dll");
    CopyTo(entry_test::TestModule("entry_fixtures/jivfykxml.dll"), u"C:\\drv\\3\\jivfykxml.dll");
    ui_ = LoadLibraryW(u"C:\\drv\\3\\jivfykmui.dll");
    ASSERT_NE(ui_, nullptr) << GetLastError();
  }
  void TearDown() override {
    if (ui_) FreeLibrary(ui_);
    DriverPrinterTest::TearDown();
  }
  HMODULE ui_ = nullptr;
};

TEST_F(PrintRoadExportsTest, EveryExportIsThereByName) {
  const char* exports[] = {
      "ReadAndDestroyAccountingInformationByJobId",
      "PrepareKavoString",
      "GetAccInfoReadyForTicket",
      "GetStampPPText",
      "GetAdditBackChannelDefinedValues",
      "GetBackChannelDefinedValues",
      "GetDevModeValueForJobInfo",
      "GetMediaID",
      "GetFolderFromRegistry",
      "DefineTemplates",
      "GetEndUserName",
      "GetPrinterOptionsFromDefinition",
  };
  for (const char* name : exports) EXPECT_NE(GetProcAddress(ui_, name), nullptr) << name;
}

TEST_F(PrintRoadExportsTest, TheGraphicsDllReadsTheBackupTwice) {
  using ReadFunction = BOOL(WINAPI*)(HANDLE, DWORD, LPWSTR, LPDWORD);
  const auto read = reinterpret_cast<ReadFunction>(GetProcAddress(ui_, "ReadAndDestroyAccountingInformationByJobId"));
  ASSERT_NE(read, nullptr);
  const std::u16string stored = RaiseParameterString(MakeTaggedItem(u'A', u"Ann & <Bo>"));
  ASSERT_EQ(WriteJobBackupFile(printer_, 9, stored), 1);
  DWORD size = 0;
  ASSERT_TRUE(read(printer_, 9, nullptr, &size));
  std::vector<BYTE> buffer(size + kBackupSizeSlack, 0);
  DWORD capacity = size + kBackupSizeSlack;
  ASSERT_TRUE(read(printer_, 9, reinterpret_cast<LPWSTR>(buffer.data()), &capacity));
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(buffer.data())), stored);
  EXPECT_FALSE(read(printer_, 9, nullptr, &size));
}

TEST_F(PrintRoadExportsTest, StampTextThroughTheModule) {
  using StampFunction = int (*)(HANDLE, WCHAR*);
  const auto stamp = reinterpret_cast<StampFunction>(GetProcAddress(ui_, "GetStampPPText"));
  ASSERT_NE(stamp, nullptr);
  ASSERT_TRUE(CRegistryOperations(printer_).WriteStampText(u"\"%DocFile%\""));
  std::vector<WCHAR> text(2048, u'#');
  EXPECT_EQ(stamp(printer_, text.data()), 12);
  EXPECT_EQ(std::u16string(text.data()), u"\\\"%DocFile\\\"");
}

bool AccountingCleaned() { return std::filesystem::exists(*winplat::map_path(u"C:\\accounting_cleaned")); }

TEST_F(PrintRoadExportsTest, AccountingTextFromTheAccountingDll) {
  const std::u16string expected =
      u"AccountInformation  accountKey \"Project\" accountValue \"P&Q <1>\"\n+ "
      u" accountKey \"_PWD\" accountValue \"secret\"\n+  accountKey \"Note\" accountValue \"a\\\\b\"\n";
  EXPECT_EQ(BuildAccountingText(printer_), expected);
  EXPECT_TRUE(AccountingCleaned());

  // In the job parameter string it travels with entities and reads back whole.
  auto copy = devmode_test::ZeroedDevMode();
  JobHandoffAnswer answer{};
  std::u16string text;
  EXPECT_EQ(ApplyJobAnswer(*copy, text, &answer, 1, kJobInfoInDevMode, printer_), kKeepJob);
  EXPECT_EQ(text.find(u'<'), std::u16string::npos);
  const std::u16string read = job_parameter_test::ReadStored(RaiseParameterString(text));
  EXPECT_EQ(job_parameter_test::DecodeEntities(read), expected);
}

TEST_F(PrintRoadExportsTest, AccountingBlockThroughTheModule) {
  using BlockFunction = void (*)(HANDLE, int, LPCWSTR, LPWSTR);
  const auto block = reinterpret_cast<BlockFunction>(GetProcAddress(ui_, "GetAccInfoReadyForTicket"));
  ASSERT_NE(block, nullptr);
  std::vector<WCHAR> out(2048, u'#');
  block(printer_, 0, u"\r\n+ \"<_PWD>secret</_PWD>\"\r\n+ \"<A>1</A>\"", out.data());
  EXPECT_EQ(std::u16string(out.data()), u"\r\n+ \"<info><ledvin>\"\r\n+ \"<A>1</A>\"\r\n+ \"</ledvin></info>\"");
  EXPECT_TRUE(AccountingCleaned());
}

}  // namespace
