#pragma once
// The package's own setup run end to end: a fresh machine root whose "C:\Setup" holds the setup distribution
// the build assembled, Dorvan.exe started from it as its own process with a scripted-run file for its dialogs,
// the clock sped up, and a printer on the network answering the discovery under a name of the hosts map. The
// fixture reads the machine afterwards: registry, spooler, folders, the setup log and the journal of effects.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/winplat.h"
#include "testing/setup_machine.h"

namespace setup_session {

inline constexpr char16_t kProductKey[] = u"{3597d6bd-0e73-11d5-ab8a-00d0b7a62d54}";
inline constexpr char16_t kSetupProgram[] = u"C:\\Setup\\Dorvan.exe";
inline constexpr std::uint32_t kCommandLineAccepted = 0x1201;
// The printer on the network: its model, its host name and the loopback address the name stands for.
inline constexpr char16_t kPrinterModel[] = u"Jiv TW 2100";
inline constexpr char kPrinterHost[] = "plotter-e2e.test";
inline constexpr char kPrinterAddress[] = "127.0.0.9";

// The version the newer test packages are stamped with (tests/integration/CMakeLists.txt), above the build's.
inline constexpr char16_t kNewerVersion[] = u"5.2.1.0";

// The drivers' folders of the two environments.
inline constexpr char16_t kX64DriverFolder[] = u"C:\\windows\\system32\\spool\\drivers\\x64\\3";
inline constexpr char16_t kX86DriverFolder[] = u"C:\\windows\\system32\\spool\\drivers\\w32x86\\3";

// What the spooler tells of a printer.
struct PrinterState {
  std::u16string driver;
  std::u16string port;
  std::u16string comment;
  std::u16string location;
};

class SetupSessionTest : public velnor_test::SetupMachineTest {
 protected:
  SetupSessionTest();
  ~SetupSessionTest() override;

  // The command line switches of a session on the distribution in "C:\Setup": "/cmd" with the command text,
  // then "/res", "/x86" and "/x64".
  static std::u16string SetupArguments(std::u16string_view commandText);

  // Replaces the distribution's driver packages with those in a host folder (its "x86" and "x64").
  void UsePackages(const std::filesystem::path& folder);

  // Starts the program (a Windows path) with the arguments, as the shell starts it, the scripted-run file
  // (empty: none) named in its environment; answers its exit code, or nothing when it did not start or end.
  std::optional<std::uint32_t> RunProgram(const std::u16string& program, const std::u16string& arguments,
                                          const std::string& script);

  // Waits for the programs of the machine root started from a file of this name (case-blind), as those of the
  // session that the setup leaves running at its end; a failed check when one does not end in time.
  static void WaitForPrograms(std::u16string_view name);

  // The printer answers the discovery, and its controller the web service's queries, from now on.
  void PlacePrinterOnTheNetwork();
  // The operations the printer's controller was asked for, in order ("login", ...); none before the printer
  // is on the network.
  std::vector<std::string> ControllerOperations() const;

  // A scripted-run file of the tests' setup_scripts folder.
  static std::string Script(const char* name);
  // The express installation of the printer on the network, through the wizard; a failed check of it fails
  // the test (the caller then stops on HasFatalFailure()).
  void InstallWithTheWizard();
  // Prints a page on the printer with winplat-print, as an application prints (to the output file when one
  // is named, a Windows path, else to the printer's port), expecting the program's exit code; answers the
  // number of the printer's jobs afterwards (Jobs).
  static DWORD PrintAPage(const std::u16string& printer, const std::string& output = "", int exit_code = 0);
  // The number of the printer's jobs; a printer that cannot be opened, or whose jobs cannot be listed, fails
  // the test, so that an unreadable queue never passes for an empty one.
  static DWORD Jobs(const std::u16string& printer);

  // What the machine holds.
  static std::vector<std::u16string> PublishedInfs();  // file names in the Windows INF folder, "oem*.inf"
  static std::vector<std::u16string> Printers();       // local printers
  static std::vector<std::u16string> Drivers(const char16_t* environment);
  static std::vector<std::u16string> Ports();
  static std::optional<PrinterState> Printer(const std::u16string& name);
  static bool PrinterHasData(const std::u16string& printer, const char16_t* value);
  // A printer data value holding text, up to its terminator; nothing when the printer has no such value.
  static std::optional<std::u16string> PrinterDataText(const std::u16string& printer, const char16_t* value);
  static std::optional<std::u16string> RegistryText(const std::u16string& key, const char16_t* value);
  static std::optional<DWORD> RegistryNumber(const std::u16string& key, const char16_t* value);
  static bool RegistryKeyExists(const std::u16string& key);
  static bool WindowsFileExists(const std::u16string& path);
  // The "FileVersion" of a file's version resource, empty when it has none.
  static std::u16string FileVersion(const std::u16string& path);
  static std::u16string ShellFolder(int csidl);
  static std::u16string ProductStateKey();  // "SOFTWARE\Jiv\" + product key
  static std::u16string UninstallKey();     // the Uninstall entry of the product on this machine's architecture
  static std::u16string SetupCopyFolder();  // program files, "Jiv", the product key
  static std::u16string ShortcutFolder();   // common programs, "Jiv", "Jiv FYK"
  static bool Logged(std::u16string_view line);
  // The setup log as text, to show with a failure.
  static std::string LogText();

 private:
  // A printer data value's bytes; nothing when the printer or the value is missing.
  static std::optional<std::vector<BYTE>> PrinterData(const std::u16string& printer, const char16_t* value);

  struct Network;
  std::unique_ptr<Network> network_;
};

}  // namespace setup_session
