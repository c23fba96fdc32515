#include "settings/definition_keys.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "registry/registry.h"
#include "settings/printer_description.h"
#include "settings/tests/definition_fixture_support.h"

namespace {

using definition_test::Scrambled;

struct KeyAnswers {
  std::int32_t modelCode;
  std::int32_t finisherAlwaysPresent;
  std::int32_t jobInfInDm;
  std::int32_t validDev;
  BOOL defMaskRead;
  std::int32_t defMask;  // after a read into 77
  std::int32_t defConfigLow;
  std::int32_t defConfigHigh;
};

class DefinitionKeysTest : public definition_test::DefinitionPrinterTest {
 protected:
  static void ExpectAnswers(HANDLE printer, const KeyAnswers& expected) {
    EXPECT_EQ(ReadModelCode(printer), expected.modelCode);
    EXPECT_EQ(ReadFinisherAlwaysPresentKey(printer), expected.finisherAlwaysPresent);
    EXPECT_EQ(ReadJobInfInDmKey(printer), expected.jobInfInDm);
    EXPECT_EQ(ReadValidDevKey(printer), expected.validDev);
    std::int32_t mask = 77;
    EXPECT_EQ(ReadDefMaskKey(printer, mask), expected.defMaskRead);
    EXPECT_EQ(mask, expected.defMask);
    EXPECT_EQ(ReadDefConfigLow(printer), expected.defConfigLow);
    EXPECT_EQ(ReadDefConfigHigh(printer), expected.defConfigHigh);
  }
};

TEST_F(DefinitionKeysTest, WithoutStoredDescriptionOrDefinitionTheFallbacksAnswer) {
  HANDLE printer = PrinterWithDataFile("plotter.dat", Scrambled("<DrVer>7</DrVer>"));
  ExpectAnswers(printer, {14, 0, 0, 0, FALSE, 77, 0, 1});
}

TEST_F(DefinitionKeysTest, DefinitionFileAnswersEachKey) {
  HANDLE printer = PrinterWithDataFile("plotter.def",
                                       Scrambled("<DrVer>28</DrVer><FinisherAlwaysPresent>22</FinisherAlwaysPresent>"
                                                 "<JobInfInDM>1</JobInfInDM><ValidDev>1</ValidDev><DefMask>6</DefMask>"
                                                 "<DefConfig>131073</DefConfig>"));
  ExpectAnswers(printer, {28, 22, 1, 1, TRUE, 6, 1, 2});
}

TEST_F(DefinitionKeysTest, AbsentKeysOfAReadableFile) {
  HANDLE printer = PrinterWithDataFile("plotter.def", Scrambled("<DefConfig>-65536</DefConfig>"));
  ExpectAnswers(printer, {14, 0, 0, 0, TRUE, 77, 0, 65535});
}

TEST_F(DefinitionKeysTest, CurrentStoredDescriptionComesFirstExceptForDefConfig) {
  HANDLE printer =
      PrinterWithDataFile("plotter.def", Scrambled("<DrVer>28</DrVer><FinisherAlwaysPresent>22</FinisherAlwaysPresent>"
                                                   "<DefMask>6</DefMask><DefConfig>131073</DefConfig>"));
  auto stored = std::make_unique<PrinterDescription>();
  stored->DrVer = 30;
  stored->FinisherAlwaysPresent = 5;
  stored->JobInfInDM = 2;
  stored->ValidDev = 3;
  stored->DefMask = 9;
  stored->DefConfig = 0x50004;
  WriteVersionText(*stored);
  std::u16string name = u"4650F";
  ASSERT_EQ(SetPrinterDataW(printer, name.data(), REG_BINARY, reinterpret_cast<LPBYTE>(stored.get()),
                            sizeof(PrinterDescription)),
            static_cast<DWORD>(ERROR_SUCCESS));
  ExpectAnswers(printer, {30, 5, 2, 3, TRUE, 9, 1, 2});
}

}  // namespace
