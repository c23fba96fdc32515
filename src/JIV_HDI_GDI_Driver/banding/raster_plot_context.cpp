/*
 * Draws one raster image in bands: the constructor gathers the quality factor, rounded clip points
 * and whether a mask is needed, and Pass plans the bands for a format and draws them in turn.
 * DrawBand requests each band's scan lines, retrying at growing scales, copies them into the
 * shared image buffer, builds a mask from a second mask-only request when needed, and hands both
 * to PutBand. scale_, the buffers and palette_table_ are shared by all bands, so a scale grown by
 * retries carries into later bands.
 */
#include "banding/raster_plot_context.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "banding/raster_errors.h"
#include "device/floating_point_guard.h"

namespace jiv_gdi {

namespace {

bool DcStretches(HDC dc) { return (GetDeviceCaps(dc, RASTERCAPS) & (RC_STRETCHDIB | RC_STRETCHBLT)) != 0; }

std::uint32_t Samples(std::int32_t device_pixels, double scale) {
  return static_cast<std::uint32_t>(std::max(std::ceil(static_cast<double>(device_pixels) / scale), 1.0));
}

// Answers go back to the image however the band ends.
class HeldAnswer {
 public:
  // Keeps a reference to the record, which must outlive the holder; the destructor releases even
  // when PutBand throws.
  HeldAnswer(const HT_Image_Record& record, HT_Scan_Line_Answer* answer) : record_(record), answer_(answer) {}
  ~HeldAnswer() { ReleaseScanLines(record_, answer_); }
  HeldAnswer(const HeldAnswer&) = delete;
  HeldAnswer& operator=(const HeldAnswer&) = delete;
  const HT_Scan_Line_Answer* get() const { return answer_; }

 private:
  const HT_Image_Record& record_;
  HT_Scan_Line_Answer* answer_;
};

bool Usable(const HT_Scan_Line_Answer* answer) {
  return answer && answer->status == HT_Scan_Line_Status::kDone && answer->rows;
}

}  // namespace

RasterPlotContext::RasterPlotContext(const RasterPlotInputs& inputs) : in_(inputs) {
  const HT_Image_Record& record = *in_.record;
  // A zero factor makes Pass draw nothing.
  quality_factor_ = record.ole == 1 ? in_.factors.ole : in_.factors.raster_lower;
  if (in_.rendition && in_.rendition->has_clip_polygon())
    for (const HT_Point& point : in_.rendition->clip_points)
      clip_points_.push_back({ClipCoordinate(point.x), ClipCoordinate(point.y)});
  needs_mask_ = record.transparent || !clip_points_.empty();
}

// Each call replans the layout for its format and reassigns both buffers.
void RasterPlotContext::Pass(int format) {
  if (quality_factor_ == 0) return;
  const HT_Image_Record& record = *in_.record;
  const std::int32_t width = in_.second.x - in_.first.x + 1;
  const std::int32_t height = in_.first.y - in_.second.y + 1;
  // An empty or inverted rectangle is skipped.
  if (width <= 0 || height <= 0) return;
  ScaleChoice choice;
  choice.ole_object = record.ole == 1;
  choice.ole_factor = in_.factors.ole;
  choice.raster_lower = in_.factors.raster_lower;
  choice.raster_upper = in_.factors.raster_upper;
  choice.dc_stretches = DcStretches(in_.dc);
  choice.format = format;
  choice.destination_width = width;
  choice.destination_height = height;
  choice.image_width = record.width;
  choice.image_height = record.height;
  const BandLayout layout = PlanBands(ChooseScale(choice), format, width, height);
  scale_ = layout.scale;
  try {
    // Sized for buffer_rows rows of the band format; a failed allocation becomes the kit
    // exception.
    image_rows_.assign(std::size_t{layout.row_bytes} * layout.buffer_rows + 4, 0);
    if (needs_mask_)
      mask_samples_.assign(std::size_t{BandRowBytes(layout.samples_wide, 8)} * layout.buffer_rows + 4, 0);
  } catch (const std::bad_alloc&) {
    ThrowRasterError("buffer");
  }
  for (const BandSpan& span : BandSpans(in_.first.y, in_.second.y, layout)) DrawBand(format, span);
}

// Builds the scan-line request of one band; BandMask reuses it with its own mask settings.
HT_Scan_Line_Request RasterPlotContext::Request(int format, const BandSpan& span) {
  const HT_Image_Record& record = *in_.record;
  HT_Scan_Line_Request request;
  request.format = format;
  request.image_bits = record.bits_per_sample;
  request.bits_per_pixel = BitsPerBandPixel(format);
  request.object = record.source;
  // The band spans the whole image width and only its own y range.
  request.rectangle = {in_.first.x, span.first_y, in_.second.x, span.second_y};
  request.scale = scale_;
  request.transform = record.transform;
  if (record.ole != 1) tweak_transform_for_ie_scanlines(request, record);
  request.clip_points = clip_points_.empty() ? nullptr : clip_points_.data();
  request.clip_point_count = static_cast<int>(clip_points_.size());
  request.clip_polygon_count = in_.rendition ? static_cast<int>(in_.rendition->polygon_sizes.size()) : 0;
  request.foreground = in_.color_system == kColorSystemMonochrome ? RGB(0, 0, 0) : record.color;
  if (format == kPaletteFormat) {
    for (int i = 0; i < 256; ++i) {
      const HT_RGBA color = in_.palette ? in_.palette->entry(i) : HT_RGBA{};
      palette_table_[3 * i] = color.red;
      palette_table_[3 * i + 1] = color.green;
      palette_table_[3 * i + 2] = color.blue;
      // The first pure-white palette entry becomes the transparent index, provided the request's
      // index is still negative.
      if (request.transparent_index < 0 && color.red == 255 && color.green == 255 && color.blue == 255)
        request.transparent_index = i;
    }
    request.palette = palette_table_.data();
    // Other formats leave request.mask as the request was constructed.
    request.mask = needs_mask_ ? kMaskSamples : kNoMask;
  }
  return request;
}

HT_Scan_Line_Answer* RasterPlotContext::RequestWithRetries(HT_Scan_Line_Request& request) {
  const HT_Image_Record& record = *in_.record;
  HT_Scan_Line_Answer* answer = RequestScanLines(record, request);
  // At most five requests: each kTryAgain answer is released and the scale grown per RetryScale,
  // and a fifth kTryAgain leaves answer null.
  for (int retry = 1; answer && answer->status == HT_Scan_Line_Status::kTryAgain; ++retry) {
    ReleaseScanLines(record, answer);
    answer = nullptr;
    if (retry > kRetries) break;
    // The grown scale stays in scale_ for this band's sample counts and for later bands.
    scale_ = RetryScale(scale_, retry);
    request.scale = scale_;
    answer = RequestScanLines(record, request);
  }
  // The caller owns a returned answer; any other is released here.
  if (Usable(answer)) return answer;
  ReleaseScanLines(record, answer);
  return nullptr;
}

void RasterPlotContext::CopyRows(const HT_Scan_Line_Answer& answer, std::uint32_t row_bytes, std::uint32_t height,
                                 std::vector<std::uint8_t>& buffer) {
  const std::size_t needed = std::size_t{row_bytes} * height;
  try {
    // The buffer only grows, so it keeps its size across bands.
    if (buffer.size() < needed) buffer.resize(needed);
  } catch (const std::bad_alloc&) {
    ThrowRasterError("pClone");
  }
  std::fill(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(needed), 0);
  // A shorter or narrower answer leaves the rest zero; longer rows are cut at row_bytes.
  const std::uint32_t rows = std::min(answer.height, height);
  const std::uint32_t bytes = std::min(answer.row_bytes, row_bytes);
  for (std::uint32_t row = 0; row < rows; ++row)
    std::memcpy(buffer.data() + std::size_t{row} * row_bytes, answer.rows + std::size_t{row} * answer.row_bytes,
                bytes);
}

std::optional<MaskBits> RasterPlotContext::BandMask(int format, const BandSpan& span, std::uint32_t width,
                                                    std::uint32_t height) {
  // The mask comes from its own 8-bit palette-format request of the same span with kMaskOnly, at
  // the current scale_.
  HT_Scan_Line_Request request = Request(kPaletteFormat, span);
  request.bits_per_pixel = 8;
  request.mask = kMaskOnly;
  const HeldAnswer answer(*in_.record, RequestScanLines(*in_.record, request));
  if (!Usable(answer.get())) return std::nullopt;
  const std::uint32_t row_bytes = BandRowBytes(width, 8);
  CopyRows(*answer.get(), row_bytes, height, mask_samples_);
  return BuildMaskBits(mask_samples_.data(), row_bytes, width, height, format == kBitonalFormat);
}

void RasterPlotContext::DrawBand(int format, const BandSpan& span) {
  HT_Scan_Line_Request request = Request(format, span);
  const HeldAnswer answer(*in_.record, RequestWithRetries(request));
  if (!answer.get()) return;  // the band is skipped; the others are still drawn
  const std::int32_t width = in_.second.x - in_.first.x + 1;
  const std::int32_t height = span.first_y - span.second_y + 1;
  // Counted at scale_ as left by the retries, so they match the answer: 500 pixels at 2.5 give 200
  // samples.
  const std::uint32_t samples_wide = Samples(width, scale_);
  const std::uint32_t samples_high = Samples(height, scale_);
  CopyRows(*answer.get(), BandRowBytes(samples_wide, BitsPerBandPixel(format)), samples_high, image_rows_);

  std::optional<MaskBits> mask;
  if (needs_mask_) {
    // The mask samples are counted like the band's, so mask bits line up pixel for pixel.
    mask = BandMask(format, span, samples_wide, samples_high);
    if (!mask) mask = MaskBits{};  // no samples: the mask path without mask bits
  }

  const FloatingPointGuard guard;
  // The device's pending output is flushed and its rendition made current before GDI draws on the
  // DC.
  in_.device->flush_output_buffer();
  in_.device->output_buffer().reset();
  in_.device->make_rendition_current(in_.rendition);
  BandBitmap band;
  band.format = format;
  band.width = samples_wide;
  band.height = samples_high;
  band.rows = image_rows_.data();
  band.palette = palette_table_.data();
  band.color = request.foreground;
  // The DC y of the band's top is yFudge() less the band's first, larger y.
  const BandDestination destination{in_.first.x, in_.device->yFudge() - span.first_y, width, height};
  // Records each band's blit in drawing order.
  blits_.push_back(PutBand(in_.dc, destination, band, mask ? &*mask : nullptr, in_.device->error_handler().get()));
}

}  // namespace jiv_gdi
