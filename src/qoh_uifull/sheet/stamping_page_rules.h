#pragma once
// The Stamping page's rules that depend on values alone: which controls a user may reach, the icon that
// shows where the stamp goes, and what a stamp selection does to the job's own stamp choice.

#include <cstdint>

// The printer's stamp selection: what every job gets.
inline constexpr std::int32_t kNoStamp = 0;
inline constexpr std::int32_t kStampMandatory = 1;
inline constexpr std::int32_t kStampOptional = 2;

struct StampingControlStates {
  bool selection;   // the selection list and the Default button
  bool definition;  // position, text, field insertion, font and font size
  bool jobChoice;   // the job's own "None" / "On all pages"
};

// The definition is the printer's, so it needs a user who may write the printer's values; every stamp
// control needs the job ticket, which carries the stamp.
StampingControlStates StampingControlStatesFor(bool writable, bool ticketOn, std::int32_t selection);

// The job's stamp choice after the printer's selection changed: mandatory turns it on, none turns it off,
// optional leaves it to the job.
std::int32_t JobStampAfterSelection(std::int32_t selection, std::int32_t jobStamp);

// The icon beside the position list: the stamp's corner while the job carries a stamp, else the "no
// stamp" icon; 0 for a position without an icon.
std::int32_t StampPositionIcon(std::int32_t jobStamp, std::int32_t selection, std::int32_t position);
