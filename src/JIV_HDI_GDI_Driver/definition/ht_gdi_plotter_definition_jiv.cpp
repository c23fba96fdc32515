/*
 * Configures the plot driver's plotter definition and supplies its own capabilities loader and
 * settings validator through its class factory. Configuring runs the kit's step first. It then
 * opens a DC on the printer named in the meta capabilities, asks its driver for quality defaults,
 * and writes and validates the levels while that DC is still open. The validator's two default
 * setters let the kit set the memory pair first, then overwrite the quality level with the
 * driver's. Each setter opens its own printer DC with the printer's own settings.
 */
#include "definition/ht_gdi_plotter_definition_jiv.h"

#include "definition/printer_information.h"
#include "device/quality_defaults.h"
#include "module/module_handle.h"
#include "papers/gdi_caps_loader_jiv.h"

namespace {

// Level of a printer that cannot be asked: the coarsest.
constexpr std::uint8_t kUnaskedLevel = 6;

}  // namespace

HT_GDI_Plotter_Definition_Jiv::~HT_GDI_Plotter_Definition_Jiv() = default;

bool HT_GDI_Plotter_Definition_Jiv::DevmodeConfigure(const DEVMODEW* devmode, bool set_defaults) {
  const bool answer = HT_GDI_Plotter_Definition::DevmodeConfigure(devmode, set_defaults);
  const jiv_gdi::PrinterInformation printer(*this, devmode);
  // Without a printer DC nothing is asked, and the settings stay as the kit's configuring left
  // them. The DC opened here is deleted when `printer` leaves scope.
  if (!printer.dc()) return answer;
  const jiv_gdi::QualityDefaults defaults = jiv_gdi::AskQualityDefaults(printer.dc());
  const HT_Ptr<HT_GDI_Plotter_Configuration>& configuration = plotter_configuration();
  if (defaults.host_levels && configuration && configuration->res_color_mem) {
    if (set_defaults) {
      configuration->res_color_mem->raster_quality = static_cast<std::uint8_t>(defaults.raster_level);
      configuration->res_color_mem->ole_quality = static_cast<std::uint8_t>(defaults.ole_level);
    }
    // Validation runs with or without set_defaults. A level set by hand that is out of range is
    // brought back into range; in the tests an OLE level of 9 comes back as 5.
    validate_res_color_mem();
  }
  return answer;
}

HT_GDI_Plotter_Class_Factory* HT_GDI_Plotter_Definition_Jiv::createClassFactory() {
  return new HT_GDI_Plotter_Class_Factory_Jiv(this);
}

bool HT_GDI_Plotter_Definition_Jiv::getDriverPathName(std::u16string& path) {
  return HT_GDI_Plotter_Definition::getDriverPathName(path, jiv_gdi::ThisModule());
}

std::u16string HT_GDI_Plotter_Definition_Jiv::getDriverDescription() {
  return loadGDIPrnStringResource(jiv_gdi::ThisModule(), jiv_gdi::kDescriptionString);
}

HT_GDI_Plotter_Class_Factory_Jiv::~HT_GDI_Plotter_Class_Factory_Jiv() = default;

GDI_Caps_Loader* HT_GDI_Plotter_Class_Factory_Jiv::HD_Create_Caps_Loader(HT_Ptr<HT_Error_Handler> errors) {
  return new GDI_Caps_Loader_Jiv(std::move(errors));
}

HT_GDI_ResColorMem_Validator* HT_GDI_Plotter_Class_Factory_Jiv::HD_Create_ResColorMem_Validator(
    HT_GDI_Plotter_Definition* definition) {
  return new HT_GDI_ResColorMem_Validator_Jiv(definition);
}

HT_GDI_ResColorMem_Validator_Jiv::~HT_GDI_ResColorMem_Validator_Jiv() = default;

namespace {

jiv_gdi::QualityDefaults AskDefaults(const HT_Ptr<HT_GDI_Plotter_Definition>& definition) {
  // Having no definition or no printer DC gives 6, the coarsest level, for both levels.
  if (!definition) return {true, kUnaskedLevel, kUnaskedLevel};
  const jiv_gdi::PrinterInformation printer(*definition, nullptr);
  if (!printer.dc()) return {true, kUnaskedLevel, kUnaskedLevel};
  return jiv_gdi::AskQualityDefaults(printer.dc());
}

}  // namespace

// The kit's setter runs first so the memory pair is set even when the printer cannot be asked.
// Each call opens and deletes a printer DC of its own.
void HT_GDI_ResColorMem_Validator_Jiv::set_ISM_max_mem_to_default(HT_ResColorMem_Configuration& settings) {
  HT_GDI_ResColorMem_Validator::set_ISM_max_mem_to_default(settings);  // its memory pair
  settings.raster_quality = static_cast<std::uint8_t>(AskDefaults(definition()).raster_level);
}

void HT_GDI_ResColorMem_Validator_Jiv::set_OLE_max_mem_to_default(HT_ResColorMem_Configuration& settings) {
  HT_GDI_ResColorMem_Validator::set_OLE_max_mem_to_default(settings);  // its memory pair
  settings.ole_quality = static_cast<std::uint8_t>(AskDefaults(definition()).ole_level);
}
