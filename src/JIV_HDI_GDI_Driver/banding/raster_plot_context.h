#pragma once
// Draws one raster image (or OLE object) on the drawing DC in bands: asks the image for its samples band by
// band at a scale chosen from the driver's quality factors (banding/band_plan.h), so that no request holds
// more than 4 MiB of image rows, and puts each band on the DC (banding/band_output.h), through a mask where
// the image is transparent or clipped.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "banding/band_masks.h"
#include "banding/band_output.h"
#include "banding/band_plan.h"
#include "cad/gdi_common.h"
#include "cad/ht_palette.h"
#include "device/quality_factors.h"

namespace jiv_gdi {

struct RasterPlotInputs {
  GDI_Common* device = nullptr;
  HDC dc = nullptr;
  const HT_Rendition* rendition = nullptr;
  HT_DCI_Point first;   // the image's point: left, and the larger y
  HT_DCI_Point second;  // right, and the smaller y
  const HT_Image_Record* record = nullptr;
  const HT_Palette* palette = nullptr;
  int color_system = kColorSystemTrueColor;
  QualityFactors factors;
};

class RasterPlotContext {
 public:
  explicit RasterPlotContext(const RasterPlotInputs& inputs);

  void BitonalPass() { Pass(kBitonalFormat); }
  void PalettePass() { Pass(kPaletteFormat); }
  void TrueColorPass() { Pass(kTrueColor24Format); }

  bool needs_mask() const { return needs_mask_; }
  // How each band drawn so far was put on the DC.
  const std::vector<BandBlit>& blits() const { return blits_; }
  double scale() const { return scale_; }

 private:
  void Pass(int format);
  void DrawBand(int format, const BandSpan& span);
  HT_Scan_Line_Request Request(int format, const BandSpan& span);
  // The band's answer after the retries; null when the band is to be skipped.
  HT_Scan_Line_Answer* RequestWithRetries(HT_Scan_Line_Request& request);
  // Copies `height` rows of `row_bytes` from the answer into `buffer` (grown where needed).
  static void CopyRows(const HT_Scan_Line_Answer& answer, std::uint32_t row_bytes, std::uint32_t height,
                       std::vector<std::uint8_t>& buffer);
  std::optional<MaskBits> BandMask(int format, const BandSpan& span, std::uint32_t width, std::uint32_t height);

  RasterPlotInputs in_;
  int quality_factor_ = 0;
  double scale_ = 1;
  bool needs_mask_ = false;
  std::vector<POINT> clip_points_;
  std::array<std::uint8_t, 256 * 3> palette_table_{};
  std::vector<std::uint8_t> image_rows_;
  std::vector<std::uint8_t> mask_samples_;
  std::vector<BandBlit> blits_;
};

}  // namespace jiv_gdi
