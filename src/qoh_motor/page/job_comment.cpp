#include "page/job_comment.h"

#include <memory>
#include <new>
#include <string>

#include "base/strings.h"
#include "output/output_stream.h"
#include "spooler/winspool.h"

namespace {

constexpr const char* kDriverVersionText = "1.22";
constexpr const char* kDriverBuildText = "12.06.14.1";

// The printer's driver name in the ANSI code page, empty when it cannot be had.
std::string ReadDriverName(HANDLE printer) {
  DWORD needed = 0;
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  if (needed < sizeof(PRINTER_INFO_2W)) return {};
  std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[needed]);
  if (!block || !GetPrinterW(printer, 2, block.get(), needed, &needed)) return {};
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(block.get());
  if (!info->pDriverName) return {};
  const int size = WideCharToMultiByte(CP_ACP, 0, info->pDriverName, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string name(static_cast<std::size_t>(size), '\0');
  if (WideCharToMultiByte(CP_ACP, 0, info->pDriverName, -1, name.data(), size, nullptr, nullptr) != size) return {};
  name.resize(static_cast<std::size_t>(size - 1));
  return name;
}

}  // namespace

void WriteJobComment(PDEV* pdev) {
  WriteSpoolText(pdev, "CO\"Jiv Fyk");
  const std::string driver_name = ReadDriverName(pdev->PrinterHandle);
  if (!driver_name.empty()) {
    WriteSpoolText(pdev, " - ");
    WriteSpoolText(pdev, driver_name.c_str());
  }
  WriteSpoolText(pdev, " - version ");
  WriteSpoolText(pdev, kDriverVersionText);
  WriteSpoolText(pdev, " build ");
  WriteSpoolText(pdev, kDriverBuildText);
  // The host texts come as a pair from the plot program; one alone says nothing.
  if (pdev->HostVersionText && pdev->HostBuildText) {
    WriteSpoolText(pdev, " with ACAD - version ");
    WriteSpoolText(pdev, pdev->HostVersionText);
    WriteSpoolText(pdev, " build ");
    WriteSpoolText(pdev, pdev->HostBuildText);
  }
  WriteSpoolText(pdev, "\"");
}
