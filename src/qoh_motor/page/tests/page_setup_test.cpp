/*
 * Checks the HPGL page set-up and page end a device writes for a job. Each test builds a
 * DeviceOnJob from A0WithoutMargins and lets PrepareJob set neutral job settings and compute the
 * layout. It then changes what the case needs and calls WritePageSetup. The output is compared
 * byte for byte, or decoded into a sequence of items that Contains and ContainsRun search.
 * Table-driven tests create their machine root and device inside each iteration, so every case
 * starts from its own device and output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testing/printer_data.h"
#include "output/output_stream.h"
#include "page/page_setup.h"
#include "testing/device_fixture.h"
#include "print_decoders/hpgl_decoder.h"
#include "testing/machine_root_fixture.h"
#include "testing/standins/standin_files.h"

namespace {

using motor_testing::DeviceOnJob;
using motor_testing::DeviceOptions;
using motor_testing::UiModule;

// The fixture's printer runs on the driver installed as "Motor Test Driver".
const std::string kComment = "CO\"Jiv Fyk - Motor Test Driver - version 1.22 build 12.06.14.1\"";

// Only the margin, raster mode and UI module are set here; other options keep their DeviceOptions
// defaults, which a test can override field by field, as the wide-page test does.
DeviceOptions A0WithoutMargins(bool raster = false, UiModule ui = UiModule::kReal) {
  DeviceOptions options;
  options.margin = 0;
  options.raster = raster;
  options.ui_module = ui;
  return options;
}

// The job settings the set-up reads, neutral unless a test says otherwise; the layout follows them.
void PrepareJob(PDEV* pdev, std::int16_t orientation = 1) {
  DriverDevMode& devmode = pdev->DevMode;
  devmode.dmPublic.dmOrientation = orientation;
  devmode.BlankPtsAv = 0;
  devmode.StampExist = 0;
  devmode.CutMethod = 0;
  devmode.CurPaperSource = 0;
  devmode.TicketAv = 1;
  devmode.Rotation = 0;
  // The layout reflects the settings as they stand at this point. A test that later changes a
  // setting the layout reads must call ComputePageLayout again, as the turned-page test does after
  // setting Rotation.
  ComputePageLayout(&pdev->Layout, pdev->Geometry, devmode, false);
}

// Decoding splits the stream into items, so a test can look for one command whatever bytes
// surround it.
std::vector<std::string> SequenceOf(const std::string& stream) {
  return motor_testing::DecodePrintData(stream).Sequence();
}

bool Contains(const std::vector<std::string>& sequence, const std::string& item) {
  return std::find(sequence.begin(), sequence.end(), item) != sequence.end();
}

// The items one after the other somewhere in the sequence.
bool ContainsRun(const std::vector<std::string>& sequence, const std::vector<std::string>& run) {
  // Matches only a contiguous run: {"PA", "PU0,0"} holds only where PU0,0 directly follows PA.
  return std::search(sequence.begin(), sequence.end(), run.begin(), run.end()) != sequence.end();
}

class PageSetupTest : public winplat::testing::MachineRootTest {};

TEST_F(PageSetupTest, A0PortraitSetUpByteForByte) {
  DeviceOnJob device(A0WithoutMargins());
  PDEV* pdev = device.pdev();
  PrepareJob(pdev);
  ASSERT_EQ(pdev->Resolution, 600u);
  ASSERT_EQ(pdev->Layout.LayoutFlags, 5);
  ASSERT_EQ(WritePageSetup(pdev), 1);
  // The scale ranges 19866 and 28087 are the pixel extents named in the next test. The tail enters
  // PCL, sets the 600 dpi raster resolution and returns to HPGL with PP1.
  const std::string expected = "\033%0BINBP5,1" + kComment +
                               "PS47560,33640RO90IP0,0,33640,47560SC0,19866,28087,0TR0AC0,0NP256WU0PW0LA"
                               "PAPU0,0\033%1A\033*t600R\033*v1N\033&a0N\033%0BPP1";
  EXPECT_EQ(device.output(), expected);
  EXPECT_EQ(pdev->CurrentX, 0);
  EXPECT_EQ(pdev->CurrentY, 0);
  EXPECT_EQ(pdev->Flags & kPixelPlacementZero, 0u);
}

TEST_F(PageSetupTest, TurnedPagesStartAtTheFarEdgeInRasterMode) {
  struct Case {
    const char* what;
    bool raster;
    std::int32_t folded;
    const char* start;
  };
  // Landscape A0 at 600 dpi, turned: the x scale runs over 28087 pixels, the y scale over 19866.
  const Case cases[] = {
      {"raster, mode 1", true, 0, "PU0,19865"},
      {"raster, mode 2", true, 1, "PU28086,0"},
      {"vector, mode 1", false, 0, "PU0,0"},
  };
  for (const Case& c : cases) {
    winplat::testing::FreshMachineRoot root;
    DeviceOnJob device(A0WithoutMargins(c.raster));
    PDEV* pdev = device.pdev();
    pdev->DevMode.FoldedAv = c.folded;
    pdev->DevMode.FoldMethod = 1;
    pdev->DevMode.Extra180 = 0;
    pdev->DevMode.NoEricssonCompensation = 0;
    PrepareJob(pdev, 2);
    // PrepareJob reset Rotation to 0 for its own layout pass, so the second ComputePageLayout is
    // what picks up 8 and yields the turned layout asserted below.
    pdev->DevMode.Rotation = 8;
    ComputePageLayout(&pdev->Layout, pdev->Geometry, pdev->DevMode, false);
    ASSERT_EQ(pdev->Layout.Turned, 1) << c.what;
    ASSERT_EQ(WritePageSetup(pdev), 1);
    const auto sequence = SequenceOf(device.output());
    EXPECT_FALSE(Contains(sequence, "RO90")) << c.what;
    // The start lies at the far end of the backwards scale: 19866 - 1 = 19865 in y for mode 1 and
    // 28087 - 1 = 28086 in x for mode 2. Vector output starts at the origin.
    EXPECT_TRUE(ContainsRun(sequence, {"PA", c.start})) << c.what << ::testing::PrintToString(sequence);
    // The x scale runs backwards for mode 2 (flags 2), the y scale for mode 1 (flags 4).
    EXPECT_TRUE(Contains(sequence, c.folded ? "SC28087,0,0,19866" : "SC0,28087,19866,0")) << c.what;
  }
}

TEST_F(PageSetupTest, HostTextsAreWrittenOnlyAsAPair) {
  DeviceOnJob device(A0WithoutMargins());
  PDEV* pdev = device.pdev();
  PrepareJob(pdev);
  char version[] = "9.1.51.0";
  char build[] = "N.123";
  pdev->HostVersionText = version;
  WritePageSetup(pdev);
  // With only the version set, no host part is written, so kComment runs straight into PS.
  EXPECT_NE(device.output().find(kComment + "PS"), std::string::npos);
  pdev->HostBuildText = build;
  // Output accumulates across calls on the same device, so the second set-up is found by searching
  // the whole stream.
  WritePageSetup(pdev);
  const std::string with_host = "CO\"Jiv Fyk - Motor Test Driver - version 1.22 build 12.06.14.1"
                                " with ACAD - version 9.1.51.0 build N.123\"PS";
  EXPECT_NE(device.output().find(with_host), std::string::npos);
  // The arrays are declared after the device and are destroyed before it, so the pointers are
  // cleared first and the device never holds them dangling.
  pdev->HostVersionText = nullptr;
  pdev->HostBuildText = nullptr;
}

TEST_F(PageSetupTest, CornerDots) {
  struct Case {
    const char* what;
    bool raster;
    std::int32_t cut_method;
    std::int32_t paper_source;
    const char* far_dot;  // null: none
  };
  const Case cases[] = {
      {"vector, no cut", false, 0, 0, "PAPU47559,33639"},
      {"raster, no cut", true, 0, 0, "PAPU47559,33639"},
      {"vector, cut", false, 1, 0, "PAPU1,33639"},
      {"vector, source 38", false, 0, 38, "PAPU1,33639"},
      {"raster, cut", true, 1, 0, nullptr},
  };
  for (const Case& c : cases) {
    winplat::testing::FreshMachineRoot root;
    DeviceOnJob device(A0WithoutMargins(c.raster));
    PDEV* pdev = device.pdev();
    PrepareJob(pdev);
    pdev->DevMode.BlankPtsAv = 1;
    pdev->DevMode.CutMethod = c.cut_method;
    pdev->DevMode.CurPaperSource = c.paper_source;
    WritePageSetup(pdev);
    const std::string out = device.output();
    // Every case starts with a white pen and a dot at 0,0. The far dot, when there is one, follows
    // in the same PDPU form.
    std::string dots = "PC1,255,255,255SP1PW0PAPU0,0PDPU";
    if (c.far_dot) dots += std::string(c.far_dot) + "PDPU";
    // The dots must lie between the page size and RO90. Cutting or paper source 38 moves the far
    // dot's x from 47559 to 1, and raster with cutting draws no far dot.
    EXPECT_NE(out.find("PS47560,33640" + dots + "RO90"), std::string::npos) << c.what << "\n" << out;
  }
}

TEST_F(PageSetupTest, StampAtTheLeadingEdgeLengthensThePlot) {
  DeviceOnJob device(A0WithoutMargins(false, UiModule::kStandIn));
  PDEV* pdev = device.pdev();
  PrepareJob(pdev);
  pdev->DevMode.StampExist = 1;
  motor_testing::standins::SetAnswer("GetStampPPText", "Plotted");
  ASSERT_EQ(motor_testing::SetPrinterDword(device.printer(), u"STPOS", 3), ERROR_SUCCESS);
  ASSERT_EQ(motor_testing::SetPrinterDword(device.printer(), u"STFS", 12), ERROR_SUCCESS);
  WritePageSetup(pdev);
  const auto sequence = SequenceOf(device.output());
  // Stamp position 3 at size 12 adds 508 to the length: 47560 + 508 = 48068. The first IP corner
  // moves from 0,0 to 0,508.
  EXPECT_TRUE(Contains(sequence, "PS48068,33640"));
  EXPECT_TRUE(Contains(sequence, "IP0,508,33640,48068"));
  EXPECT_TRUE(Contains(sequence, "RO90"));
}

TEST_F(PageSetupTest, StampOverflowOnAWidePageTurnsThePlot) {
  // A page only slightly wider than long: the stamp makes it longer than wide.
  DeviceOptions options = A0WithoutMargins(false, UiModule::kStandIn);
  options.paper_width = 8500;
  options.paper_length = 8410;
  DeviceOnJob device(options);
  PDEV* pdev = device.pdev();
  PrepareJob(pdev);
  // Before the stamp the page is wider than long, and the layout flags are 2 rather than the 5 of
  // A0 portrait.
  ASSERT_EQ(pdev->Layout.LayoutFlags, 2);
  pdev->DevMode.StampExist = 1;
  motor_testing::standins::SetAnswer("GetStampPPText", "Plotted");
  ASSERT_EQ(motor_testing::SetPrinterDword(device.printer(), u"STPOS", 1), ERROR_SUCCESS);
  ASSERT_EQ(motor_testing::SetPrinterDword(device.printer(), u"STFS", 18), ERROR_SUCCESS);
  WritePageSetup(pdev);
  const auto sequence = SequenceOf(device.output());
  // 18 points add 19050 micrometres: 841000 + 19050 > 850000.
  EXPECT_TRUE(Contains(sequence, "PS34400,34000"));
  EXPECT_TRUE(Contains(sequence, "RO90"));
  // The y scale runs backwards and the x scale forwards although the layout asks the opposite.
  EXPECT_TRUE(Contains(sequence, "SC0,20079,19866,0"));
}

TEST_F(PageSetupTest, PageEndClosesTheSegmentAndFlushes) {
  DeviceOnJob device(A0WithoutMargins());
  PDEV* pdev = device.pdev();
  BeginEncodedPolyline(pdev);
  ASSERT_EQ(pdev->SegmentMode, 2);
  EXPECT_EQ(WritePageEnd(pdev), 1);
  EXPECT_EQ(pdev->SpoolCount, 0u);
  // PE; closes the encoded polyline before the pen-up and page advance, and the flush brings the
  // spool count back to zero.
  EXPECT_EQ(device.spooled(), "PE;PUPG;\n");
  EXPECT_EQ(pdev->SegmentMode, 0);
  // A failed job writes nothing more and the page end reports it.
  pdev->Flags |= kJobFailed;
  // A failed job makes WritePageEnd return 0 and adds no bytes, so the spooled text is unchanged
  // from the first call.
  EXPECT_EQ(WritePageEnd(pdev), 0);
  EXPECT_EQ(device.spooled(), "PE;PUPG;\n");
}

}  // namespace
