/*
 * Implements the setup session fixture. The constructor gives each test a fresh copy of the setup
 * distribution and speeds up the clock. RunProgram starts the setup as its own process, names an
 * optional scripted-run file in the environment the child inherits, and waits for it within a
 * scaled limit. PlacePrinterOnTheNetwork maps the printer's host name and brings up the discovery
 * responder and the controller, which network_ holds. The other helpers read the machine
 * afterwards through the spooler, registry, version and shell-folder calls; those that open a
 * printer or key close it before returning, and lists are sorted so that comparisons do not depend
 * on enumeration order.
 */
#include "setup_session.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "base/handles.h"
#include "base/process.h"
#include "base/process_survey.h"
#include "base/psapi.h"
#include "base/strings.h"
#include "base/sync.h"
#include "base/sysinfo.h"
#include "base/version.h"
#include "base/winplat.h"
#include "com/shlobj.h"
#include "controller_answers.h"
#include "controller_peer.h"
#include "discovery_responder.h"
#include "net/network_seams.h"
#include "registry/registry.h"
#include "spooler/winspool.h"
#include "testing/peer_process.h"

namespace setup_session {
namespace {

namespace fs = std::filesystem;

// The services' pauses (service waits, the process-stop tool) pass this many times faster.
constexpr double kClockScale = 20.0;
// Real time a whole session may take under the sanitizers before it counts as hung.
constexpr std::int64_t kSessionLimitMs = 120000;

// Calls the enumeration twice: first with no buffer to learn the size, then with a buffer of that
// size, and reads each of the count entries through the name callback. A failing second call
// answers an empty list.
std::vector<std::u16string> EnumerateNames(const std::function<BOOL(BYTE*, DWORD, DWORD*, DWORD*)>& call,
                                           const std::function<std::u16string(const BYTE*, DWORD)>& name) {
  DWORD needed = 0;
  DWORD count = 0;
  call(nullptr, 0, &needed, &count);
  // One byte more than needed, so a size of zero still gives a one-byte buffer with a valid data
  // pointer.
  std::vector<BYTE> buffer(needed + 1);
  std::vector<std::u16string> names;
  if (!call(buffer.data(), static_cast<DWORD>(buffer.size()), &needed, &count)) return names;
  for (DWORD i = 0; i < count; ++i) names.push_back(name(buffer.data(), i));
  std::sort(names.begin(), names.end());
  return names;
}

// A null string pointer from a spooler structure becomes an empty string.
std::u16string Text(LPCWSTR text) { return text ? std::u16string(text) : std::u16string(); }

// The printer's controller as it answers over the web service: with the model of the printer type that the
// installed driver's definition names, so that the driver's first query finds the printer it expects.
ulvo::client::testing::ControllerScenario ControllerOfTheInstalledModel() {
  backchannel_test::ControllerAnswers answers;
  answers.model = "CW3600";
  ulvo::client::testing::ControllerScenario scenario;
  // Status and configuration both come from the same answers, so both carry the model set above.
  scenario.status = answers.Status();
  scenario.configuration = answers.Configuration();
  return scenario;
}

}  // namespace

// The printer the discovery finds: the responder answering for its model from its loopback address, which the
// hosts map names, and its controller's web service on port 80, which the driver queries once the printer is
// set up.
struct SetupSessionTest::Network {
  explicit Network(const fs::path& folder)
      : responder(folder, {{kPrinterAddress, tervo_test::ReplyText("TW2100", "7.1.0.3", "ULVO_BC")}}, true),
        controller(ControllerOfTheInstalledModel()) {}

  tervo_test::DiscoveryResponder responder;
  ulvo::client::testing::ControllerPeer controller;
};

// Removes whatever the previous test left in the setup folder's host path and copies the build's
// distribution again, so each test starts from an unmodified distribution. The folder must map to
// a host path, since the optional is dereferenced unchecked.
SetupSessionTest::SetupSessionTest() {
  const fs::path folder = *winplat::map_path(velnor_test::kSetupFolder);
  fs::remove_all(folder);
  fs::copy(SETUP_DISTRIBUTION_DIR, folder, fs::copy_options::recursive);
  winplat::clock::set_scale(kClockScale);
}

SetupSessionTest::~SetupSessionTest() = default;

std::u16string SetupSessionTest::SetupArguments(std::u16string_view commandText) {
  // For example, SetupArguments(u"-i") starts with /cmd "-i" and then names the fixed "C:\Setup"
  // resource folder and the two oemsetup.inf files.
  return u"/cmd \"" + std::u16string(commandText) +
         u"\" /res \"C:\\Setup\" /x86 \"C:\\Setup\\x86\\oemsetup.inf\" /x64 \"C:\\Setup\\x64\\oemsetup.inf\"";
}

void SetupSessionTest::UsePackages(const fs::path& folder) {
  // Each layout's folder is deleted before the copy, so no file of the old package survives beside
  // the new one.
  for (const char* layout : {"x86", "x64"}) {
    fs::remove_all(SetupFile(layout));
    fs::copy(folder / layout, SetupFile(layout), fs::copy_options::recursive);
  }
}

std::optional<std::uint32_t> SetupSessionTest::RunProgram(const std::u16string& program,
                                                         const std::u16string& arguments, const std::string& script) {
  const fs::path scriptFile = root() / "session.script";
  std::optional<velnor_test::ScopedEnvironment> named;
  // An empty script names no file, so the program runs without a scripted run.
  if (!script.empty()) {
    std::ofstream(scriptFile, std::ios::trunc) << script;
    // The variable stays set while named lives, which covers CreateProcessW below; the child
    // inherits it because no environment block is passed.
    named.emplace(u"WINPLAT_UI_SCRIPT", winplat::from_utf8(scriptFile.string()));
  }
  // The program path is quoted so that a path with spaces stays one argument. The string is kept
  // non-const because CreateProcessW may write into its command-line buffer.
  std::u16string commandLine = u"\"" + program + u"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    ADD_FAILURE() << "the program did not start, error " << GetLastError();
    return std::nullopt;
  }
  // The wait runs on the sped-up clock: its limit is given in virtual time.
  const auto limit = static_cast<DWORD>(kSessionLimitMs * kClockScale);
  std::optional<std::uint32_t> exitCode;
  if (WaitForSingleObject(process.hProcess, limit) == WAIT_OBJECT_0) {
    DWORD code = 0;
    // When the exit code cannot be read, the process still ended, but the answer stays empty.
    if (GetExitCodeProcess(process.hProcess, &code)) exitCode = code;
  } else {
    ADD_FAILURE() << "the program did not end in time";
    TerminateProcess(process.hProcess, 1);
    // Its end, before the fixture takes the machine root away.
    WaitForSingleObject(process.hProcess, limit);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return exitCode;
}

void SetupSessionTest::WaitForPrograms(std::u16string_view name) {
  DWORD ids[1024];
  DWORD bytes = 0;
  // Only the first 1024 process ids fit. The count of ids is the number of bytes filled divided by
  // the size of one id.
  ASSERT_TRUE(EnumProcesses(ids, sizeof ids, &bytes));
  const std::u16string program(name);
  for (DWORD i = 0; i < bytes / sizeof(DWORD); ++i) {
    const HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE, FALSE, ids[i]);
    // Processes that cannot be opened with query, read and wait rights are skipped without a
    // failure.
    if (!process) continue;
    if (lstrcmpiW(winplat::process_program_name(process).c_str(), program.c_str()) == 0) {
      // EXPECT rather than ASSERT, so one program that does not end still lets the loop wait for
      // the others.
      EXPECT_EQ(WaitForSingleObject(process, static_cast<DWORD>(kSessionLimitMs * kClockScale)), WAIT_OBJECT_0)
          << winplat::to_utf8(program) << " did not end in time";
    }
    CloseHandle(process);
  }
}

void SetupSessionTest::PlacePrinterOnTheNetwork() {
  winplat::seams::map_host(kPrinterHost, {kPrinterAddress});
  // The host name is mapped before the responder starts, so a lookup made as soon as it answers
  // already resolves to its address.
  network_ = std::make_unique<Network>(root() / "network");
  EXPECT_EQ(network_->controller.failure(), "") << "the printer's controller listens";
}

std::vector<std::string> SetupSessionTest::ControllerOperations() const {
  return network_ ? network_->controller.operations() : std::vector<std::string>();
}

std::string SetupSessionTest::Script(const char* name) {
  std::ifstream in(fs::path(SETUP_SCRIPTS_DIR) / name, std::ios::binary);
  // A missing file fails the check and yields an empty string, which RunProgram then treats as no
  // scripted run.
  EXPECT_TRUE(in) << "no scripted run " << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void SetupSessionTest::InstallWithTheWizard() {
  // The printer must be on the network before the setup starts, so that the discovery during the
  // session finds it.
  PlacePrinterOnTheNetwork();
  // These ASSERTs return only from this function; the test learns of them through
  // HasFatalFailure().
  ASSERT_EQ(RunProgram(kSetupProgram, SetupArguments(u"-i"), Script("express_discovered.script")),
            kCommandLineAccepted);
  ASSERT_TRUE(Logged(u"Installation session ended successfully - Registering Setup")) << LogText();
  ASSERT_EQ(Printers().size(), 1u);
}

DWORD SetupSessionTest::PrintAPage(const std::u16string& printer, const std::string& output, int exit_code) {
  std::vector<std::string> arguments = {winplat::to_utf8(printer), "--document", "Setup check"};
  // The output switch is added only for a non-empty output; otherwise winplat-print writes to the
  // printer's port.
  if (!output.empty()) arguments.insert(arguments.end(), {"--output", output});
  // The job count is taken only after finish_peer has waited for the program, so a job it queued
  // is already counted.
  const pid_t print = winplat::testing::start_program(winplat::testing::output_dir() / "winplat-print", arguments);
  EXPECT_EQ(winplat::testing::finish_peer(print), exit_code) << "winplat-print's outcome";
  return Jobs(printer);
}

DWORD SetupSessionTest::Jobs(const std::u16string& printer) {
  std::u16string name = printer;
  HANDLE opened = nullptr;
  if (!OpenPrinterW(name.data(), &opened, nullptr)) {
    ADD_FAILURE() << "the printer " << winplat::to_utf8(printer) << " cannot be opened to list its jobs: error "
                  << GetLastError();
    return 0;
  }
  DWORD needed = 0;
  DWORD count = 0;
  // A first call that succeeds has nothing to list.
  BOOL listed = EnumJobsW(opened, 0, 100, 1, nullptr, 0, &needed, &count);
  if (!listed && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
    std::vector<BYTE> buffer(needed);
    listed = EnumJobsW(opened, 0, 100, 1, buffer.data(), needed, &needed, &count);
  }
  // The error is captured before ClosePrinter, which could replace the last error of the failed
  // listing.
  const DWORD error = GetLastError();
  ClosePrinter(opened);
  if (!listed) {
    ADD_FAILURE() << "the jobs of the printer " << winplat::to_utf8(printer) << " cannot be listed: error " << error;
    return 0;
  }
  return count;
}

std::vector<std::u16string> SetupSessionTest::PublishedInfs() {
  std::vector<std::u16string> names;
  const auto folder = winplat::map_path(winplat::windows_folder() + u"\\INF");
  std::error_code ec;
  // A folder that is missing or cannot be mapped answers an empty list; the error code keeps
  // is_directory from throwing.
  if (!folder || !fs::is_directory(*folder, ec)) return names;
  for (const auto& entry : fs::directory_iterator(*folder)) {
    std::string name = entry.path().filename().string();
    // Names are lowercased before matching, so "OEM12.INF" is both found and answered as
    // "oem12.inf".
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name.starts_with("oem") && name.ends_with(".inf")) names.push_back(winplat::from_utf8(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::u16string> SetupSessionTest::Printers() {
  return EnumerateNames(
      [](BYTE* buffer, DWORD size, DWORD* needed, DWORD* count) {
        return EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, buffer, size, needed, count);
      },
      [](const BYTE* buffer, DWORD i) {
        // The buffer holds an array of PRINTER_INFO_2W entries, and entry i supplies the printer
        // name.
        return Text(reinterpret_cast<const PRINTER_INFO_2W*>(buffer)[i].pPrinterName);
      });
}

std::vector<std::u16string> SetupSessionTest::Drivers(const char16_t* environment) {
  // A mutable copy, because the spooler call takes a non-const pointer; the lambda captures it by
  // reference while the call runs.
  std::u16string name = environment;
  return EnumerateNames(
      [&](BYTE* buffer, DWORD size, DWORD* needed, DWORD* count) {
        return EnumPrinterDriversW(nullptr, name.data(), 2, buffer, size, needed, count);
      },
      [](const BYTE* buffer, DWORD i) { return Text(reinterpret_cast<const DRIVER_INFO_2W*>(buffer)[i].pName); });
}

std::vector<std::u16string> SetupSessionTest::Ports() {
  return EnumerateNames(
      [](BYTE* buffer, DWORD size, DWORD* needed, DWORD* count) {
        return EnumPortsW(nullptr, 2, buffer, size, needed, count);
      },
      [](const BYTE* buffer, DWORD i) { return Text(reinterpret_cast<const PORT_INFO_2W*>(buffer)[i].pPortName); });
}

std::optional<PrinterState> SetupSessionTest::Printer(const std::u16string& name) {
  std::u16string printer = name;
  HANDLE opened = nullptr;
  // A printer that cannot be opened, or whose level 2 data cannot be read, answers nothing.
  if (!OpenPrinterW(printer.data(), &opened, nullptr)) return std::nullopt;
  DWORD needed = 0;
  GetPrinterW(opened, 2, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed + 1);
  std::optional<PrinterState> state;
  if (GetPrinterW(opened, 2, buffer.data(), static_cast<DWORD>(buffer.size()), &needed)) {
    const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
    // Only driver, port, comment and location are copied out of the buffer, before it is freed.
    state = PrinterState{Text(info->pDriverName), Text(info->pPortName), Text(info->pComment), Text(info->pLocation)};
  }
  ClosePrinter(opened);
  return state;
}

std::optional<std::vector<BYTE>> SetupSessionTest::PrinterData(const std::u16string& printer,
                                                                const char16_t* value) {
  std::u16string name = printer;
  std::u16string valueName = value;
  HANDLE opened = nullptr;
  if (!OpenPrinterW(name.data(), &opened, nullptr)) return std::nullopt;
  DWORD type = 0;
  DWORD needed = 0;
  // The sizing call learns the value's length in needed; the buffer is then that exact size.
  GetPrinterDataW(opened, valueName.data(), &type, nullptr, 0, &needed);
  std::vector<BYTE> bytes(needed);
  const DWORD read = GetPrinterDataW(opened, valueName.data(), &type, bytes.data(), needed, &needed);
  ClosePrinter(opened);
  // Any result other than ERROR_SUCCESS, including a missing value, answers nothing. The printer
  // is closed before this check, so every path releases it.
  if (read != ERROR_SUCCESS) return std::nullopt;
  return bytes;
}

bool SetupSessionTest::PrinterHasData(const std::u16string& printer, const char16_t* value) {
  const std::optional<std::vector<BYTE>> bytes = PrinterData(printer, value);
  // A value that exists but holds zero bytes counts as no data.
  return bytes && !bytes->empty();
}

std::optional<std::u16string> SetupSessionTest::PrinterDataText(const std::u16string& printer,
                                                                 const char16_t* value) {
  const std::optional<std::vector<BYTE>> bytes = PrinterData(printer, value);
  if (!bytes) return std::nullopt;
  // Bytes are read as UTF-16 units, and an odd trailing byte is dropped. For example, the 6 bytes
  // of "AB" and its terminator give 3 units, "AB\0", which the cut below turns into "AB". With no
  // terminator, the whole text is kept.
  std::u16string text(bytes->size() / sizeof(char16_t), u'\0');
  std::memcpy(text.data(), bytes->data(), text.size() * sizeof(char16_t));
  return text.substr(0, text.find(u'\0'));
}

std::optional<std::u16string> SetupSessionTest::RegistryText(const std::u16string& key, const char16_t* value) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return std::nullopt;
  DWORD type = 0;
  DWORD size = 0;
  std::optional<std::u16string> text;
  // Only REG_SZ values are read; a value of any other type answers nothing.
  if (RegQueryValueExW(opened, value, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
    std::u16string read(size / sizeof(char16_t), u'\0');
    if (RegQueryValueExW(opened, value, nullptr, &type, reinterpret_cast<BYTE*>(read.data()), &size) ==
        ERROR_SUCCESS) {
      // Shrinks to the size the second read reports, then strips the trailing terminators. For
      // example, "abc" stored in 8 bytes gives 4 units, then "abc".
      read.resize(size / sizeof(char16_t));
      while (!read.empty() && read.back() == u'\0') read.pop_back();
      text = read;
    }
  }
  RegCloseKey(opened);
  return text;
}

std::optional<DWORD> SetupSessionTest::RegistryNumber(const std::u16string& key, const char16_t* value) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return std::nullopt;
  DWORD type = 0;
  DWORD number = 0;
  DWORD size = sizeof number;
  // Only a REG_DWORD that fits in four bytes is read; a larger value makes the query fail and
  // answers nothing.
  const bool read = RegQueryValueExW(opened, value, nullptr, &type, reinterpret_cast<BYTE*>(&number), &size) ==
                        ERROR_SUCCESS &&
                    type == REG_DWORD;
  RegCloseKey(opened);
  return read ? std::optional<DWORD>(number) : std::nullopt;
}

bool SetupSessionTest::RegistryKeyExists(const std::u16string& key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  RegCloseKey(opened);
  return true;
}

bool SetupSessionTest::WindowsFileExists(const std::u16string& path) {
  const auto host = winplat::map_path(path);
  std::error_code ec;
  // A path that cannot be mapped, or whose check fails, counts as absent.
  return host && fs::exists(*host, ec);
}

std::u16string SetupSessionTest::FileVersion(const std::u16string& path) {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
  std::vector<BYTE> block(size);
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, block.data()) ||
      !VerQueryValueW(block.data(), u"\\", reinterpret_cast<void**>(&fixed), &length) || !fixed) {
    return {};
  }
  return winplat::from_utf8(std::to_string(fixed->dwFileVersionMS >> 16) + "." +
                            std::to_string(fixed->dwFileVersionMS & 0xFFFF) + "." +
                            std::to_string(fixed->dwFileVersionLS >> 16) + "." +
                            std::to_string(fixed->dwFileVersionLS & 0xFFFF));
}

std::u16string SetupSessionTest::ShellFolder(int csidl) {
  std::u16string path(MAX_PATH, u'\0');
  EXPECT_EQ(SHGetFolderPathW(nullptr, csidl, nullptr, 0, path.data()), S_OK);
  // Cuts the MAX_PATH buffer at its terminator; if the call fails, the untouched zero buffer
  // becomes an empty path.
  path.resize(std::char_traits<char16_t>::length(path.c_str()));
  return path;
}

std::u16string SetupSessionTest::ProductStateKey() { return u"SOFTWARE\\Jiv\\" + std::u16string(kProductKey); }

std::u16string SetupSessionTest::UninstallKey() {
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  // On an AMD64 processor, the entry is read under the Wow6432Node view; on other processors,
  // under the native key.
  const std::u16string root = system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64
                                  ? u"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
                                  : u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
  return root + kProductKey;
}

std::u16string SetupSessionTest::SetupCopyFolder() {
  return ShellFolder(CSIDL_PROGRAM_FILES) + u"\\Jiv\\" + kProductKey;
}

std::u16string SetupSessionTest::ShortcutFolder() { return ShellFolder(CSIDL_COMMON_PROGRAMS) + u"\\Jiv\\Jiv FYK"; }

std::string SetupSessionTest::LogText() {
  // A heading line first, then each log line in UTF-8 ending with a newline.
  std::string text = "the setup log:\n";
  for (const std::u16string& line : LogLines()) text += winplat::to_utf8(line) + "\n";
  return text;
}

bool SetupSessionTest::Logged(std::u16string_view line) {
  const std::vector<std::u16string> lines = LogLines();
  // Matches whole lines exactly, with case respected; a line that only contains the text does not
  // count.
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace setup_session
