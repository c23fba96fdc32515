/*
 * Launches a process with CreateProcessW and waits for it under one shared time limit, which
 * covers both the idle wait and the exit wait. A process still running at the limit is terminated
 * and reported as TimedOut. A start failure returns early with the error and leaves no handles to
 * close.
 */
#include "entry/outside_program.h"

#include "base/process.h"
#include "base/sync.h"
#include "base/time.h"
#include "settings/debug_trace.h"

OutsideProgramResult RunOutsideProgram(const OutsideProgramLaunch& launch) {
  OutsideProgramResult result;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line.
  std::u16string commandLine = launch.commandLine;
  if (!CreateProcessW(launch.applicationName.empty() ? nullptr : launch.applicationName.c_str(),
                      commandLine.empty() ? nullptr : commandLine.data(), nullptr, nullptr,
                      launch.inheritHandles ? TRUE : FALSE, launch.creationFlags, nullptr,
                      launch.currentDirectory.empty() ? nullptr : launch.currentDirectory.c_str(), &startup,
                      &process)) {
    result.startError = GetLastError();
    return result;
  }
  const DWORD limit = OutsideProgramTimeoutMs();
  const DWORD started = GetTickCount();
  WaitForInputIdle(process.hProcess, limit);
  const DWORD spent = GetTickCount() - started;
  // The exit wait gets what the idle wait left of the limit. With a limit of 300000 ms and 1000 ms
  // spent idle, 299000 remain. Unsigned subtraction keeps `spent` right across a tick-count
  // wraparound.
  const DWORD left = spent < limit ? limit - spent : 0;
  if (WaitForSingleObject(process.hProcess, left) == WAIT_OBJECT_0) {
    result.end = OutsideProgramEnd::Ended;
    GetExitCodeProcess(process.hProcess, &result.exitCode);
  } else {
    DebugTrace("----->outside program did not end within %lu ms; ended", static_cast<unsigned long>(limit));
    TerminateProcess(process.hProcess, 1);
    // Gives the terminated process up to five seconds to go before its handles are closed.
    WaitForSingleObject(process.hProcess, 5000);
    result.end = OutsideProgramEnd::TimedOut;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return result;
}
