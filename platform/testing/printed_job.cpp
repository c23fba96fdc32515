#include "testing/printed_job.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "base/winerror.h"
#include "base/winplat.h"
#include "testing/test_printers.h"

namespace winplat::testing {

std::string print_rectangle_job(std::u16string_view printer, const DEVMODEW* devmode, std::u16string_view document) {
  const std::u16string printer_name(printer);
  std::u16string document_name(document);
  HDC dc = CreateDCW(u"WINSPOOL", printer_name.c_str(), nullptr, devmode);
  EXPECT_NE(dc, nullptr) << GetLastError();
  if (!dc) return {};
  // On the print-to-file port the job's data goes to a file the document names, as the user names one when
  // Windows asks; on any other port it stays in the job's spool file.
  const bool to_file = equal_ignoring_case(printer_port(printer), u"FILE:");
  const std::u16string output = temp_folder() + u"\\printed job.prn";
  DOCINFOW info{sizeof(DOCINFOW), document_name.c_str(), to_file ? output.c_str() : nullptr, nullptr, 0};
  const int job = StartDocW(dc, &info);
  EXPECT_GT(job, 0) << GetLastError();
  EXPECT_GT(StartPage(dc), 0) << GetLastError();
  EXPECT_TRUE(Rectangle(dc, 100, 100, 400, 300));
  EXPECT_GT(EndPage(dc), 0) << GetLastError();
  EXPECT_GT(EndDoc(dc), 0) << GetLastError();
  EXPECT_TRUE(DeleteDC(dc));
  char name[32];
  std::snprintf(name, sizeof name, "%05d.SPL", job);
  const auto file = map_path(to_file ? output : u"C:\\Windows\\System32\\spool\\PRINTERS\\" + from_utf8(name));
  EXPECT_TRUE(file.has_value());
  if (!file) return {};
  std::ifstream in(*file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace winplat::testing
