#pragma once
// Starting an outside program of the driver (the job hand-off program, the plot-driver copier) and waiting
// for its end within the limit of entry/outside_program_timeout.h. A program still running at the limit is
// ended, and counts as one that gave no answer.

#include <string>

#include "base/wintypes.h"
#include "entry/outside_program_timeout.h"

struct OutsideProgramLaunch {
  std::u16string applicationName;  // the program's path; empty: the first word of the command line
  std::u16string commandLine;      // may be empty
  std::u16string currentDirectory;  // empty: the caller's
  DWORD creationFlags = 0;
  bool inheritHandles = false;
};

enum class OutsideProgramEnd { NotStarted, Ended, TimedOut };

struct OutsideProgramResult {
  OutsideProgramEnd end = OutsideProgramEnd::NotStarted;
  DWORD exitCode = 0;    // when Ended
  DWORD startError = 0;  // GetLastError of CreateProcessW when NotStarted
};

// Starts the program with a zeroed STARTUPINFOW and default security, waits until it is idle and then
// until it ends, within the time limit, and closes both handles.
OutsideProgramResult RunOutsideProgram(const OutsideProgramLaunch& launch);
