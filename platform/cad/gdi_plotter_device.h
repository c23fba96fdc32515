#pragma once
// The kit's GDI plotter device: it plots the host's drawings on a Windows printer through a printer DC.
// The host gives it a plotter definition (which names the printer), establishes the configuration, then runs
// documents: vectors go through the output buffer, images through the action table or the kit's standard
// image drawing. Plug-ins derive their device from it and replace the virtual operations.

#include <string>
#include <vector>

#include "cad/gdi_common.h"
#include "cad/ht_plotter_definition.h"

struct HT_Document_Info {
  std::u16string name;
  std::u16string output;  // a file to print to; empty: the printer's port
};

class WINPLAT_VISIBLE GDI_Plotter_Device : public HT_Object, public GDI_Common {
 public:
  GDI_Plotter_Device();
  ~GDI_Plotter_Device() override;

  // Takes the image quality levels of the definition's plot configuration; false without one.
  virtual bool establish_configuration();
  // Keeps the definition, opens a DC of the printer it names and takes the configuration's quality levels;
  // false when no DC can be opened.
  virtual bool set_plotter_definition(HT_Ptr<HT_GDI_Plotter_Definition> definition);
  // The device's default definition, null when out of memory.
  virtual HT_GDI_Plotter_Definition* create_plotter_definition();
  // Starts a document and its first page on the plotter DC.
  virtual bool start_document(const HT_Document_Info& document);
  // Draws what is buffered, ends the page and the document.
  virtual bool end_document();

  const HT_Ptr<HT_GDI_Plotter_Definition>& plotter_definition() const { return definition_; }

  // Drawing operations of the host.
  void draw_polyline(const std::vector<HT_Point>& points, const HT_Rendition* rendition);
  void draw_dc_image(HT_Renderer_Data& renderer, const HT_Rendition* rendition, HT_Point point,
                     const HT_Shared_Image& image);
  void draw_dci_image(HT_Renderer_Data& renderer, const HT_Rendition* rendition, HT_DCI_Point point,
                      const HT_Shared_Image& image);

 protected:
  // Gives a new definition its meta capabilities and empty capabilities and configuration (null stays null).
  static HT_GDI_Plotter_Definition* prepare_definition(HT_GDI_Plotter_Definition* definition);

 private:
  bool take_quality_levels();

  HT_Ptr<HT_GDI_Plotter_Definition> definition_;
  bool in_document_ = false;
};

// The kit's own image drawing: the first record requested whole at scale 1 as 24-bit colour and put at the
// point (the image's lower-left corner) with StretchDIBits. False when the image answered nothing or the DC
// refused it.
WINPLAT_VISIBLE bool HD_Standard_Draw_DC_Image(GDI_Common& device, HT_Renderer_Data& renderer,
                                               const HT_Rendition* rendition, HT_Point point,
                                               const HT_Shared_Image& image);
WINPLAT_VISIBLE bool HD_Standard_Draw_DCI_Image(GDI_Common& device, HT_Renderer_Data& renderer,
                                                const HT_Rendition* rendition, HT_DCI_Point point,
                                                const HT_Shared_Image& image);
