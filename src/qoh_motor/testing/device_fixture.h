#pragma once
// A device record writing into a real spooler job, for tests of the driver's parts: a printer in the test's
// machine root, a started document on it, and a zero-filled PDEV set up as DrvEnablePDEV leaves it (tags,
// definition defaults, the driver's default DEVMODE from the real user-interface DLL, page geometry,
// resolution, spool buffer, page state reset as at a page start).

#include <cstdint>
#include <memory>
#include <string>

#include "device/pdev.h"
#include "testing/standins/standin_files.h"  // what tests set up for the stand-in modules

namespace motor_testing {

// Which user-interface module sits beside the driver in the driver folder.
enum class UiModule {
  kNone,     // no jivfykmui.dll: every call into it counts as missing
  kReal,     // the built jivfykmui.dll
  kStandIn,  // the tests' stand-in, answering what the test set up (testing/standins/standin_files.h)
};

struct DeviceOptions {
  std::uint32_t resolution = 600;
  bool raster = false;  // DevMode.OutputMode 1
  bool colour = true;   // DevMode.dmColor 2
  // Paper in tenths of a millimetre (A0 portrait by default) and margins in micrometres.
  std::int32_t paper_width = 8410;
  std::int32_t paper_length = 11890;
  std::int32_t margin = 5000;
  UiModule ui_module = UiModule::kReal;
  // The built jivfykxml.dll beside the driver, which reads the user's stored accounting values.
  bool accounting_module = false;
};

inline DeviceOptions WithUiModule(UiModule module) {
  DeviceOptions options;
  options.ui_module = module;
  return options;
}

// The driver's folder in the machine root, as a Windows path without a trailing backslash.
std::u16string DriverFolder();

class DeviceOnJob {
 public:
  explicit DeviceOnJob(const DeviceOptions& options = {});
  ~DeviceOnJob();
  DeviceOnJob(const DeviceOnJob&) = delete;
  DeviceOnJob& operator=(const DeviceOnJob&) = delete;

  PDEV* pdev() { return pdev_.get(); }
  HANDLE printer() const { return printer_; }
  DWORD job_id() const { return job_id_; }
  // Flushes the spool buffer and answers the bytes the job has received so far from byte `from` on.
  std::string output(std::size_t from = 0);
  // The bytes the job has received from byte `from` on, without flushing.
  std::string spooled(std::size_t from = 0) const;
  // What the job received since the last call (or since the device was set up), after a flush.
  std::string take_output();

 private:
  void SetUp(const DeviceOptions& options);
  void Release();
  struct PdevDeleter {
    void operator()(PDEV* pdev) const;
  };
  HMODULE driver_module_ = nullptr;
  HANDLE printer_ = nullptr;
  DWORD job_id_ = 0;
  std::size_t taken_ = 0;
  std::unique_ptr<PDEV, PdevDeleter> pdev_;
};

}  // namespace motor_testing
