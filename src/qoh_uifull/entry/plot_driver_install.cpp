#include "entry/plot_driver_install.h"

#include <cstring>

#include "base/files.h"
#include "base/modules.h"
#include "base/process.h"
#include "entry/device_capabilities_answers.h"
#include "entry/dialog_requests.h"
#include "entry/language_dll.h"
#include "entry/module_paths.h"
#include "entry/outside_program.h"
#include "entry/plot_driver_files.h"
#include "entry/user_language.h"
#include "settings/registry_operations.h"

namespace {

constexpr DWORD kProgramPathCapacity = 300;
// The spooler's host for 32-bit applications never holds a plot driver.
constexpr char16_t kSpoolerHostProgram[] = u"splwow64.exe";

// The driver's own folder (this DLL's), without a closing backslash; empty when it cannot be read.
std::u16string DriverFolder() {
  CString folder;
  return GetDriverModulePath(folder, kDriverDirectory) ? folder.str() : std::u16string();
}

// Whether a file can be created in the drawing program's driver folder; the test file does not stay.
bool HostFolderWritable(const std::u16string& programFolder) {
  const std::u16string testFile = programFolder + u"\\Drv\\jivgditestfile.tmp";
  const HANDLE file = CreateFileW(testFile.c_str(), GENERIC_ALL, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                  nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  DeleteFileW(testFile.c_str());
  return true;
}

// Tells the user that the plot driver cannot be installed, unless the user asked not to be told again.
void WarnNotWritable(HANDLE printer) {
  CRegistryOperations store(printer);
  if (store.IsCadWarningSuppressed()) return;
  PlotDriverWarningRequest request;
  request.languageIndex = UserLanguageIndex(printer);
  request.printer = printer;
  const DialogAnswer answer = CurrentDialogs().ShowPlotDriverWarning(request);
  if (answer.result == IDOK) store.SetCadWarningSuppressed(answer.checkState);
}

void RunPlotDriverCopier(const std::u16string& programFolder, const std::u16string& driverFolder, HANDLE printer,
                         const DEVMODEW* devMode) {
  OutsideProgramLaunch launch;
  launch.applicationName = driverFolder + u"\\jivgdicp.exe";
  // The copier takes the folder after /p and an opening quote; no closing quote follows.
  launch.commandLine = u"/p\"" + programFolder;
  launch.currentDirectory = driverFolder;
  launch.creationFlags = CREATE_NO_WINDOW | NORMAL_PRIORITY_CLASS;
  launch.inheritHandles = true;
  const OutsideProgramResult result = RunOutsideProgram(launch);
  if (result.end != OutsideProgramEnd::NotStarted) return;
  const DriverDevMode* own = OwnDriverDevMode(devMode);
  SetLastError(result.startError);
  ReportModuleError(nullptr, printer, own ? own->LanguageIndex : 0, CString());
}

// Steps for a drawing program other than the spooler's host; the answer before the name is written.
DWORD InstallForHost(const std::u16string& hostProgram, HANDLE printer, const DEVMODEW* devMode) {
  const std::u16string programFolder = hostProgram.substr(0, hostProgram.rfind(u'\\'));
  const std::u16string driverFolder = DriverFolder();
  const HostPlotDriver installed = CheckHostPlotDriver(programFolder + u"\\Drv", driverFolder);
  if (installed == HostPlotDriver::FolderMissing) return 0;
  if (installed == HostPlotDriver::Current) return 1;
  DWORD result = 1;
  if (HostFolderWritable(programFolder)) {
    RunPlotDriverCopier(programFolder, driverFolder, printer, devMode);
  } else {
    WarnNotWritable(printer);
    result = 0;
  }
  // The program keeps working with the copy it has.
  return installed == HostPlotDriver::Outdated ? 1 : result;
}

}  // namespace

DWORD AnswerPlotDriverCapability(HANDLE printer, void* output, const DEVMODEW* devMode) {
  if (!output) return kPlotDriverQueryAnswer;
  WCHAR path[kProgramPathCapacity];
  const DWORD length = GetModuleFileNameW(nullptr, path, kProgramPathCapacity);
  if (length == 0 || length >= kProgramPathCapacity) return 0;
  return EnsureHostPlotDriver(std::u16string(path, length), printer, output, devMode);
}

DWORD EnsureHostPlotDriver(const std::u16string& hostProgram, HANDLE printer, void* output, const DEVMODEW* devMode) {
  if (!output) return kPlotDriverQueryAnswer;
  const bool spoolerHost = hostProgram.find(kSpoolerHostProgram) != std::u16string::npos;
  const DWORD result = spoolerHost ? 1 : InstallForHost(hostProgram, printer, devMode);
  if (result == 1) std::memcpy(output, kPlotDriverAnswer, kPlotDriverAnswerBytes);
  return result;
}
