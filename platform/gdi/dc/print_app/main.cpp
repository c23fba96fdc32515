// winplat-print: plays an application that prints one document on a printer of the machine root.
//
//   winplat-print PRINTER [DRAWING] [--document NAME] [--output FILE]
//
// DRAWING is a file in the drawing format (gdi/dc/print_app/drawing_script.h); without it the built-in
// sample page is printed. NAME is the document's name (default: the drawing's file name, or "Sample
// page"); FILE a Windows path the spooler copies the finished job to. A printer on the print-to-file port
// "FILE:" prints only with FILE. The program says where the print data went, or why nothing was printed.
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
// keeps in the job's spool file.
void report_destination(const Arguments& arguments, DWORD job) {
  if (!arguments.output.empty()) {
    std::printf("winplat-print: printed \"%s\" to %s\n", arguments.document.c_str(), arguments.output.c_str());
  } else {
    std::printf("winplat-print: printed \"%s\" on the printer's port; its data is in %s\n",
                arguments.document.c_str(), winplat::spooler::spool_file_path(job).c_str());
  }
}

// Why the finished document was not printed: the spooler cancels a job on the print-to-file port that names
// no file.
int fail_at_end() {
  return fail(GetLastError() == ERROR_CANCELLED
                  ? "nothing was printed: the printer's port is FILE:, which writes only to a file the document "
                    "names, and none was given (--output FILE)"
                  : "the document could not be finished");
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
  const int job = StartDocW(dc, &info);
  if (job <= 0) {
    result = fail("the document could not be started");
  } else if (StartPage(dc) <= 0) {
    result = fail("the page could not be started");
    AbortDoc(dc);
  } else if (!script.play(dc, &error)) {
    result = fail(error);
    AbortDoc(dc);
  } else if (EndPage(dc) <= 0) {
    result = fail("the document could not be finished");
  } else if (EndDoc(dc) <= 0) {
    result = fail_at_end();
  } else {
    report_destination(arguments, static_cast<DWORD>(job));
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
