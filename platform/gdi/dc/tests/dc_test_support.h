#pragma once
// Shared pieces of the device-context tests: a fresh machine root with a printer whose driver is the
// recording graphics DLL (hooks on) and the recording printer interface DLL, both kept loaded so that
// their logs can be read and their settings made.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/modules.h"
#include "base/winplat.h"
#include "gdi/wingdi.h"
#include "spooler/spooler.h"
#include "spooler/winddiui.h"
#include "spooler/winspool.h"
#include "testing/machine_root_fixture.h"
#include "testing/test_printers.h"

namespace dc_test {

namespace fs = std::filesystem;

inline constexpr char16_t kDriver[] = u"DC Fixture Driver";
inline constexpr char16_t kPrinter[] = u"DC Fixture Printer";

class DcTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    install_driver(kDriver, "fixturegdi.dll");
    ASSERT_TRUE(add_printer(kPrinter, kDriver));
    gdi_ = load(u"fixturegdi.dll");
    events_ = load(u"fixturedocevents.dll");
    ASSERT_NE(gdi_, nullptr);
    ASSERT_NE(events_, nullptr);
    gdi_log_ = reinterpret_cast<const char* (*)()>(GetProcAddress(gdi_, "FixtureGdiLog"));
    gdi_set_ = reinterpret_cast<void (*)(const char*, ULONG)>(GetProcAddress(gdi_, "FixtureGdiSet"));
    events_log_ = reinterpret_cast<const char* (*)()>(GetProcAddress(events_, "DocEventsLog"));
    events_set_ = reinterpret_cast<void (*)(const char*, int)>(GetProcAddress(events_, "DocEventsSet"));
    reinterpret_cast<void (*)()>(GetProcAddress(gdi_, "FixtureGdiReset"))();
    reinterpret_cast<void (*)()>(GetProcAddress(events_, "DocEventsReset"))();
  }
  void TearDown() override {
    for (HDC dc : open_dcs_) DeleteDC(dc);
    if (gdi_) FreeLibrary(gdi_);
    if (events_) FreeLibrary(events_);
  }

  // The Windows path of a deliverable of the build.
  static std::u16string built(const std::string& name) {
    return winplat::to_windows_path(winplat::testing::output_dir() / name);
  }

  void install_driver(const std::u16string& name, const std::string& graphics_dll) {
    const fs::path staging = root() / "c" / "staging";
    fs::create_directories(staging);
    std::ofstream(staging / "dcfixture.def") << "definition";
    const winplat::testing::TestDriver driver{name, built(graphics_dll), u"C:\\staging\\dcfixture.def",
                                              built("fixturedocevents.dll")};
    ASSERT_TRUE(winplat::testing::add_test_driver(driver)) << GetLastError();
  }

  // A printer on a device port: its finished jobs go to the port's file (spooler.h).
  bool add_printer(const std::u16string& name, const std::u16string& driver) {
    HANDLE printer = winplat::testing::add_test_printer(name, driver, u"LPT1:");
    if (!printer) return false;
    ClosePrinter(printer);
    return true;
  }

  static HMODULE load(const std::u16string& name) {
    return LoadLibraryW((winplat::driver_folder() + u"\\" + name).c_str());
  }

  // A printer device context that the test deletes at its end unless it did so itself.
  HDC create_dc(const DEVMODEW* devmode = nullptr) {
    HDC dc = CreateDCW(u"WINSPOOL", kPrinter, nullptr, devmode);
    EXPECT_NE(dc, nullptr) << GetLastError();
    if (dc) open_dcs_.push_back(dc);
    return dc;
  }
  void forget(HDC dc) { std::erase(open_dcs_, dc); }

  // The printer's jobs, as JOB_INFO_1W records in a buffer; their number goes to *count.
  static std::vector<BYTE> printer_jobs(const char16_t* printer_name, DWORD* count) {
    std::u16string name = printer_name;
    HANDLE printer = nullptr;
    EXPECT_TRUE(OpenPrinterW(name.data(), &printer, nullptr));
    DWORD needed = 0;
    EnumJobsW(printer, 0, 100, 1, nullptr, 0, &needed, count);
    std::vector<BYTE> buffer(needed + 1);
    EXPECT_TRUE(EnumJobsW(printer, 0, 100, 1, buffer.data(), needed, &needed, count));
    ClosePrinter(printer);
    return buffer;
  }

  // A DC inside a started document and page, with the logs cleared.
  HDC page_dc() {
    HDC dc = create_dc();
    DOCINFOW info{sizeof(DOCINFOW), u"Drawing", nullptr, nullptr, 0};
    EXPECT_GT(StartDocW(dc, &info), 0) << GetLastError();
    EXPECT_GT(StartPage(dc), 0) << GetLastError();
    clear_logs();
    return dc;
  }

  void clear_logs() {
    reinterpret_cast<void (*)()>(GetProcAddress(gdi_, "FixtureGdiReset"))();
    reinterpret_cast<void (*)()>(GetProcAddress(events_, "DocEventsReset"))();
  }

  std::string gdi_log() const { return gdi_log_(); }
  std::string events_log() const { return events_log_(); }
  void gdi_set(const char* key, ULONG value) { gdi_set_(key, value); }
  void events_set(const char* key, int value) { events_set_(key, value); }

  // The lines of the driver's log that start with `prefix`.
  std::vector<std::string> gdi_lines(const std::string& prefix) const {
    std::vector<std::string> lines;
    std::string log = gdi_log();
    std::size_t start = 0;
    while (start < log.size()) {
      const std::size_t end = log.find('\n', start);
      const std::string line = log.substr(start, end - start);
      if (line.rfind(prefix, 0) == 0) lines.push_back(line);
      start = end == std::string::npos ? log.size() : end + 1;
    }
    return lines;
  }

 private:
  HMODULE gdi_ = nullptr;
  HMODULE events_ = nullptr;
  const char* (*gdi_log_)() = nullptr;
  void (*gdi_set_)(const char*, ULONG) = nullptr;
  const char* (*events_log_)() = nullptr;
  void (*events_set_)(const char*, int) = nullptr;
  std::vector<HDC> open_dcs_;
};

inline std::string read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace dc_test
