// The device's image callbacks: format-8 images are drawn in bands (banding/raster_plot_context.h), others
// are left to the kit.

#include <new>

#include "banding/raster_errors.h"
#include "banding/raster_plot_context.h"
#include "device/floating_point_guard.h"
#include "device/gdi_plotter_device_jiv.h"
#include "gdi/wingdi.h"

namespace {

constexpr int kBandedFormat = 8;
constexpr int kRasterPrinter = 2;  // TECHNOLOGY: DT_RASPRINTER
constexpr int kMaskedMode = 2;     // an image record's mode word: draw the mask as a bitonal image

// A plot counts as cancelled only when it has a progress object whose query_status(0) answers
// true; without a progress object, drawing goes on.
bool Cancelled(const HT_Renderer_Data& renderer) { return renderer.progress && renderer.progress->query_status(0); }

// White, black, the six primaries and mixtures, a 6 x 6 x 6 colour cube and black for the rest.
void BuildPalette(HT_Palette& palette) {
  constexpr HT_RGBA kFixed[] = {{255, 255, 255, 255}, {0, 0, 0, 255},     {255, 0, 0, 255},   {0, 255, 0, 255},
                                {255, 255, 0, 255},   {0, 0, 255, 255},   {255, 0, 255, 255}, {0, 255, 255, 255}};
  int entry = 0;
  for (const HT_RGBA& color : kFixed) palette.set_entry(entry++, color);
  HT_Color_Cube cube(2, 2, 2, 1.0);
  cube.resize(6, 6, 6);
  if (cube.validate()) palette.install_color_cube(cube, entry);
  // The 8 fixed entries plus the 6*6*6 = 216 cube entries end at entry 223, so every entry from
  // 224 up is black. If the cube fails validation, entries 8 to 223 stay as HT_Palette made them.
  for (entry = 8 + 216; entry < HT_Palette::kMaxEntries; ++entry) palette.set_entry(entry, {0, 0, 0, 255});
}

}  // namespace

bool GDI_Plotter_Device_Jiv::establish_configuration() {
  const bool answer = GDI_Plotter_Device::establish_configuration();
  // Installed after the base configuration. Each entry carries this device as the owner that the
  // static callbacks cast back.
  action_table().install({kActionDrawDcImage, &DrawDcImage, this, nullptr, true});
  action_table().install({kActionDrawDciImage, &DrawDciImage, this, nullptr, true});
  return answer;
}

void GDI_Plotter_Device_Jiv::DrawDcImage(void* owner, void*, const HT_Image_Action& action) {
  auto* device = static_cast<GDI_Plotter_Device_Jiv*>(owner);
  if (Cancelled(*action.renderer)) return;
  if (!action.image || action.image->records.empty()) return;
  const HT_Image_Record& record = action.image->records.front();
  // Only the first record is looked at; a record of any other format goes whole to the kit's
  // standard drawing.
  if (record.format != kBandedFormat) {
    HD_Standard_Draw_DC_Image(*device, *action.renderer, action.rendition, action.point, *action.image);
    return;
  }
  // The point is truncated toward zero, so (100.9, 500.2) becomes (100, 500).
  const HT_DCI_Point lower_left{static_cast<std::int32_t>(action.point.x), static_cast<std::int32_t>(action.point.y)};
  device->DrawImage(*action.renderer, action.rendition, lower_left, record);
}

void GDI_Plotter_Device_Jiv::DrawDciImage(void* owner, void*, const HT_Image_Action& action) {
  auto* device = static_cast<GDI_Plotter_Device_Jiv*>(owner);
  if (Cancelled(*action.renderer)) return;
  int technology = 0;
  {
    const jiv_gdi::FloatingPointGuard guard;
    technology = GetDeviceCaps(device->drawing_dc(), TECHNOLOGY);
  }
  // DCI images are drawn only on a raster printer DC. A DC of any other technology draws nothing,
  // not even through the kit, and neither does a device without a definition.
  if (technology != kRasterPrinter) return;
  if (!action.image || action.image->records.empty()) return;
  const HT_Image_Record& record = action.image->records.front();
  if (record.format != kBandedFormat) {
    HD_Standard_Draw_DCI_Image(*device, *action.renderer, action.rendition, action.dci_point, *action.image);
    return;
  }
  device->DrawImage(*action.renderer, action.rendition, action.dci_point, record);
}

void GDI_Plotter_Device_Jiv::DrawImage(HT_Renderer_Data& renderer, const HT_Rendition* rendition,
                                       HT_DCI_Point lower_left, const HT_Image_Record& record) {
  // The image runs right from the corner while y decreases: lower_left (100, 500) with a 20 x 10
  // record gives upper_right (119, 491).
  const HT_DCI_Point upper_right{lower_left.x + record.width - 1, lower_left.y - record.height + 1};
  // The inner catch turns std::bad_alloc into a kit error, so the outer handler reports it like
  // any other. The outer bad_alloc catch covers ThrowRasterError itself running out of memory, and
  // nothing leaves this method.
  try {
    try {
      DrawImageToPrinter(renderer, rendition, lower_left, upper_right, record);
    } catch (const std::bad_alloc&) {
      // Band masks, clip points and the blit log run out of memory too; the host sees only kit errors.
      jiv_gdi::ThrowRasterError("buffer");
    }
  } catch (const HT_Error& error) {
    // The progress object, if any, is marked failed, and the error goes to the handler only when
    // one is set.
    if (renderer.progress) renderer.progress->set_status(kProgressFailed);
    if (error_handler()) error_handler()->handle(error);
  } catch (const std::bad_alloc&) {  // not even the error could be made
    if (renderer.progress) renderer.progress->set_status(kProgressFailed);
  }
}

void GDI_Plotter_Device_Jiv::DrawImageToPrinter(HT_Renderer_Data& renderer, const HT_Rendition* rendition,
                                                HT_DCI_Point lower_left, HT_DCI_Point upper_right,
                                                const HT_Image_Record& record) {
  const int color_system = renderer.options.color_system;
  HT_Palette palette;
  // Buffered output is flushed and cleared before drawing straight on the DC, so the elements
  // before the image come out first.
  flush_output_buffer();
  output_buffer().reset();

  // The object draws itself under the DC's clip, which must be this image's and not the last element's.
  if (rendition != current_rendition()) make_rendition_current(rendition);
  // An OLE record with a valid object and no clip polygon first tries to draw itself in bounds
  // flipped through yFudge(). Only when render answers true is banding skipped.
  if (record.ole == 1 && !(rendition && rendition->has_clip_polygon()) && record.object && record.object->valid()) {
    const RECT bounds{lower_left.x, yFudge() - lower_left.y, upper_right.x, yFudge() - upper_right.y};
    if (record.object->render(drawing_dc(), bounds)) return;
  }
  BuildPalette(palette);

  jiv_gdi::RasterPlotInputs inputs;
  inputs.device = this;
  inputs.dc = drawing_dc();
  inputs.rendition = rendition;
  inputs.first = lower_left;
  inputs.second = upper_right;
  inputs.record = &record;
  inputs.palette = &palette;
  inputs.color_system = color_system;
  inputs.factors = factors_;
  jiv_gdi::RasterPlotContext context(inputs);
  // Bitonal pass for monochrome plots, bitonal images, and indexed or grey images in masked mode
  // when the context needs a mask. Palette pass for other indexed or grey images and for any plot
  // that is not true colour. True-colour pass otherwise, so a true-colour image on a palette plot
  // takes the palette pass.
  const int kind = record.color_kind;
  const bool masked_kind = kind == kImageIndexed || kind == kImageGray;
  const bool bitonal_mask = masked_kind && record.mode == kMaskedMode && context.needs_mask();
  if (color_system == kColorSystemMonochrome || kind == kImageBitonal || bitonal_mask)
    context.BitonalPass();
  else if (masked_kind || color_system != kColorSystemTrueColor)
    context.PalettePass();
  else
    context.TrueColorPass();
}
