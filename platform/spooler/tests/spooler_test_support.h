#pragma once
// Shared pieces of the spooler tests: a fresh machine root with a driver built on the stand-in printer
// interface DLL, printers on it, buffers for the size-query calls, and the DLL's record of its calls.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/winplat.h"
#include "registry/database.h"
#include "spooler/winspool.h"
#include "testing/machine_root_fixture.h"
#include "testing/peer_process.h"

namespace spooler_test {

namespace fs = std::filesystem;

inline constexpr char16_t kDriver[] = u"Fixture Plotter";
inline constexpr char16_t kPrinter[] = u"Fixture Plotter 1";

// A byte buffer for a Get/Enum call, answered in two steps: the size query, then the call.
using Buffer = std::vector<BYTE>;

// Asks `call(buffer, size, &needed)` for its size (expecting ERROR_INSUFFICIENT_BUFFER), then calls it with
// exactly that size, which must succeed.
template <class Call>
Buffer fetch(Call call) {
  DWORD needed = 0;
  EXPECT_FALSE(call(nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  Buffer buffer(needed);
  DWORD again = 0;
  EXPECT_TRUE(call(buffer.data(), needed, &again)) << GetLastError();
  EXPECT_EQ(again, needed);
  return buffer;
}

inline std::u16string text(const WCHAR* value) { return value ? std::u16string(value) : u"(null)"; }

class SpoolerTest : public winplat::testing::MachineRootTest {
 protected:
  // A file with `content` under C:\staging, as an installer would leave it; answers its Windows path.
  std::u16string stage(const std::string& name, const std::string& content) {
    const fs::path folder = root() / "c" / "staging";
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << content;
    return u"C:\\staging\\" + winplat::from_utf8(name);
  }

  // The Windows path of a deliverable of the build (it lies outside the machine root).
  static std::u16string built(const std::string& name) {
    return winplat::to_windows_path(winplat::testing::output_dir() / name);
  }

  // Installs a driver whose configuration file is `config` from the build, with a driver file, a
  // definition file (holding `definition`), a help file and one dependent file staged for it.
  void install_driver(const std::u16string& name = kDriver, const std::string& config = "fixturepui.dll",
                      DWORD flags = APD_COPY_NEW_FILES | APD_COPY_FROM_DIRECTORY,
                      const std::string& definition = "definition") {
    std::u16string driver_file = stage("fixturegfx.dll", "graphics");
    std::u16string data_file = stage("fixture.def", definition);
    std::u16string config_file = built(config);
    std::u16string help_file = stage("fixture.hlp", "help");
    std::u16string dependent = stage("fixture.ini", "settings") + std::u16string(1, u'\0');
    std::u16string driver_name = name;
    DRIVER_INFO_3W info{};
    info.cVersion = 3;
    info.pName = driver_name.data();
    info.pDriverPath = driver_file.data();
    info.pDataFile = data_file.data();
    info.pConfigFile = config_file.data();
    info.pHelpFile = help_file.data();
    info.pDependentFiles = dependent.data();
    ASSERT_TRUE(AddPrinterDriverExW(nullptr, 3, reinterpret_cast<LPBYTE>(&info), flags)) << GetLastError();
  }

  // Adds a printer on a driver and a port; answers its handle (null when AddPrinterW failed).
  HANDLE add_printer(const std::u16string& name = kPrinter, const std::u16string& driver = kDriver,
                     const DEVMODEW* devmode = nullptr, const std::u16string& port_name = u"FILE:") {
    std::u16string printer_name = name;
    std::u16string driver_name = driver;
    std::u16string port = port_name;
    std::u16string comment = u"<comment tag>";
    std::u16string location = u"<location tag>";
    PRINTER_INFO_2W info{};
    info.pPrinterName = printer_name.data();
    info.pPortName = port.data();
    info.pDriverName = driver_name.data();
    info.pComment = comment.data();
    info.pLocation = location.data();
    info.pDevMode = const_cast<DEVMODEW*>(devmode);
    info.Attributes = PRINTER_ATTRIBUTE_QUEUED;
    return AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  }

  HANDLE open_printer(const std::u16string& name = kPrinter, ACCESS_MASK access = PRINTER_ALL_ACCESS) {
    std::u16string printer_name = name;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
    HANDLE handle = nullptr;
    EXPECT_TRUE(OpenPrinterW(printer_name.data(), &handle, &defaults)) << GetLastError();
    return handle;
  }

  static Buffer get_printer(HANDLE printer, DWORD level) {
    return fetch(
        [&](LPBYTE buffer, DWORD size, LPDWORD needed) { return GetPrinterW(printer, level, buffer, size, needed); });
  }

  // The statuses of the printer's jobs, in their order.
  static std::vector<DWORD> job_statuses(HANDLE printer) {
    DWORD needed = 0;
    DWORD count = 0;
    EnumJobsW(printer, 0, 100, 1, nullptr, 0, &needed, &count);
    Buffer jobs(needed + 1);
    EXPECT_TRUE(EnumJobsW(printer, 0, 100, 1, jobs.data(), needed + 1, &needed, &count)) << GetLastError();
    std::vector<DWORD> statuses;
    for (DWORD i = 0; i < count; ++i) statuses.push_back(reinterpret_cast<const JOB_INFO_1W*>(jobs.data())[i].Status);
    return statuses;
  }

  // The host path of a file in the machine root's driver folder.
  fs::path driver_folder_file(const std::string& name) const {
    return root() / "c/windows/system32/spool/drivers/x64/3" / name;
  }

  // The lines the stand-in DLL wrote, without the lines of its calls back into the spooler.
  std::vector<std::string> driver_calls(bool with_callbacks = false) const {
    std::vector<std::string> lines;
    std::ifstream in(root() / "fixturepui-calls.log");
    for (std::string line; std::getline(in, line);) {
      if (with_callbacks || line.rfind("  ", 0) != 0) lines.push_back(line);
    }
    return lines;
  }

  void forget_driver_calls() const { fs::remove(root() / "fixturepui-calls.log"); }
};

// Every registry key of a name reads as damaged while this lives (ERROR_REGISTRY_CORRUPT): its stored depth
// is moved where no key can be, as another program could leave the store, and put back when this goes.
class DamagedRegistryKeys {
 public:
  explicit DamagedRegistryKeys(std::string name) : name_(std::move(name)) { shift_depth(kShift); }
  ~DamagedRegistryKeys() { shift_depth(-kShift); }
  DamagedRegistryKeys(const DamagedRegistryKeys&) = delete;
  DamagedRegistryKeys& operator=(const DamagedRegistryKeys&) = delete;

 private:
  static constexpr std::int64_t kShift = 100000;

  void shift_depth(std::int64_t by) const {
    using winplat::registry::Database;
    std::unique_ptr<Database> database;
    ASSERT_EQ(Database::open(winplat::state_folder("registry") / "registry.db", &database), ERROR_SUCCESS);
    const LONG result = database->write([&]() -> LONG {
      auto update = database->statement("UPDATE keys SET depth = depth + ?1 WHERE name = ?2");
      const LONG ran = update.bind(1, by).bind(2, name_).run();
      return ran == ERROR_SUCCESS && database->changes() == 0 ? ERROR_FILE_NOT_FOUND : ran;
    });
    EXPECT_EQ(result, ERROR_SUCCESS) << name_;
  }

  std::string name_;
};

// A DEVMODEW with only its public part, for callers that bring their own.
inline DEVMODEW public_devmode(short paper_size, short copies) {
  DEVMODEW devmode{};
  devmode.dmSpecVersion = DM_SPECVERSION;
  devmode.dmSize = sizeof(DEVMODEW);
  devmode.dmFields = DM_PAPERSIZE | DM_COPIES;
  devmode.dmPaperSize = paper_size;
  devmode.dmCopies = copies;
  return devmode;
}

// Starts a test peer on the same machine root; answers its process id, or -1 when it did not start.
inline pid_t start_peer(const std::string& program, const std::vector<std::string>& args) {
  return winplat::testing::start_program(winplat::testing::test_bin_dir() / program, args);
}

using winplat::testing::finish_peer;

inline int run_peer(const std::string& program, const std::vector<std::string>& args) {
  return finish_peer(start_peer(program, args));
}

inline std::string read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace spooler_test
