#pragma once
// A job whose data fails after a given number of bytes, for tests of what a failed spooler write stops.

#include <cstdint>
#include <string>

#include "device/pdev.h"

namespace motor_testing {

// A second job on the fixture's printer whose data fails after `limit` bytes; the device writes into it
// for the object's lifetime.
class FailingJob {
 public:
  FailingJob(PDEV* pdev, std::uint64_t limit);
  ~FailingJob();
  FailingJob(const FailingJob&) = delete;
  FailingJob& operator=(const FailingJob&) = delete;

  // Bytes the job's spool file holds.
  std::uintmax_t received() const;

 private:
  PDEV* pdev_;
  HANDLE previous_;
  HANDLE printer_ = nullptr;
  DWORD job_ = 0;
  std::u16string name_;
};

}  // namespace motor_testing
