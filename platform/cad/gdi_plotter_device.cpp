/*
 * Plots on the printer its definition names through one DC. set_plotter_definition opens the DC,
 * start_document and end_document bracket a single-page document, and in_document_ tracks whether
 * one is open. Polylines are buffered for each clip, and images go to the action table first.
 */
#include "cad/gdi_plotter_device.h"

#include "cad/ht_class_factory.h"

GDI_Plotter_Device::GDI_Plotter_Device() = default;

GDI_Plotter_Device::~GDI_Plotter_Device() {
  // A document still open when the device is destroyed is aborted.
  if (in_document_) AbortDoc(plotter_dc());
}

bool GDI_Plotter_Device::establish_configuration() { return take_quality_levels(); }

bool GDI_Plotter_Device::take_quality_levels() {
  // False without a definition or a configuration. A configuration without res_color_mem leaves
  // the levels unchanged and still answers true.
  if (!definition_ || !definition_->plotter_configuration()) return false;
  const HT_Ptr<HT_ResColorMem_Configuration>& settings = definition_->plotter_configuration()->res_color_mem;
  if (settings) {
    device_configuration().raster_quality = settings->raster_quality;
    device_configuration().ole_quality = settings->ole_quality;
  }
  return true;
}

bool GDI_Plotter_Device::set_plotter_definition(HT_Ptr<HT_GDI_Plotter_Definition> definition) {
  definition_ = std::move(definition);
  // The old DC is released before any check, so a rejected definition leaves the device with no
  // DC.
  adopt_dc(nullptr);
  if (!definition_ || !definition_->meta_capabilities()) return false;
  const HT_Meta_Capabilities& meta = *definition_->meta_capabilities();
  const DEVMODEW* devmode = nullptr;
  // Only a byte copy large enough for a DEVMODEW is passed; otherwise the driver's defaults apply.
  if (const HT_Ptr<HT_GDI_Plotter_Configuration>& configuration = definition_->plotter_configuration();
      configuration && configuration->devmode.size() >= sizeof(DEVMODEW))
    devmode = reinterpret_cast<const DEVMODEW*>(configuration->devmode.data());
  adopt_dc(CreateDCW(meta.driver_name.c_str(), meta.device_name.c_str(), nullptr, devmode));
  // Its answer is ignored: a definition without a configuration still succeeds when the DC opens.
  take_quality_levels();
  return plotter_dc() != nullptr;
}

HT_GDI_Plotter_Definition* GDI_Plotter_Device::create_plotter_definition() {
  return prepare_definition(new HT_GDI_Plotter_Definition(error_handler()));
}

HT_GDI_Plotter_Definition* GDI_Plotter_Device::prepare_definition(HT_GDI_Plotter_Definition* definition) {
  if (!definition) return nullptr;
  definition->initialize();
  definition->set_plotter_capabilities(new HT_GDI_Plotter_Capabilities);
  definition->set_plotter_configuration(new HT_GDI_Plotter_Configuration);
  return definition;
}

bool GDI_Plotter_Device::start_document(const HT_Document_Info& document) {
  if (!plotter_dc() || in_document_) return false;
  DOCINFOW info{};
  info.cbSize = sizeof info;
  info.lpszDocName = document.name.c_str();
  info.lpszOutput = document.output.empty() ? nullptr : document.output.c_str();
  if (StartDocW(plotter_dc(), &info) <= 0) return false;
  // A refused first page aborts the started document, and in_document_ stays false.
  if (StartPage(plotter_dc()) <= 0) {
    AbortDoc(plotter_dc());
    return false;
  }
  in_document_ = true;
  return true;
}

bool GDI_Plotter_Device::end_document() {
  if (!in_document_) return false;
  // Cleared first, and all three steps run even when one fails, so EndDoc is always called. The
  // answer is true only when all three succeed.
  in_document_ = false;
  const bool drawn = flush_output_buffer();
  const bool page = EndPage(plotter_dc()) > 0;
  return EndDoc(plotter_dc()) > 0 && page && drawn;
}

void GDI_Plotter_Device::draw_polyline(const std::vector<HT_Point>& points, const HT_Rendition* rendition) {
  if (rendition != current_rendition()) {
    // The clip changes: what is buffered is drawn in the clip it was buffered in.
    flush_output_buffer();
    make_rendition_current(rendition);
  }
  HT_Output_Buffer::Line line;
  for (HT_Point point : points) line.points.push_back(DcPoint(*this, point));
  output_buffer().add(std::move(line));
}

void GDI_Plotter_Device::draw_dc_image(HT_Renderer_Data& renderer, const HT_Rendition* rendition, HT_Point point,
                                       const HT_Shared_Image& image) {
  HT_Image_Action action{&renderer, rendition, point, {}, &image};
  // The standard drawing runs only when the table's run answers false.
  if (!action_table().run(kActionDrawDcImage, action))
    HD_Standard_Draw_DC_Image(*this, renderer, rendition, point, image);
}

void GDI_Plotter_Device::draw_dci_image(HT_Renderer_Data& renderer, const HT_Rendition* rendition,
                                        HT_DCI_Point point, const HT_Shared_Image& image) {
  HT_Image_Action action{&renderer, rendition, {}, point, &image};
  if (!action_table().run(kActionDrawDciImage, action))
    HD_Standard_Draw_DCI_Image(*this, renderer, rendition, point, image);
}
