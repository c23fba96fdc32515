#pragma once
// A device record writing into a real spooler job, for tests of the driver's parts: a printer in the test's
// machine root, a started document on it, and a zero-filled PDEV set up as DrvEnablePDEV leaves it (tags,
// definition defaults, the driver's default DEVMODE from the real user-interface DLL, page geometry,
// resolution, spool buffer, page state reset as at a page start).

#include <cstdint>
#include <memory>
#include <string>

#include "device/pdev.h"

namespace motor_testing {

struct DeviceOptions {
  std::uint32_t resolution = 600;
  bool raster = false;  // DevMode.OutputMode 1
  bool colour = true;   // DevMode.dmColor 2
  // Paper in tenths of a millimetre (A0 portrait by default) and margins in micrometres.
  std::int32_t paper_width = 8410;
  std::int32_t paper_length = 11890;
  std::int32_t margin = 5000;
};

class DeviceOnJob {
 public:
  explicit DeviceOnJob(const DeviceOptions& options = {});
  ~DeviceOnJob();
  DeviceOnJob(const DeviceOnJob&) = delete;
  DeviceOnJob& operator=(const DeviceOnJob&) = delete;

  PDEV* pdev() { return pdev_.get(); }
  HANDLE printer() const { return printer_; }
  DWORD job_id() const { return job_id_; }
  // Flushes the spool buffer and answers every byte the job has received so far.
  std::string output();
  // Every byte the job has received, without flushing.
  std::string spooled() const;

 private:
  struct PdevDeleter {
    void operator()(PDEV* pdev) const;
  };
  std::unique_ptr<PDEV, PdevDeleter> pdev_;
  HANDLE printer_ = nullptr;
  DWORD job_id_ = 0;
};

}  // namespace motor_testing
