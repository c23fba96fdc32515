#pragma once
// The job options of the Basic page as its controls show them, and how they go into the DEVMODE when
// the page is left or confirmed. The Parkbox name is stored by the workflow group itself.

#include <cstdint>

#include "settings/driver_devmode.h"
#include "settings/printer_description.h"

struct JobOptionControls {
  bool toInbox;
  bool directPrint;
  std::uint32_t copies;  // the copies field read unsigned
  bool collate;
  std::int32_t pageOrder;  // the page order combo's selection
  bool portrait;
};

void SaveJobOptionsToDevMode(const JobOptionControls& controls, const PrinterDescription& description,
                             DriverDevMode& devMode);
