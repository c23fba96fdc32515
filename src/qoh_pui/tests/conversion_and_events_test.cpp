// The checks jivfykpui.dll makes on its own before it hands a DEVMODE conversion or a document event on.

#include "pui_test_support.h"

namespace {

using namespace pui_test;

class ConversionAndEventsTest : public PuiPrinterTest {
 protected:
  void SetUp() override {
    PuiPrinterTest::SetUp();
    InstallPrinter(Siblings::kRecording);
    ForgetCalls();
  }
  alignas(8) BYTE in_[4000] = {};
  alignas(8) BYTE out_[4000] = {};
  PDEVMODEW in() { return reinterpret_cast<PDEVMODEW>(in_); }
  PDEVMODEW out() { return reinterpret_cast<PDEVMODEW>(out_); }
  std::u16string name_ = kPrinterName;
};

TEST_F(ConversionAndEventsTest, ConversionChecksTheBufferAndTheRecordsBeforeLoadingTheUiModule) {
  const auto convert = Export<PFN_DrvConvertDevMode>("DrvConvertDevMode");
  struct Case {
    const char* what;
    LONG size;
    bool with_in;
    bool with_out;
    DWORD mode;
    BOOL answer;
    DWORD error;  // 0: forwarded
    LONG size_after;
  };
  const Case cases[] = {
      {"3999 bytes, no records", 3999, false, false, CDM_CONVERT, FALSE, ERROR_INSUFFICIENT_BUFFER, 4000},
      {"3999 bytes, records", 3999, true, true, CDM_DRIVER_DEFAULT, FALSE, ERROR_INSUFFICIENT_BUFFER, 4000},
      {"default without input", 4000, false, true, CDM_DRIVER_DEFAULT, pui_standin::kConvertResult, 0, 4000},
      {"convert without input", 4000, false, true, CDM_CONVERT, FALSE, ERROR_INVALID_PARAMETER, 4000},
      {"convert without output", 4000, true, false, CDM_CONVERT, FALSE, ERROR_INVALID_PARAMETER, 4000},
      {"convert", 5000, true, true, CDM_CONVERT, pui_standin::kConvertResult, 0, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ForgetCalls();
    LONG size = c.size;
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(convert(name_.data(), c.with_in ? in() : nullptr, c.with_out ? out() : nullptr, &size, c.mode),
              c.answer);
    EXPECT_EQ(size, c.size_after);
    if (c.error) {
      EXPECT_EQ(GetLastError(), c.error);
      EXPECT_TRUE(Calls().empty()) << "nothing is forwarded";
    } else {
      ASSERT_EQ(Calls().size(), 1u);
      EXPECT_EQ(Calls().front().rfind("QohConvertDevMode ", 0), 0u);
    }
  }
}

TEST_F(ConversionAndEventsTest, OnlyStartAbortAndPostStartReachTheUiModule) {
  const auto event = Export<PFN_DrvDocumentEvent>("DrvDocumentEvent");
  for (int number = 0; number <= 17; ++number) {
    SCOPED_TRACE(number);
    ForgetCalls();
    const bool forwarded = number == 5 || number == 9 || number == 13;
    const bool supported = number >= 1 && number <= 15 && number != 11;
    const int expected = forwarded ? pui_standin::kDocumentEventResult
                                   : (supported ? DOCUMENTEVENT_SUCCESS : DOCUMENTEVENT_UNSUPPORTED);
    EXPECT_EQ(event(printer_, nullptr, number, 0, nullptr, 0, nullptr), expected);
    EXPECT_EQ(Calls().size(), forwarded ? 2u : 0u) << "enter and leave of the UI module, or nothing";
  }
}

}  // namespace
