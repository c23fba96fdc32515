#pragma once
// The built jivgdi91.hdi, loaded afresh for one test as the host loads it, so that what its loaders keep for
// the whole module starts empty and goes with the module; and a capabilities loader of its own making that
// has read a printer.

#include <gtest/gtest.h>

#include <string>

#include "base/modules.h"
#include "base/winplat.h"
#include "cad/gdi_caps_loader.h"
#include "cad/gdi_plotter_device.h"
#include "cad/ht_class_factory.h"
#include "testing/machine_root_fixture.h"

namespace jiv_gdi::testing {

// A device, its default definition for a printer and the loader its factory makes, all of the module's
// making; the loader has read the printer.
struct LoadedPapers {
  GDI_Plotter_Device* device = nullptr;
  HT_Ptr<HT_GDI_Plotter_Definition> definition;
  HT_Ptr<GDI_Caps_Loader> loader;
  bool loaded = false;

  LoadedPapers() = default;
  LoadedPapers(const LoadedPapers&) = delete;
  LoadedPapers& operator=(const LoadedPapers&) = delete;
  ~LoadedPapers() {
    loader = nullptr;
    definition = nullptr;
    delete device;
  }
  const HT_GDI_Plotter_Capabilities& capabilities() const { return *loader->capabilities(); }
};

class LoadedPlotDriver {
 public:
  LoadedPlotDriver() {
    module_ = LoadLibraryW(winplat::to_windows_path(winplat::testing::output_dir() / "jivgdi91.hdi").c_str());
    EXPECT_NE(module_, nullptr) << GetLastError();
    if (module_)
      create_ = reinterpret_cast<GDI_Plotter_Device* (*)()>(GetProcAddress(module_, "HD_Create_Plotter_Device"));
    EXPECT_NE(create_, nullptr);
  }
  ~LoadedPlotDriver() {
    if (module_) FreeLibrary(module_);
  }
  LoadedPlotDriver(const LoadedPlotDriver&) = delete;
  LoadedPlotDriver& operator=(const LoadedPlotDriver&) = delete;

  // Reads the printer's papers with a loader of the driver's factory; `papers` must go before the module.
  void Load(const char16_t* printer, const char16_t* driver, LoadedPapers& papers) {
    ASSERT_NE(create_, nullptr);
    papers.device = create_();
    ASSERT_NE(papers.device, nullptr);
    papers.definition = papers.device->create_plotter_definition();
    ASSERT_TRUE(papers.definition);
    papers.definition->meta_capabilities()->device_name = printer;
    papers.definition->meta_capabilities()->driver_name = driver;
    papers.loader = papers.definition->class_factory()->HD_Create_Caps_Loader(papers.definition->error_handler());
    ASSERT_TRUE(papers.loader);
    papers.loaded = papers.loader->load(*papers.definition);
  }

 private:
  HMODULE module_ = nullptr;
  GDI_Plotter_Device* (*create_)() = nullptr;
};

}  // namespace jiv_gdi::testing
