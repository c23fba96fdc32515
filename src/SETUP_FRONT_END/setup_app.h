#pragma once
// CSetupApp: the setup program. Its constructor does the whole start-up while the program initialises (the
// command line, the log writer, the setup services, the package information and the language);
// InitInstance guards the single instance, shows the welcome dialog and runs the sequencer as long as the
// sequencer asks for another run, then ends the session; ExitInstance reports only whether the command line
// was accepted.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "cursor_list.h"
#include "logger_binding.h"
#include "setup_services.h"
#include "ui/afxwin.h"

class IVelnor;

inline constexpr int kExitCommandLineAccepted = 0x1201;
inline constexpr int kExitCommandLineRejected = 0x1200;

// The welcome dialog's answers.
inline constexpr int kWelcomeStart = 10000;
inline constexpr int kWelcomeCancel = 10002;

class CSetupApp : public CWinApp {
 public:
  // The program's own start-up: its command line and its folder.
  CSetupApp();
  // The start-up with a given command line and program folder (with its closing backslash).
  CSetupApp(std::u16string_view commandLine, std::u16string_view programFolder);
  ~CSetupApp();

  BOOL InitInstance();
  int ExitInstance();

  std::u16string m_strCommandText;
  std::u16string m_strResourceFolder;
  std::u16string m_strX86PackageInf;
  std::u16string m_strX64PackageInf;
  std::u16string m_strInstalledX86Path;
  std::u16string m_strInstalledX64Path;
  std::u16string m_strProductText;
  std::u16string m_strSetupFolder;
  std::int32_t m_nProduct = 1;
  ISetupServices* m_pServices = nullptr;
  std::int32_t m_nLanguage = 0;
  CursorList<std::int32_t> m_languages;
  std::uint8_t m_bSilent = 0;
  std::int32_t m_nSetupMode = 1;
  std::unique_ptr<LoggerBinding> m_pLogger;
  std::uint8_t m_bStop = 0;
  std::uint8_t m_bValidateOnly = 0;
  std::uint8_t m_bCommandLineAccepted = 0;
  HANDLE m_hInstanceMutex = nullptr;
  std::uint8_t m_bRebootNeeded = 0;

 private:
  void StartUp(std::u16string_view commandLine, std::u16string_view programFolder);
  void Log(std::u16string_view text, std::int32_t level = 0) const;
  void LoadLogger();
  // "Pellam.DLL" from the resource folder and its root; false (logged) when either is missing.
  bool LoadServices();
  ISystemServices* SystemServices() const;
  void ReadStoredPackagePaths();
  void ReadPackageInformation();
  void LogSessionStart() const;
  void LogSessionUser() const;
  void GetAsianFontsAvailability();
  void ChooseLanguage();
  std::int32_t GetOsLanguage() const;
  // True when this is the only instance (or the guard could not be made for another reason than a rival).
  bool GuardSingleInstance();
  void ShowAnotherInstanceError() const;
  // Null (logged) when the sequencer's library or its object is missing.
  IVelnor* LoadSequencer();
  std::int32_t RunSessions(IVelnor& sequencer);
  // An installed package path as the sequencer gives it; empty (logged) when the sequencer answers an error.
  std::u16string ReadPackagePath(IVelnor& sequencer, std::int32_t (IVelnor::*read)(WCHAR*),
                                 std::u16string_view name) const;
  void EndSession(std::int32_t sessionResult);

  const char16_t* LanguageCode() const;
};
