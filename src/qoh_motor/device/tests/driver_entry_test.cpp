// How the engine finds the driver: the user-mode answer, the enable answers and the table of entry points.

#include <gtest/gtest.h>

#include <set>

#include "base/modules.h"
#include "base/winerror.h"
#include "bitmaps/bitmap_output.h"
#include "device/device_entry.h"
#include "escapes/escapes.h"
#include "fills/fills.h"
#include "flow/document_flow.h"
#include "text/text_output.h"
#include "vector/path_output.h"

namespace {

TEST(DriverEntryTest, QueryDriverInfoAnswersUserModeOnly) {
  struct Case {
    const char* name;
    DWORD mode;
    DWORD size;
    bool with_buffer;
    BOOL answer;
    DWORD error;
    DWORD needed;
  };
  const Case cases[] = {
      {"user mode", DRVQUERY_USERMODE, 4, true, TRUE, 0, 4},
      {"larger buffer", DRVQUERY_USERMODE, 16, true, TRUE, 0, 4},
      {"short buffer", DRVQUERY_USERMODE, 3, true, FALSE, ERROR_INSUFFICIENT_BUFFER, 4},
      {"no buffer", DRVQUERY_USERMODE, 4, false, FALSE, ERROR_INSUFFICIENT_BUFFER, 4},
      {"other mode", 2, 4, true, FALSE, ERROR_INVALID_PARAMETER, 0xABCD},
  };
  for (const Case& c : cases) {
    DWORD buffer[4] = {0x5555, 0x5555, 0x5555, 0x5555};
    DWORD needed = 0xABCD;
    SetLastError(0);
    EXPECT_EQ(DrvQueryDriverInfo(c.mode, c.with_buffer ? buffer : nullptr, c.size, &needed), c.answer) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
    EXPECT_EQ(needed, c.needed) << c.name;
    EXPECT_EQ(buffer[0], c.answer ? DWORD{TRUE} : DWORD{0x5555}) << c.name;
  }
}

TEST(DriverEntryTest, EnableDriverChecksRecordAndEngineVersion) {
  SetLastError(0);
  EXPECT_FALSE(DrvEnableDriver(DDI_DRIVER_VERSION_NT5_01, sizeof(DRVENABLEDATA), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  DRVENABLEDATA data{};
  SetLastError(0);
  EXPECT_FALSE(DrvEnableDriver(0x1FFFF, sizeof(data), &data));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_DRIVER_LEVEL));
  EXPECT_EQ(data.iDriverVersion, 0u);

  // A 12-byte record gets the driver version but no table.
  SetLastError(0);
  EXPECT_FALSE(DrvEnableDriver(DDI_DRIVER_VERSION_NT4, 12, &data));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(data.iDriverVersion, DDI_DRIVER_VERSION_NT4);
  EXPECT_EQ(data.c, 0u);
  EXPECT_EQ(data.pdrvfn, nullptr);

  EXPECT_TRUE(DrvEnableDriver(DDI_DRIVER_VERSION_NT5_01, sizeof(data), &data));
  EXPECT_EQ(data.iDriverVersion, DDI_DRIVER_VERSION_NT4);
  EXPECT_NE(data.pdrvfn, nullptr);
}

TEST(DriverEntryTest, TableListsTheEntriesInTheirOrder) {
  DRVENABLEDATA data{};
  ASSERT_TRUE(DrvEnableDriver(DDI_DRIVER_VERSION_NT4, sizeof(data), &data));
  const DRVFN expected[] = {
      {INDEX_DrvDisableDriver, reinterpret_cast<PFN>(DrvDisableDriver)},
      {INDEX_DrvEnablePDEV, reinterpret_cast<PFN>(DrvEnablePDEV)},
      {INDEX_DrvResetPDEV, reinterpret_cast<PFN>(DrvResetPDEV)},
      {INDEX_DrvCompletePDEV, reinterpret_cast<PFN>(DrvCompletePDEV)},
      {INDEX_DrvDisablePDEV, reinterpret_cast<PFN>(DrvDisablePDEV)},
      {INDEX_DrvEnableSurface, reinterpret_cast<PFN>(DrvEnableSurface)},
      {INDEX_DrvDisableSurface, reinterpret_cast<PFN>(DrvDisableSurface)},
      {INDEX_DrvStrokePath, reinterpret_cast<PFN>(DrvStrokePath)},
      {INDEX_DrvStrokeAndFillPath, reinterpret_cast<PFN>(DrvStrokeAndFillPath)},
      {INDEX_DrvFillPath, reinterpret_cast<PFN>(DrvFillPath)},
      {INDEX_DrvRealizeBrush, reinterpret_cast<PFN>(DrvRealizeBrush)},
      {INDEX_DrvBitBlt, reinterpret_cast<PFN>(DrvBitBlt)},
      {INDEX_DrvStretchBlt, reinterpret_cast<PFN>(DrvStretchBlt)},
      {INDEX_DrvCopyBits, reinterpret_cast<PFN>(DrvCopyBits)},
      {INDEX_DrvPaint, reinterpret_cast<PFN>(DrvPaint)},
      {INDEX_DrvGetGlyphMode, reinterpret_cast<PFN>(DrvGetGlyphMode)},
      {INDEX_DrvTextOut, reinterpret_cast<PFN>(DrvTextOut)},
      {INDEX_DrvStartBanding, reinterpret_cast<PFN>(DrvStartBanding)},
      {INDEX_DrvNextBand, reinterpret_cast<PFN>(DrvNextBand)},
      {INDEX_DrvSendPage, reinterpret_cast<PFN>(DrvSendPage)},
      {INDEX_DrvStartPage, reinterpret_cast<PFN>(DrvStartPage)},
      {INDEX_DrvStartDoc, reinterpret_cast<PFN>(DrvStartDoc)},
      {INDEX_DrvEndDoc, reinterpret_cast<PFN>(DrvEndDoc)},
      {INDEX_DrvEscape, reinterpret_cast<PFN>(DrvEscape)},
      {INDEX_DrvTransparentBlt, reinterpret_cast<PFN>(DrvTransparentBlt)},
  };
  ASSERT_EQ(data.c, std::size(expected));
  std::set<ULONG> indexes;
  for (ULONG i = 0; i < data.c; ++i) {
    EXPECT_EQ(data.pdrvfn[i].iFunc, expected[i].iFunc) << i;
    EXPECT_EQ(data.pdrvfn[i].pfn, expected[i].pfn) << i;
    indexes.insert(data.pdrvfn[i].iFunc);
  }
  EXPECT_EQ(indexes.size(), data.c) << "every index once";
}

TEST(DriverEntryTest, ModuleEntryAnswersTrueForEveryReason) {
  for (DWORD reason : {DLL_PROCESS_ATTACH, DLL_THREAD_ATTACH, DLL_THREAD_DETACH, DLL_PROCESS_DETACH})
    EXPECT_TRUE(DllMain(nullptr, reason, nullptr)) << reason;
}

}  // namespace
