// A job through the document and page entries on a device writing into a real spooler job: page set-up and
// page end, the job's opening and closing framing, and failures reaching the application.

#include <gtest/gtest.h>

#include <string>

#include "base/winerror.h"
#include "device/owned_memory.h"
#include "flow/document_flow.h"
#include "flow/tests/flow_device.h"
#include "testing/device_fixture.h"
#include "testing/machine_root_fixture.h"

namespace {

using flow_testing::Count;
using flow_testing::SurfaceOf;
using motor_testing::DeviceOnJob;

constexpr char kPageStart[] = "\033%0BINBP5,1";
constexpr char kPageEnd[] = "PUPG;\n";
constexpr char kJobBegin[] = "*JivJobBegin";
constexpr char kJobEnd[] = "\n*JivJobEnd\n";

class PageFlowTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    device_ = std::make_unique<DeviceOnJob>();
    pdev_ = device_->pdev();
    SetJobSettings(0, 0, 0);
    surface_ = SurfaceOf(pdev_, STYPE_DEVICE);
  }
  void SetJobSettings(std::int32_t ticket, std::int32_t accounting, std::uint16_t accounting_mode) {
    pdev_->DevMode.TicketAv = ticket;
    pdev_->DevMode.AccountingChoice = accounting;
    pdev_->DevMode.NumJobs = accounting_mode;
  }
  // The bytes the job received since the last call.
  std::string NewOutput() {
    const std::string all = device_->output();
    std::string fresh = all.substr(seen_);
    seen_ = all.size();
    return fresh;
  }
  std::unique_ptr<DeviceOnJob> device_;
  PDEV* pdev_ = nullptr;
  SURFOBJ surface_{};
  std::size_t seen_ = 0;
};

TEST_F(PageFlowTest, PageResetForgetsThePrintersState) {
  pdev_->Flags = 0xFFFFFFFFu;
  pdev_->CurrentPen = 5;
  pdev_->MergeMode = 3;
  pdev_->LastRop = 1;
  pdev_->FillTypeState = 2;
  pdev_->PatternIdCounter = 41;
  pdev_->PaletteConvert = pdev_->PalettePending = 1;
  pdev_->SegmentMode = 2;
  pdev_->PenIsDown = 1;
  pdev_->CurrentX = pdev_->CurrentY = 9;
  pdev_->PendingWhiteRows = 4;
  pdev_->CopyBitsPending = 1;
  pdev_->MinWindowSize = 7;
  pdev_->EngineCallDepth = 2;
  pdev_->PaletteSelect = 0;
  pdev_->PaletteA.Count = pdev_->PaletteB.Count = 3;
  pdev_->PatternCache[0] = PatternCacheEntry{3, 99};
  pdev_->LineAttributes.LastJoin = 2;
  ResetPageState(pdev_);
  EXPECT_EQ(pdev_->Flags, kJobHeaderWritten | kJobTicketWritten | kJobFailed);
  EXPECT_EQ(pdev_->CurrentPen, -1);
  EXPECT_EQ(pdev_->MergeMode, -1);
  EXPECT_EQ(pdev_->LastRop, 204);
  EXPECT_EQ(pdev_->FillTypeState, -1);
  EXPECT_EQ(pdev_->PatternIdCounter, 41) << "pattern ids stay unique for the device's life";
  EXPECT_EQ(pdev_->PaletteConvert, 0u);
  EXPECT_EQ(pdev_->PalettePending, 0u);
  EXPECT_EQ(pdev_->SegmentMode, 0);
  EXPECT_EQ(pdev_->PenIsDown, 0);
  EXPECT_EQ(pdev_->CurrentX, 0);
  EXPECT_EQ(pdev_->CurrentY, 0);
  EXPECT_EQ(pdev_->PendingWhiteRows, 0);
  EXPECT_EQ(pdev_->CopyBitsPending, 0);
  EXPECT_EQ(pdev_->MinWindowSize, 1);
  EXPECT_EQ(pdev_->EngineCallDepth, 0);
  EXPECT_EQ(pdev_->PaletteSelect, 1u);
  EXPECT_EQ(pdev_->PaletteA.Count, 0u);
  EXPECT_EQ(pdev_->PaletteB.Count, 0u);
  EXPECT_EQ(pdev_->PatternCache[0].PatternId, 0) << "the pattern cache is reset";
  EXPECT_EQ(pdev_->LineAttributes.LastJoin, -1) << "line attributes are reset";
}

TEST_F(PageFlowTest, StartPageEndsAnOpenPageFirst) {
  ASSERT_TRUE(DrvStartDoc(&surface_, nullptr, 0));
  ASSERT_TRUE(DrvStartPage(&surface_));
  EXPECT_EQ(pdev_->PageStarted, 1);
  std::string out = NewOutput();
  EXPECT_EQ(Count(out, kPageStart), 1);
  EXPECT_EQ(Count(out, kPageEnd), 0);

  ASSERT_TRUE(DrvStartPage(&surface_));
  out = NewOutput();
  EXPECT_EQ(out.find(kPageEnd), 0u) << "the open page ends before the next begins";
  EXPECT_EQ(Count(out, kPageStart), 1);

  ASSERT_TRUE(DrvSendPage(&surface_));
  EXPECT_EQ(pdev_->PageStarted, 0);
  EXPECT_EQ(Count(NewOutput(), kPageEnd), 1);
  ASSERT_TRUE(DrvSendPage(&surface_));
  EXPECT_EQ(NewOutput(), "") << "no page is open";
  ASSERT_TRUE(DrvEndDoc(&surface_, 0));
  EXPECT_EQ(NewOutput(), "") << "nothing to close without a ticket";
}

TEST_F(PageFlowTest, EndDocEndsAnOpenPageAndTheDocument) {
  ASSERT_TRUE(DrvStartDoc(&surface_, nullptr, 0));
  ASSERT_TRUE(DrvStartPage(&surface_));
  EXPECT_TRUE(pdev_->Flags & kJobHeaderWritten);
  ASSERT_TRUE(DrvEndDoc(&surface_, 0));
  EXPECT_EQ(pdev_->PageStarted, 0);
  EXPECT_FALSE(pdev_->Flags & kJobHeaderWritten);
  const std::string out = NewOutput();
  EXPECT_EQ(Count(out, kPageEnd), 1);
  EXPECT_EQ(out.substr(out.size() - 6), kPageEnd);
}

TEST_F(PageFlowTest, JobEndLineClosesOnlyAFramedTicket) {
  struct Case {
    const char* name;
    std::int32_t ticket, accounting;
    std::uint16_t accounting_mode;
    std::uint8_t kind;
    int begin, end;
  };
  const Case cases[] = {
      {"ticket", 1, 0, 0, 1, 1, 1},
      {"accounting mode without ticket", 0, 0, 1, 1, 0, 0},
      {"nothing asked", 0, 0, 0, 1, 0, 0},
      {"accounting values only", 0, 1, 0, 1, 0, 0},
      {"older header", 1, 0, 0, 0, 0, 0},
      {"ticket with accounting mode", 1, 1, 1, 2, 1, 1},
  };
  for (const Case& c : cases) {
    SetJobSettings(c.ticket, c.accounting, c.accounting_mode);
    pdev_->DefinitionBlock.TicketKind = c.kind;
    ASSERT_TRUE(DrvStartDoc(&surface_, nullptr, 0)) << c.name;
    ASSERT_TRUE(DrvStartPage(&surface_)) << c.name;
    ASSERT_TRUE(DrvSendPage(&surface_)) << c.name;
    ASSERT_TRUE(DrvEndDoc(&surface_, 0)) << c.name;
    const std::string out = NewOutput();
    EXPECT_EQ(Count(out, kJobBegin), c.begin) << c.name;
    EXPECT_EQ(Count(out, kJobEnd), c.end) << c.name;
    if (c.end) {
      EXPECT_EQ(out.substr(out.size() - std::string(kJobEnd).size()), kJobEnd) << c.name << ": last";
    }
    EXPECT_FALSE(pdev_->Flags & (kJobHeaderWritten | kJobTicketWritten)) << c.name;
  }
}

TEST_F(PageFlowTest, HeaderIsWrittenOnceAndRetriedAfterAFailure) {
  SetJobSettings(1, 0, 0);
  pdev_->DefinitionBlock.TicketKind = 1;
  pdev_->DefinitionBlock.TicketMajor = 0;  // a framed ticket of no version cannot be written
  ASSERT_TRUE(DrvStartDoc(&surface_, nullptr, 0));
  EXPECT_FALSE(DrvStartPage(&surface_));
  EXPECT_FALSE(pdev_->Flags & kJobHeaderWritten);
  EXPECT_EQ(pdev_->PageStarted, 0);
  EXPECT_EQ(NewOutput(), "");

  pdev_->DefinitionBlock.TicketMajor = 2;
  ASSERT_TRUE(DrvStartPage(&surface_));
  ASSERT_TRUE(DrvStartPage(&surface_));
  ASSERT_TRUE(DrvSendPage(&surface_));
  const std::string out = NewOutput();
  EXPECT_EQ(Count(out, kJobBegin), 1);
  EXPECT_LT(out.find(kJobBegin), out.find(kPageStart));
  EXPECT_EQ(Count(out, kPageStart), 2);
}

TEST_F(PageFlowTest, FailedSpoolerWritesFailPageAndDocument) {
  ASSERT_TRUE(DrvStartDoc(&surface_, nullptr, 0));
  ASSERT_TRUE(DrvStartPage(&surface_));
  pdev_->Flags |= kJobFailed;
  EXPECT_FALSE(DrvSendPage(&surface_));
  EXPECT_EQ(pdev_->PageStarted, 0);
  EXPECT_TRUE(DrvStartPage(&surface_)) << "the page entries go on";
  EXPECT_FALSE(DrvEndDoc(&surface_, 0));
  EXPECT_EQ(pdev_->PageStarted, 0);
}

TEST_F(PageFlowTest, SurfaceThatDoesNotFitTheModeFailsThePage) {
  ASSERT_TRUE(DrvStartPage(&surface_));
  SURFOBJ bitmap = SurfaceOf(pdev_, STYPE_BITMAP);
  EXPECT_FALSE(DrvSendPage(&bitmap));
  EXPECT_EQ(pdev_->PageStarted, 0);
  EXPECT_EQ(Count(NewOutput(), kPageEnd), 0);
}

TEST_F(PageFlowTest, StartDocKeepsJobIdAndDocumentName) {
  const DWORD job = pdev_->JobId;
  std::u16string first = u"First.dwg";
  ASSERT_TRUE(DrvStartDoc(&surface_, first.data(), 0));
  EXPECT_EQ(pdev_->JobId, job) << "job id 0 keeps the one known";
  ASSERT_NE(pdev_->DocumentName, nullptr);
  EXPECT_EQ(std::u16string(pdev_->DocumentName), first);
  EXPECT_NE(pdev_->DocumentName, first.data());

  std::u16string second = u"Second.dwg";
  ASSERT_TRUE(DrvStartDoc(&surface_, second.data(), 99));
  EXPECT_EQ(pdev_->JobId, 99u);
  EXPECT_EQ(std::u16string(pdev_->DocumentName), second);
  ASSERT_TRUE(DrvStartDoc(&surface_, nullptr, 0));
  EXPECT_EQ(std::u16string(pdev_->DocumentName), second) << "no name keeps the one known";
}

TEST_F(PageFlowTest, ForeignSurfacesAreRefused) {
  SURFOBJ foreign{};
  foreign.iType = STYPE_DEVICE;
  struct Case {
    const char* name;
    BOOL (*call)(SURFOBJ*);
  };
  const Case cases[] = {
      {"StartDoc", [](SURFOBJ* s) { return DrvStartDoc(s, nullptr, 1); }},
      {"StartPage", DrvStartPage},
      {"SendPage", DrvSendPage},
      {"EndDoc", [](SURFOBJ* s) { return DrvEndDoc(s, 0); }},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_FALSE(c.call(&foreign)) << c.name;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE)) << c.name;
  }
  EXPECT_EQ(NewOutput(), "");
}

}  // namespace
