#include "testing/failing_job.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "spooler/spooler.h"
#include "spooler/winspool.h"

namespace motor_testing {

FailingJob::FailingJob(PDEV* pdev, std::uint64_t limit) : pdev_(pdev), previous_(pdev->PrinterHandle) {
  const std::vector<BYTE> info = winplat::spooler::fetch_sized(
      [&](LPBYTE buffer, DWORD size, LPDWORD needed) { return GetPrinterW(previous_, 2, buffer, size, needed); });
  name_ = reinterpret_cast<const PRINTER_INFO_2W*>(info.data())->pPrinterName;
  winplat::spooler::testing::fail_writes_after(name_, limit);
  std::u16string name = name_;
  EXPECT_TRUE(OpenPrinterW(name.data(), &printer_, nullptr));
  std::u16string document = u"failing";
  DOC_INFO_1W doc{};
  doc.pDocName = document.data();
  job_ = StartDocPrinterW(printer_, 1, reinterpret_cast<LPBYTE>(&doc));
  EXPECT_NE(job_, 0u);
  pdev_->PrinterHandle = printer_;
}

FailingJob::~FailingJob() {
  pdev_->PrinterHandle = previous_;
  EndDocPrinter(printer_);
  ClosePrinter(printer_);
  winplat::spooler::testing::fail_writes_after(name_, std::nullopt);
}

std::uintmax_t FailingJob::received() const {
  std::error_code error;
  const auto size = std::filesystem::file_size(winplat::spooler::spool_file_path(job_), error);
  return error ? 0 : size;
}

}  // namespace motor_testing
