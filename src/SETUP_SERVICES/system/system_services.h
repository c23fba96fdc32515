#pragma once
// The system services: the system's parameters, the caller's rights, the spooler, the process-stop tool, the
// setup's registry values, the file operations the other services share, and the setup's registration.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/wintypes.h"
#include "setup_services.h"
#include "system_info.h"

// The numbers GetLastError of the system services answers.
enum SystemServicesError : std::int32_t {
  kSystemNoError = 0,
  kSystemMissingArgument = 1,  // also: the version cannot be read, a folder operation without a path
  kSystemNoMemory = 2,
  kSystemNoDiskSpace = 3,
  kSystemFolderMissing = 4,
  kSystemVersionNotSupported = 5,
  kSystemProcessorNotSupported = 6,
  kSystemNoRights = 7,  // also: access denied, a folder that cannot be made
  kSystemFailed = 8,    // any other registry, service, token or file failure
  kSystemSpoolerNotStopped = 9,
  kSystemSpoolerNotStarted = 10,
  kSystemSpoolerRunning = 11,
  kSystemDependentNotStopped = 12,
  kSystemDependentNotStarted = 13,
  kSystemToolPathUnknown = 14,
  kSystemToolNotStarted = 15,
  kSystemPackageUnreadable = 20,
};

class CSystemServices final : public ISystemServices {
 public:
  std::int32_t GetLastError() override { return lastError_; }
  ISystemInfo* GetSystemParameters() override;
  std::int32_t GetOperatorCredentials() override;
  std::int32_t GetPrintSystemStatus() override;
  std::int32_t RebootPrintSubSystem(IStringList** stoppedServices) override;
  std::int32_t StartPrintSubSystem() override;
  bool GetAsianFontsAvailability() override;
  std::int32_t IsProcessRunning() override;
  BOOL Reboot() override;
  bool SHCloneSetupResources(const WCHAR* sourceFolder, const WCHAR* targetFolder) override;
  bool SetLanguage(const WCHAR* productKey, std::int32_t language) override;
  bool SetPackagePaths(const WCHAR* productKey, const WCHAR* x86Path, const WCHAR* x64Path) override;
  std::int32_t GetLanguage(const WCHAR* productKey) override;
  bool GetPackagePaths(const WCHAR* productKey, IString** x86Path, IString** x64Path) override;
  void DeleteProductKey(const WCHAR* productKey) override;
  bool RegisterSetup(const WCHAR* productKey, const WCHAR* uninstallArguments, const WCHAR* shortcutName,
                     const WCHAR* productName, const WCHAR* infPath) override;
  bool UnregisterSetup(const WCHAR* productKey, const WCHAR* productName) override;

  // File operations of the driver services and the registration; those on folders set the last error.
  // The text of a version resource string ("ProductVersion", "FileVersion") of the file's first translation.
  bool ReadFileVersionString(const WCHAR* file, const WCHAR* valueName, std::u16string& text);
  // Whether something holds the file open, so that it cannot be deleted; the file itself never changes.
  bool IsFileLocked(const WCHAR* file);
  DWORD GetFileSizeLow(const WCHAR* file);
  // Whether a file (not a folder) has exactly that path; a path with wildcards names none.
  bool FileExists(const WCHAR* path);
  // The sum of the low 32 bits of every file's size below the folder.
  DWORD GetFolderSize(const WCHAR* folder);
  bool CopyFolder(const WCHAR* sourceFolder, const WCHAR* targetFolder);
  bool DeleteFolder(const WCHAR* folder);

 private:
  // These answer without touching the last error: the parameters with their error number, the caller's
  // credentials as GetOperatorCredentials gives them.
  static std::int32_t ReadSystemParameters(SystemParameters& parameters);
  static std::int32_t CredentialsOfCaller();

  // Sets the last error and answers 0, the spooler operations' failure.
  std::int32_t SpoolerFailure(std::int32_t error);
  std::int32_t StopPrintSpooler(std::vector<std::u16string>& stoppedServices);
  std::int32_t StartPrintSpooler(const std::vector<std::u16string>& services);
  // The tool's exit code; nothing, with the last error set, when it could not be run to its end.
  std::optional<DWORD> RunProcessStopTool(std::int32_t architecture, const WCHAR* commandLine);

  // Registration steps.
  void RemoveOldSetup(const std::u16string& uninstallKey, const WCHAR* productKey, const WCHAR* productName);
  std::u16string CopySetupToProgramFiles(const std::u16string& setupCopyFolder);
  bool WriteUninstallEntry(const std::u16string& uninstallKey, const std::u16string& uninstallString,
                           const WCHAR* productName, const WCHAR* infPath);
  HRESULT CreateProgramShortcut(const WCHAR* productName, const std::u16string& shortcutName,
                                const std::u16string& target, const WCHAR* arguments);
  void DeleteUninstallEntry(const WCHAR* productKey);
  void RemoveProgramShortcuts(const WCHAR* productName);

  std::int32_t lastError_ = 0;
};
