#pragma once
// The plot-driver files "jivgdi*.hdi": whether a drawing program's driver folder holds a current copy of
// the one this driver ships.

#include <string>

enum class HostPlotDriver {
  FolderMissing,  // the drawing program has no driver folder
  Missing,        // the folder holds no plot-driver file
  Current,        // the installed copy is current (or cannot be compared)
  Outdated,       // the driver folder has a newer build of the installed version
};

// hostDriverFolder: the drawing program's "Drv" folder; driverFolder: the folder of this driver's files.
// Both without a closing backslash.
HostPlotDriver CheckHostPlotDriver(const std::u16string& hostDriverFolder, const std::u16string& driverFolder);
