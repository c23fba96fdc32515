#pragma once
// The plot driver's device: the kit's GDI plotter device that asks the printer driver for the image quality
// factors whenever it gets a plotter definition, tells the driver the host's version texts at every document
// and draws format-8 raster images itself, in bands (device/image_drawing.cpp).

#include "cad/gdi_plotter_device.h"
#include "device/quality_factors.h"

class GDI_Plotter_Device_Jiv : public GDI_Plotter_Device {
 public:
  GDI_Plotter_Device_Jiv() = default;
  ~GDI_Plotter_Device_Jiv() override;

  // The kit's configuration, then the device's own image callbacks in the action table.
  bool establish_configuration() override;
  bool set_plotter_definition(HT_Ptr<HT_GDI_Plotter_Definition> definition) override;
  HT_GDI_Plotter_Definition* create_plotter_definition() override;
  bool start_document(const HT_Document_Info& document) override;

  // Reads the factors for the configured quality levels from the plotter DC's driver.
  void QueryDriverQuality();
  const jiv_gdi::QualityFactors& quality_factors() const { return factors_; }

 private:
  static void DrawDcImage(void* owner, void* data, const HT_Image_Action& action);
  static void DrawDciImage(void* owner, void* data, const HT_Image_Action& action);
  // Draws a format-8 image whose lower-left corner is given; kit errors go to the error handler.
  void DrawImage(HT_Renderer_Data& renderer, const HT_Rendition* rendition, HT_DCI_Point lower_left,
                 const HT_Image_Record& record);
  void DrawImageToPrinter(HT_Renderer_Data& renderer, const HT_Rendition* rendition, HT_DCI_Point lower_left,
                          HT_DCI_Point upper_right, const HT_Image_Record& record);

  jiv_gdi::QualityFactors factors_;
};
