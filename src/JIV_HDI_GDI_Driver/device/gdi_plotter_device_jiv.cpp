/*
 * Fits the Jiv device onto the kit's GDI plotter device. Each new plotter definition is applied
 * under a floating-point guard, and then the quality factors are read again from the plotter DC.
 * Each document starts with two private escapes that give the driver the host's version and build
 * texts.
 */
#include "device/gdi_plotter_device_jiv.h"

#include <string_view>

#include "definition/ht_gdi_plotter_definition_jiv.h"
#include "device/floating_point_guard.h"
#include "device/private_escapes.h"

namespace {

// The host's version and build as the printer driver records them.
constexpr std::string_view kHostVersion = "9.1.51.0";
constexpr std::string_view kHostBuild = "8.08.28.1";

// Input-only escape: the text's bytes go in without a terminator, no output buffer is given and
// the driver's answer is dropped.
void SendText(HDC dc, int escape, std::string_view text) {
  ExtEscape(dc, escape, static_cast<int>(text.size()), text.data(), 0, nullptr);
}

}  // namespace

GDI_Plotter_Device_Jiv::~GDI_Plotter_Device_Jiv() = default;

bool GDI_Plotter_Device_Jiv::set_plotter_definition(HT_Ptr<HT_GDI_Plotter_Definition> definition) {
  const jiv_gdi::FloatingPointGuard guard;
  const bool answer = GDI_Plotter_Device::set_plotter_definition(std::move(definition));
  // Still inside the guard's scope, so the query's escapes are covered as well. It runs whatever
  // the base call answered.
  QueryDriverQuality();
  return answer;
}

void GDI_Plotter_Device_Jiv::QueryDriverQuality() {
  factors_ = jiv_gdi::QueryQualityFactors(plotter_dc(), device_configuration().raster_quality,
                                          device_configuration().ole_quality);
}

HT_GDI_Plotter_Definition* GDI_Plotter_Device_Jiv::create_plotter_definition() {
  return prepare_definition(new HT_GDI_Plotter_Definition_Jiv(error_handler()));
}

bool GDI_Plotter_Device_Jiv::start_document(const HT_Document_Info& document) {
  SendText(drawing_dc(), jiv_gdi::kEscapeHostVersion, kHostVersion);
  SendText(drawing_dc(), jiv_gdi::kEscapeHostBuild, kHostBuild);
  return GDI_Plotter_Device::start_document(document);
}
