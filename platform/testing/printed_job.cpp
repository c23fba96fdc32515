#include "testing/printed_job.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "base/winerror.h"
#include "base/winplat.h"
#include "spooler/spooler.h"
#include "testing/test_printers.h"

namespace winplat::testing {

std::string print_rectangle_job(std::u16string_view printer, const DEVMODEW* devmode, std::u16string_view document) {
  const std::u16string printer_name(printer);
  std::u16string document_name(document);
  HDC dc = CreateDCW(u"WINSPOOL", printer_name.c_str(), nullptr, devmode);
  EXPECT_NE(dc, nullptr) << GetLastError();
  if (!dc) return {};
  // On the print-to-file port the job's data goes to a file the document names, as the user names one when
  // Windows asks; on any other port to the port's file.
  const std::u16string port = winplat::spooler::printer_port(printer);
  const bool to_file = equal_ignoring_case(port, u"FILE:");
  const std::u16string output = temp_folder() + u"\\printed job.prn";
  DOCINFOW info{sizeof(DOCINFOW), document_name.c_str(), to_file ? output.c_str() : nullptr, nullptr, 0};
  const int job = StartDocW(dc, &info);
  EXPECT_GT(job, 0) << GetLastError();
  EXPECT_GT(StartPage(dc), 0) << GetLastError();
  EXPECT_TRUE(Rectangle(dc, 100, 100, 400, 300));
  EXPECT_GT(EndPage(dc), 0) << GetLastError();
  EXPECT_GT(EndDoc(dc), 0) << GetLastError();
  EXPECT_TRUE(DeleteDC(dc));
  const std::optional<std::filesystem::path> file =
      to_file ? map_path(output) : winplat::spooler::port_file_path(port);
  EXPECT_TRUE(file.has_value());
  if (!file) return {};
  std::ifstream in(*file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace winplat::testing
