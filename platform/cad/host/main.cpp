// winplat-cadplot: plays the CAD program that plots a drawing through a plot-driver plug-in.
//
//   winplat-cadplot PLUGIN PRINTER DRAWING [--output FILE]
//
// PLUGIN is the plug-in's file (a Windows path); PRINTER a printer of the machine root; DRAWING a file in
// the drawing format of cad/host/cad_drawing.h; FILE a Windows path the document goes to instead of the
// printer's port. The program creates the plug-in's device, asks for its default definition of the printer,
// configures it with the printer's default settings, lists the papers the plug-in's loader offers (one line
// "paper ID NAME" each on standard output) and plots the drawing as one document with a progress object.
// Exit codes: 0 plotted, 1 the plug-in, the printer or the plot failed, 2 bad arguments or a bad drawing.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/modules.h"
#include "base/winerror.h"
#include "base/winplat.h"
#include "cad/gdi_caps_loader.h"
#include "cad/ht_class_factory.h"
#include "cad/host/cad_drawing.h"
#include "spooler/winspool.h"

using winplat::from_utf8;
using winplat::to_utf8;
using winplat::cad_host::CadDrawing;

namespace {

struct Arguments {
  std::string plugin;
  std::string printer;
  std::string drawing;
  std::string output;
};

int usage(const std::string& problem) {
  std::fprintf(stderr, "winplat-cadplot: %s\nusage: winplat-cadplot PLUGIN PRINTER DRAWING [--output FILE]\n",
               problem.c_str());
  return 2;
}

int fail(const std::string& what) {
  std::fprintf(stderr, "winplat-cadplot: %s (last error %u)\n", what.c_str(), static_cast<unsigned>(GetLastError()));
  return 1;
}

bool parse_arguments(int argc, char** argv, Arguments* arguments) {
  std::vector<std::string*> positional = {&arguments->plugin, &arguments->printer, &arguments->drawing};
  std::size_t next = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--output" && i + 1 < argc)
      arguments->output = argv[++i];
    else if (word.rfind("--", 0) == 0 || next == positional.size())
      return false;
    else
      *positional[next++] = word;
  }
  return next == positional.size();
}

// The kit's messages and errors, on standard error.
class ConsoleErrors : public HT_Error_Handler {
 public:
  void handle(const HT_Error& error) override {
    std::fprintf(stderr, "winplat-cadplot: error %d in %s: %s\n", error.message_number(), error.function().c_str(),
                 to_utf8(error.message()).c_str());
    ++errors;
  }
  void message(const char16_t* text, const char16_t* title, UINT) override {
    std::fprintf(stderr, "winplat-cadplot: %s: %s\n", to_utf8(title ? title : u"").c_str(),
                 to_utf8(text ? text : u"").c_str());
  }
  int errors = 0;
};

std::u16string driver_of(const std::u16string& printer) {
  HANDLE handle = nullptr;
  if (!OpenPrinterW(const_cast<LPWSTR>(printer.c_str()), &handle, nullptr)) return {};
  DWORD needed = 0;
  GetPrinterW(handle, 2, nullptr, 0, &needed);
  std::vector<BYTE> block(needed);
  std::u16string driver;
  if (needed > 0 && GetPrinterW(handle, 2, block.data(), needed, &needed))
    driver = reinterpret_cast<const PRINTER_INFO_2W*>(block.data())->pDriverName;
  ClosePrinter(handle);
  return driver;
}

void list_papers(HT_GDI_Plotter_Definition& definition) {
  HT_Ptr<HT_GDI_Plotter_Class_Factory> factory = definition.class_factory();
  HT_Ptr<GDI_Caps_Loader> loader = factory ? factory->HD_Create_Caps_Loader(definition.error_handler()) : nullptr;
  if (!loader || !loader->load(definition)) return;
  const HT_GDI_Plotter_Capabilities& capabilities = *loader->capabilities();
  for (std::size_t i = 0; i < capabilities.paper_ids.size(); ++i)
    std::printf("paper %u %s\n", static_cast<unsigned>(capabilities.paper_ids[i]),
                i < capabilities.paper_names.size() ? to_utf8(capabilities.paper_names[i]).c_str() : "");
}

// Plots the drawing with the device; 0 or the exit code of the failure.
int plot(GDI_Plotter_Device& device, const Arguments& arguments, const CadDrawing& drawing) {
  HT_Ptr<ConsoleErrors> errors = new ConsoleErrors;
  device.set_error_handler(errors);
  const std::u16string printer = from_utf8(arguments.printer);
  HT_Ptr<HT_GDI_Plotter_Definition> definition = device.create_plotter_definition();
  if (!definition) return fail("the plug-in made no plotter definition");
  definition->meta_capabilities()->device_name = printer;
  definition->meta_capabilities()->driver_name = driver_of(printer);
  if (!definition->DevmodeConfigure(nullptr, true)) return fail("the plotter definition could not be configured");
  std::printf("driver %s\n", to_utf8(definition->getDriverDescription()).c_str());
  list_papers(*definition);
  if (!device.set_plotter_definition(definition)) return fail("cannot plot on printer \"" + arguments.printer + "\"");
  device.establish_configuration();

  HT_Renderer_Data renderer;
  renderer.progress = new HT_Progress;
  const std::string name = arguments.drawing.substr(arguments.drawing.find_last_of('/') + 1);
  if (!device.start_document({from_utf8(name), from_utf8(arguments.output)}))
    return fail("the document could not be started");
  drawing.play(device, renderer);
  if (!device.end_document()) return fail("the document could not be finished");
  if (renderer.progress->status() == kProgressFailed || errors->errors > 0) return fail("an image failed");
  std::printf("plotted %zu images\n", drawing.image_count());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  if (!parse_arguments(argc, argv, &arguments)) return usage("bad arguments");
  std::ifstream in(arguments.drawing, std::ios::binary);
  if (!in) return fail("cannot read the drawing \"" + arguments.drawing + "\"");
  std::ostringstream text;
  text << in.rdbuf();
  std::string error;
  const auto drawing = CadDrawing::parse(text.str(), &error);
  if (!drawing) return usage(error);

  HMODULE plugin = LoadLibraryW(from_utf8(arguments.plugin).c_str());
  if (!plugin) return fail("cannot load the plug-in \"" + arguments.plugin + "\"");
  using CreateDevice = GDI_Plotter_Device* (*)();
  const auto create = reinterpret_cast<CreateDevice>(GetProcAddress(plugin, "HD_Create_Plotter_Device"));
  GDI_Plotter_Device* device = create ? create() : nullptr;
  const int result = device ? plot(*device, arguments, *drawing) : fail("the plug-in made no device");
  delete device;
  FreeLibrary(plugin);
  return result;
}
