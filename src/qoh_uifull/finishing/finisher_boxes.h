#pragma once
// The finisher check boxes of the configuration dialogs: each box's finisher bit and its field.

#include <array>
#include <cstdint>

#include "finishing/finisher_fields.h"
#include "finishing/printer_configuration_ids.h"

struct FinisherBox {
  int id;
  std::int32_t bit;
  FinisherField field;
};

// In the order in which the exclusivity rule visits them.
inline constexpr std::array<FinisherBox, 5> kFinisherBoxes = {{
    {IDC_RECEIVING_TRAY, kReceivingTrayBit, kIntegratedReceivingTray},
    {IDC_COPY_DELIVERY_TRAY, kCopyDeliveryTrayBit, kCopyDeliveryTray},
    {IDC_TWO_TRAY_STACKER, kTwoTrayStackerBit, kTwoTrayStacker},
    {IDC_LOWER_OUTPUT_TRAY, kLowerOutputTrayBit, kLowerOutputTray},
    {IDC_FOLDER, kFolderBit, kFolder},
}};

// The finisher status words of the printer's query results.
enum ReportedWord : int {
  kReportedStacker = 0,
  kReportedCopyDeliveryTray = 1,
  kReportedPunchingUnit = 2,
  kReportedReinforcementUnit = 3,
  kReportedFolder = 4,
  kReportedFolderKind = 5,
  kReportedBelts = 6,
};
