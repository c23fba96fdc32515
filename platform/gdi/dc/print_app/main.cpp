// winplat-print: plays an application that prints one document on a printer of the machine root.
//
//   winplat-print PRINTER [DRAWING] [--document NAME] [--output FILE]
//
// DRAWING is a file in the drawing format (gdi/dc/print_app/drawing_script.h); without it the built-in
// sample page is printed. NAME is the document's name (default: the drawing's file name, or "Sample
// page"); FILE a Windows path the spooler writes the finished job to, else it goes to the printer's port,
// whose file (spooler/spooler.h) stands in for the device. A printer on the print-to-file port "FILE:" prints
// only with FILE. The program says where the print data went, or why nothing was printed.
// Exit codes: 0 printed, 1 the printer, the file or a printing call failed, 2 bad arguments or a bad drawing.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "base/winerror.h"
#include "base/winplat.h"
#include "gdi/dc/print_app/drawing_script.h"
#include "spooler/spooler.h"

using winplat::from_utf8;
using winplat::print_app::DrawingScript;

namespace {

struct Arguments {
  std::string printer;
  std::string drawing;
  std::string document;
  std::string output;
};

int usage(const char* problem) {
  std::fprintf(stderr, "winplat-print: %s\nusage: winplat-print PRINTER [DRAWING] [--document NAME] [--output FILE]\n",
               problem);
  return 2;
}

bool parse_arguments(int argc, char** argv, Arguments* arguments) {
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if ((word == "--document" || word == "--output") && i + 1 < argc) {
      (word == "--document" ? arguments->document : arguments->output) = argv[++i];
    } else if (word.rfind("--", 0) == 0) {
      return false;
    } else if (arguments->printer.empty()) {
      arguments->printer = word;
    } else if (arguments->drawing.empty()) {
      arguments->drawing = word;
    } else {
      return false;
    }
  }
  return !arguments->printer.empty();
}

int fail(const std::string& what) {
  std::fprintf(stderr, "winplat-print: %s (last error %u)\n", what.c_str(), static_cast<unsigned>(GetLastError()));
  return 1;
}

// Where the printed job's data went: to the output file, or to the printer's port, whose data the platform
// writes to the port's file in place of a device.
void report_destination(const Arguments& arguments) {
  if (!arguments.output.empty()) {
    std::printf("winplat-print: printed \"%s\" to %s\n", arguments.document.c_str(), arguments.output.c_str());
    return;
  }
  const std::u16string port = winplat::spooler::printer_port(from_utf8(arguments.printer));
  std::printf("winplat-print: printed \"%s\" on the port \"%s\"; its data is in %s\n", arguments.document.c_str(),
              winplat::to_utf8(port).c_str(), winplat::spooler::port_file_path(port).c_str());
}

// Why the document did not start: the spooler refuses a document on the print-to-file port that names no
// file.
int fail_at_start() {
  return fail(GetLastError() == ERROR_CANCELLED
                  ? "nothing was printed: the printer's port is FILE:, which writes only to a file the document "
                    "names, and none was given (--output FILE)"
                  : "the document could not be started");
}

// Errors of writing a file, which at the document's end come from its output file.
bool file_error(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_ACCESS_DENIED ||
         error == ERROR_SHARING_VIOLATION || error == ERROR_DISK_FULL || error == ERROR_INVALID_NAME;
}

// Why the finished document was not printed: its output file could not be written, or another step failed.
int fail_at_end(const Arguments& arguments) {
  if (arguments.output.empty() || !file_error(GetLastError())) return fail("the document could not be finished");
  const auto where = winplat::map_path(from_utf8(arguments.output));
  return fail("the output file " + arguments.output + " (" + (where ? where->string() : "outside this machine") +
              ") could not be written");
}

// Prints the script as one document; 0 or the exit code of the failure.
int print(const Arguments& arguments, const DrawingScript& script) {
  const std::u16string printer = from_utf8(arguments.printer);
  HDC dc = CreateDCW(u"WINSPOOL", printer.c_str(), nullptr, nullptr);
  if (!dc) return fail("cannot open a device context on printer \"" + arguments.printer + "\"");
  const std::u16string document = from_utf8(arguments.document);
  const std::u16string output = from_utf8(arguments.output);
  DOCINFOW info{sizeof(DOCINFOW), document.c_str(), output.empty() ? nullptr : output.c_str(), nullptr, 0};
  int result = 0;
  std::string error;
  if (StartDocW(dc, &info) <= 0) {
    result = fail_at_start();
  } else if (StartPage(dc) <= 0) {
    result = fail("the page could not be started");
    AbortDoc(dc);
  } else if (!script.play(dc, &error)) {
    result = fail(error);
    AbortDoc(dc);
  } else if (EndPage(dc) <= 0) {
    result = fail("the document could not be finished");
  } else if (EndDoc(dc) <= 0) {
    result = fail_at_end(arguments);
  } else {
    report_destination(arguments);
  }
  DeleteDC(dc);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  if (!parse_arguments(argc, argv, &arguments)) return usage("bad arguments");
  std::string text = winplat::print_app::kSamplePage;
  if (!arguments.drawing.empty()) {
    std::ifstream in(arguments.drawing, std::ios::binary);
    if (!in) return fail("cannot read the drawing \"" + arguments.drawing + "\"");
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
  }
  if (arguments.document.empty())
    arguments.document = arguments.drawing.empty() ? "Sample page" : arguments.drawing.substr(arguments.drawing.find_last_of('/') + 1);
  std::string error;
  const auto script = DrawingScript::parse(text, &error);
  if (!script) return usage(error.c_str());
  return print(arguments, *script);
}
