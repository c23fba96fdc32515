#include "settings/definition_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/strings.h"
#include "settings/definition_keys.h"
#include "settings/tests/definition_fixture_support.h"
#include "spooler/winspool.h"

namespace {

using definition_test::FixtureBytes;
using definition_test::Scrambled;

class DefinitionFileTest : public definition_test::DefinitionPrinterTest {};

TEST_F(DefinitionFileTest, ReadsAndDescramblesTheDriversDataFile) {
  const std::vector<char> bytes = FixtureBytes("colour_model.def");
  ASSERT_GT(bytes.size(), 2000u);
  HANDLE printer = PrinterWithDataFile("colour.def", bytes);
  std::u16string text;
  EXPECT_EQ(ReadDefinitionFile(printer, text), bytes.size());
  EXPECT_TRUE(text.starts_with(u"<DrVer>18</DrVer>\n<DuplexShow>"));
  EXPECT_NE(text.find(u"<MotMinPenWidth>1</MotMinPenWidth>"), std::u16string::npos);
  EXPECT_EQ(ReadModelCode(printer), 18);
}

TEST_F(DefinitionFileTest, PathInCapitalsQualifies) {
  HANDLE printer = PrinterWithDataFile("PLOTTER.DEF", Scrambled("<DrVer>7</DrVer>"));
  std::u16string text;
  EXPECT_EQ(ReadDefinitionFile(printer, text), 16u);
  EXPECT_EQ(text, u"<DrVer>7</DrVer>");
}

TEST_F(DefinitionFileTest, ANSITextBecomesUtf16) {
  HANDLE printer = PrinterWithDataFile("accents.def", Scrambled("<Name>caf\xE9</Name>"));
  std::u16string text;
  EXPECT_NE(ReadDefinitionFile(printer, text), 0u);
  EXPECT_EQ(text, u"<Name>caf\u00E9</Name>");
}

TEST_F(DefinitionFileTest, EveryByteWidensAsTheCodePageConversion) {
  std::string clear;
  for (int byte = 1; byte < 256; ++byte) clear += static_cast<char>(byte);
  // Over several scrambler blocks, the bytes the code page's table answers at every place of a block.
  while (clear.size() < 3000) clear += clear.substr(0, 253);
  HANDLE printer = PrinterWithDataFile("codepage.def", Scrambled(clear));
  std::u16string text;
  EXPECT_EQ(ReadDefinitionFile(printer, text), clear.size());
  std::u16string expected(clear.size(), u'\0');
  ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, clear.data(), static_cast<int>(clear.size()), expected.data(),
                                static_cast<int>(expected.size())),
            static_cast<int>(clear.size()));
  EXPECT_EQ(text, expected);
}

struct RefusedFile {
  const char* label;
  std::string dataName;
  std::vector<char> bytes;
};

TEST_F(DefinitionFileTest, UnusableFilesGiveZeroAndAnEmptyText) {
  const std::vector<RefusedFile> cases = {
      {"no .def in the path", "plotter.dat", Scrambled("<DrVer>7</DrVer>")},
      {"empty file", "empty.def", {}},
      {"larger than any definition", "huge.def", std::vector<char>(kMaxDefinitionFileSize + 1, 'x')},
  };
  for (const RefusedFile& refused : cases) {
    SCOPED_TRACE(refused.label);
    HANDLE printer = PrinterWithDataFile(refused.dataName, refused.bytes);
    std::u16string text = u"stale";
    EXPECT_EQ(ReadDefinitionFile(printer, text), 0u);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(ReadModelCode(printer), kFallbackModelCode);
    RemovePrinter();
    std::u16string printerName = u"Definition Plotter 1";
    HANDLE admin = nullptr;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    ASSERT_TRUE(OpenPrinterW(printerName.data(), &admin, &defaults));
    ASSERT_TRUE(DeletePrinter(admin));
    ClosePrinter(admin);
    std::u16string driverName = u"Definition Plotter";
    ASSERT_TRUE(DeletePrinterDriverExW(nullptr, nullptr, driverName.data(), DPD_DELETE_UNUSED_FILES, 0));
  }
}

TEST_F(DefinitionFileTest, DamagedTextEndsAtItsFirstZeroByte) {
  std::string clear = "<DrVer>9</DrVer>";
  clear += '\0';
  clear += "<FWMax>1</FWMax>";
  HANDLE printer = PrinterWithDataFile("damaged.def", Scrambled(clear));
  std::u16string text;
  EXPECT_EQ(ReadDefinitionFile(printer, text), clear.size());
  EXPECT_EQ(text, u"<DrVer>9</DrVer>");
}

TEST_F(DefinitionFileTest, AZeroByteEndsTheTextWhereverItLies) {
  // At a block's start, its end, across blocks and in the last bytes; a "\x80" before it widens all the same.
  std::filesystem::create_directories(root() / "c");
  for (const std::size_t zeroAt : {0, 999, 1000, 1007, 2500, 2998}) {
    SCOPED_TRACE(zeroAt);
    std::string clear(3000, 'k');
    clear[zeroAt / 2] = '\x80';
    clear[zeroAt] = '\0';
    const std::vector<char> bytes = Scrambled(clear);
    std::ofstream(root() / "c" / "zero.def", std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::u16string text;
    EXPECT_EQ(ReadDefinitionFileAt(u"C:\\zero.def", text), clear.size());
    std::u16string expected(zeroAt, u'k');
    if (zeroAt > 0) expected[zeroAt / 2] = u'\u20AC';
    EXPECT_EQ(text, expected);
  }
}

TEST_F(DefinitionFileTest, GarbageGivesATextWithoutKeys) {
  std::vector<char> garbage(3000);
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 131 + 17);
  HANDLE printer = PrinterWithDataFile("garbage.def", garbage);
  std::u16string text;
  ReadDefinitionFile(printer, text);
  EXPECT_EQ(ReadModelCode(printer), kFallbackModelCode);
}

TEST_F(DefinitionFileTest, NullPrinterGivesZero) {
  std::u16string text = u"stale";
  EXPECT_EQ(ReadDefinitionFile(nullptr, text), 0u);
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(ReadModelCode(nullptr), 0);
}

TEST_F(DefinitionFileTest, MissingFileGivesZero) {
  std::u16string text;
  EXPECT_EQ(ReadDefinitionFileAt(u"C:\\nowhere\\plotter.def", text), 0u);
  EXPECT_TRUE(text.empty());
}

}  // namespace
