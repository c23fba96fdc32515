// The job's data: a graphics DLL that writes through the printer handle fills the job, which prints on the
// printer's port (its port's file) or to an output file, from this process and from winplat-print playing an
// application.

#include "gdi/dc/tests/dc_test_support.h"
#include "testing/peer_process.h"
#include "testing/test_printers.h"

namespace dc_test {
namespace {

constexpr char16_t kWriter[] = u"Writer Printer";
constexpr char16_t kWriterPort[] = u"LPT1:";

class PrintProgramTest : public DcTest {
 protected:
  void SetUp() override {
    DcTest::SetUp();
    install_driver(u"Writer Driver", "fixturewriter.dll");
    HANDLE printer = winplat::testing::add_test_printer(kWriter, u"Writer Driver", kWriterPort);
    ASSERT_NE(printer, nullptr) << GetLastError();
    ClosePrinter(printer);
  }

  // Runs winplat-print with the arguments; answers its exit code (-1 when it did not end in time), its error
  // output and, when asked, its output.
  int run(const std::vector<std::string>& args, std::string* errors, std::string* output = nullptr) {
    const auto error_file = root() / "print-errors.txt";
    const auto output_file = root() / "print-output.txt";
    const int code = winplat::testing::finish_peer(winplat::testing::start_program(
        winplat::testing::output_dir() / "winplat-print", args, error_file, output_file));
    *errors = read_file(error_file);
    if (output) *output = read_file(output_file);
    return code;
  }

  // The data the printer's port printed last; the printed job has left the queue.
  static std::string printed_data() {
    DWORD count = 0;
    printer_jobs(kWriter, &count);
    EXPECT_EQ(count, 0u);
    return read_file(winplat::spooler::port_file_path(kWriterPort));
  }
};

TEST_F(PrintProgramTest, TheDriversOutputReachesThePrintersPort) {
  HDC dc = CreateDCW(nullptr, kWriter, nullptr, nullptr);
  ASSERT_NE(dc, nullptr) << GetLastError();
  DOCINFOW info{sizeof(DOCINFOW), u"Job data", nullptr, nullptr, 0};
  ASSERT_GT(StartDocW(dc, &info), 0);
  ASSERT_EQ(StartPage(dc), 1);
  EXPECT_TRUE(Rectangle(dc, 0, 0, 100, 100));
  const char passthrough[] = "\x03\x00IN;";
  EXPECT_EQ(ExtEscape(dc, PASSTHROUGH, 5, passthrough, 0, nullptr), 3);
  EXPECT_TRUE(TextOutW(dc, 10, 10, u"ok", 2));
  ASSERT_EQ(EndPage(dc), 1);
  ASSERT_EQ(EndDoc(dc), 1);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(printed_data(), "StartDoc Job data\nStartPage\nstrokefill 4\nIN;text 2\nSendPage\nEndDoc\n");
}

TEST_F(PrintProgramTest, TheSamplePagePrintsLinesCurvesFillsTextAndAnImage) {
  std::string errors;
  ASSERT_EQ(run({"Writer Printer"}, &errors), 0) << errors;
  const std::string data = printed_data();
  EXPECT_EQ(data.rfind("StartDoc Sample page\nStartPage\n", 0), 0u) << data;
  // The title, the lines, the polyline, the curve, the rectangle, the ellipse, the rounded rectangle (four
  // Béziers and their lines), the path's triangle and the image.
  for (const char* expected : {"\ntext 11\n", "\nstroke 2\n", "\nstroke 5\n", "\nstroke 4\n", "\nstrokefill 4\n",
                               "\nstrokefill 13\n", "\nstrokefill 16\n", "\nstrokefill 3\n", "\nstretchblt 16x16\n"})
    EXPECT_NE(data.find(expected), std::string::npos) << expected << " in\n" << data;
  EXPECT_EQ(data.substr(data.size() - 16), "SendPage\nEndDoc\n");
}

TEST_F(PrintProgramTest, ADrawingFilePrintsItsCallsPageByPage) {
  const fs::path drawing = root() / "drawing.txt";
  std::ofstream(drawing) << "# two pages\n"
                            "moveto 0 0\n"
                            "lineto 100 100\n"
                            "page\n"
                            "pen null 0 0 0 0\n"
                            "brush hatch cross 255 0 0\n"
                            "polygon 0 0 10 0 10 10\n";
  fs::create_directories(root() / "c" / "out");
  std::string errors;
  ASSERT_EQ(run({"Writer Printer", drawing.string(), "--document", "Two pages", "--output", "C:\\out\\job.plt"}, &errors),
            0)
      << errors;
  const std::string expected = "StartDoc Two pages\nStartPage\nstroke 2\nSendPage\nStartPage\nfill 3\nSendPage\nEndDoc\n";
  EXPECT_EQ(read_file(root() / "c" / "out" / "job.plt"), expected);
  EXPECT_EQ(printed_data(), "") << "the output file takes the port's place";
}

TEST_F(PrintProgramTest, ItSaysWhereThePrintDataWent) {
  std::string errors, output;
  ASSERT_EQ(run({"Writer Printer"}, &errors, &output), 0) << errors;
  EXPECT_EQ(output, "winplat-print: printed \"Sample page\" on the port \"LPT1:\"; its data is in " +
                        (root() / "ports" / "LPT1:").string() + "\n");
  EXPECT_EQ(printed_data().rfind("StartDoc Sample page\n", 0), 0u);
}

// An output file that cannot be written is named, with its place in the machine root; the job went nowhere
// and left the queue.
TEST_F(PrintProgramTest, AnOutputFileThatCannotBeWrittenIsNamed) {
  std::string errors, output;
  EXPECT_EQ(run({"Writer Printer", "--output", "C:\\missing\\page.plt"}, &errors, &output), 1);
  EXPECT_EQ(errors, "winplat-print: the output file C:\\missing\\page.plt (" +
                        (root() / "c" / "missing" / "page.plt").string() + ") could not be written (last error 3)\n");
  EXPECT_EQ(output, "");
  EXPECT_EQ(printed_data(), "");
}

// A printer on the print-to-file port writes only to a file the document names: without one the document is
// refused when it starts, the program says why, and no job is left behind to hold up the printer's removal.
TEST_F(PrintProgramTest, APrinterOnTheFilePortPrintsOnlyToAnOutputFile) {
  HANDLE printer = winplat::testing::add_test_printer(u"File Printer", u"Writer Driver", u"FILE:");
  ASSERT_NE(printer, nullptr) << GetLastError();
  ClosePrinter(printer);
  std::string errors, output;
  EXPECT_EQ(run({"File Printer"}, &errors, &output), 1);
  EXPECT_EQ(errors,
            "winplat-print: nothing was printed: the printer's port is FILE:, which writes only to a file the document "
            "names, and none was given (--output FILE) (last error 1223)\n");
  EXPECT_EQ(output, "");
  DWORD count = 0;
  printer_jobs(u"File Printer", &count);
  EXPECT_EQ(count, 0u);
  EXPECT_TRUE(fs::is_empty(root() / "c/windows/system32/spool/printers"));

  ASSERT_EQ(run({"File Printer", "--output", "C:\\page.plt"}, &errors, &output), 0) << errors;
  EXPECT_EQ(output, "winplat-print: printed \"Sample page\" to C:\\page.plt\n");
  EXPECT_EQ(read_file(root() / "c/page.plt").rfind("StartDoc Sample page\n", 0), 0u);
  printer_jobs(u"File Printer", &count);
  EXPECT_EQ(count, 0u) << "the printed job left the queue";
}

TEST_F(PrintProgramTest, BadArgumentsDrawingsAndPrintersFailClearly) {
  const fs::path drawing = root() / "bad.txt";
  std::ofstream(drawing) << "moveto 0 0\n\nlineto 1 x\n";
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {{}, 2, "bad arguments"},
      {{"Writer Printer", "--colour"}, 2, "bad arguments"},
      {{"Writer Printer", drawing.string()}, 2, "line 3: \"x\" is not a number"},
      {{"Writer Printer", (root() / "missing.txt").string()}, 1, "cannot read the drawing"},
      {{"No Such Printer"}, 1, "cannot open a device context on printer \"No Such Printer\" (last error 1801)"},
  };
  for (const Case& c : cases) {
    std::string errors;
    EXPECT_EQ(run(c.args, &errors), c.code) << errors;
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
  }
}

}  // namespace
}  // namespace dc_test
