// The Basic page's job options written into the DEVMODE.

#include "sheet/basic_page_job_options.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// 7 is neither 0 nor 1, so the rows show which fields the save writes and which it leaves alone.
constexpr std::int32_t kUntouched = 7;

struct JobOptionsRow {
  const char* what;
  std::int32_t toInboxAv, parkSupp;
  JobOptionControls controls;
  std::int32_t toInbox, dirPrint;
  std::int16_t collate, orientation;
};

TEST(BasicPageJobOptions, ControlsGoIntoTheDevModeAsThePrinterAllows) {
  // Read from the rows: ToInbox is always written, and it is 0 when the inbox is not offered.
  // DirPrint keeps 7 unless ParkSupp is nonzero.
  const JobOptionsRow rows[] = {
      {"inbox box offered and checked", 1, 0, {true, true, 3, true, 1, true}, 1, kUntouched, 1, 1},
      {"inbox box not offered", 0, 0, {true, true, 3, false, 0, false}, 0, kUntouched, 0, 2},
      {"parkbox, direct print checked", 0, 1, {false, true, 1, true, 0, true}, 0, 1, 1, 1},
      {"parkbox by user, direct print clear", 1, 2, {true, false, 12, false, 1, false}, 1, 0, 0, 2},
  };
  for (const JobOptionsRow& row : rows) {
    auto devMode = std::make_unique<DriverDevMode>();
    auto description = std::make_unique<PrinterDescription>();
    description->ToInboxAv = row.toInboxAv;
    description->ParkSupp = row.parkSupp;
    devMode->ToInbox = kUntouched;
    devMode->DirPrint = kUntouched;
    // dmFields starts with DM_SCALE only. The save must keep that flag while adding the copies,
    // collate and orientation flags.
    devMode->dmPublic.dmFields = DM_SCALE;
    SaveJobOptionsToDevMode(row.controls, *description, *devMode);
    EXPECT_EQ(devMode->ToInbox, row.toInbox) << row.what;
    EXPECT_EQ(devMode->DirPrint, row.dirPrint) << row.what;
    // The copy count goes both into the 16-bit public dmCopies and into the driver's own Copy
    // field.
    EXPECT_EQ(devMode->dmPublic.dmCopies, static_cast<std::int16_t>(row.controls.copies)) << row.what;
    EXPECT_EQ(devMode->Copy, row.controls.copies) << row.what;
    EXPECT_EQ(devMode->dmPublic.dmCollate, row.collate) << row.what;
    EXPECT_EQ(devMode->PageOrder, row.controls.pageOrder) << row.what;
    EXPECT_EQ(devMode->dmPublic.dmOrientation, row.orientation) << row.what;
    EXPECT_EQ(devMode->dmPublic.dmFields, DM_SCALE | DM_COPIES | DM_COLLATE | DM_ORIENTATION) << row.what;
  }
}

}  // namespace
