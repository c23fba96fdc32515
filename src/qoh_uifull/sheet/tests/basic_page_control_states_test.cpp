// Which Basic page controls the user may change, over the ticket, the copies and the printer's options.

#include "sheet/basic_page_control_states.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// One-letter names keep each expected row on a single line.
constexpr ControlSwitch U = ControlSwitch::kUnchanged;
constexpr ControlSwitch E = ControlSwitch::kEnabled;
constexpr ControlSwitch D = ControlSwitch::kDisabled;
constexpr ControlSwitch H = ControlSwitch::kHidden;
constexpr ControlSwitch X = ControlSwitch::kUncheckedDisabled;

struct ControlStatesRow {
  const char* name;
  std::int32_t ticket, collateAvail, mediaTypes, toInboxAv, directPrintAv, parkSupp;
  std::int64_t copies;
  BasicPageControlStates expected;
};

// Compared with the first row, "no ticket" turns each E into D. One copy changes only the first
// entry. Printers without collation or media types leave the first and fourth entries unchanged.
// The fifth entry is X unless the inbox is offered and H when a parkbox is supported. ParkSupp 2
// leaves the seventh entry unchanged.
TEST(BasicPageControlStates, FollowTheTicketAndThePrintersOptions) {
  const ControlStatesRow rows[] = {
      {"ticket, three copies", 1, 1, 1, 0, 0, 0, 3, {E, E, E, E, X, U, U, E}},
      {"ticket, one copy", 1, 1, 1, 0, 0, 0, 1, {D, E, E, E, X, U, U, E}},
      {"no ticket", 0, 1, 1, 0, 0, 0, 3, {D, D, D, D, X, U, U, D}},
      {"no collation, no media types", 1, 0, 0, 0, 0, 0, 3, {U, E, E, U, X, U, U, E}},
      {"inbox by ticket", 1, 0, 0, 1, 1, 0, 3, {U, E, E, U, E, U, U, E}},
      {"inbox not by ticket", 1, 0, 0, 1, 0, 0, 3, {U, E, E, U, D, U, U, E}},
      {"inbox by ticket without a ticket", 0, 0, 0, 1, 1, 0, 3, {U, D, D, U, D, U, U, D}},
      {"parkbox by name", 1, 0, 0, 0, 1, 1, 3, {U, E, E, U, H, E, E, E}},
      {"parkbox by name, not by ticket", 1, 0, 0, 0, 0, 1, 3, {U, E, E, U, H, D, E, E}},
      {"parkbox by name without a ticket", 0, 0, 0, 0, 1, 1, 3, {U, D, D, U, H, D, D, D}},
      {"parkbox by user name", 1, 0, 0, 0, 1, 2, 3, {U, E, E, U, H, E, U, E}},
      {"inbox box with parkbox", 1, 0, 0, 1, 1, 2, 3, {U, E, E, U, E, E, U, E}},
  };
  for (const ControlStatesRow& row : rows) {
    // Fresh objects for each row, so no earlier row's values carry over.
    auto devMode = std::make_unique<DriverDevMode>();
    auto description = std::make_unique<PrinterDescription>();
    devMode->TicketAv = row.ticket;
    description->CollateAvail = row.collateAvail;
    description->MTypeAv = row.mediaTypes;
    description->ToInboxAv = row.toInboxAv;
    description->DirectPrintAv = row.directPrintAv;
    description->ParkSupp = row.parkSupp;
    // The copy count is passed beside the settings, not read from them.
    const BasicPageControlStates got = DecideControlStates(*devMode, *description, row.copies);
    EXPECT_EQ(got.collate, row.expected.collate) << row.name;
    EXPECT_EQ(got.copies, row.expected.copies) << row.name;
    EXPECT_EQ(got.mediaSource, row.expected.mediaSource) << row.name;
    EXPECT_EQ(got.mediaType, row.expected.mediaType) << row.name;
    EXPECT_EQ(got.toInbox, row.expected.toInbox) << row.name;
    EXPECT_EQ(got.directPrint, row.expected.directPrint) << row.name;
    EXPECT_EQ(got.parkName, row.expected.parkName) << row.name;
    EXPECT_EQ(got.cutSize, row.expected.cutSize) << row.name;
  }
}

}  // namespace
