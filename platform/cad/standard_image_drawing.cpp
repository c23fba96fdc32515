// The kit's own image drawing, for the images a plug-in leaves to the kit.

#include <cstring>

#include "cad/gdi_plotter_device.h"

namespace {

constexpr int kTrueColor24 = 7;

// Draws an image's first record whole at `corner`. It asks for 24-bit scan lines covering the
// record, repacks them into a top-down DIB and stretches that onto the drawing DC. It answers
// false when there is nothing to draw, the plot was cancelled, the answer is unusable or
// StretchDIBits fails.
bool DrawWhole(GDI_Common& device, HT_Renderer_Data& renderer, const HT_Rendition* rendition, HT_DCI_Point corner,
               const HT_Shared_Image& image) {
  if (image.records.empty() || !device.drawing_dc()) return false;
  if (renderer.progress && renderer.progress->query_status(0)) return false;  // the user cancelled the plot
  const HT_Image_Record& record = image.records.front();
  if (record.width <= 0 || record.height <= 0) return false;
  // Pending output is flushed before the rendition is made current, so earlier buffered drawing
  // comes out first and the image is drawn under this rendition.
  device.flush_output_buffer();
  device.make_rendition_current(rendition);

  HT_Scan_Line_Request request;
  request.format = kTrueColor24;
  request.image_bits = record.bits_per_sample;
  request.bits_per_pixel = 24;
  request.object = record.source;
  // Kit y grows upward, so the rectangle runs down from the corner: corner (10, 49) and an 8 x 8
  // record give {10, 49, 17, 42}.
  request.rectangle = {corner.x, corner.y, corner.x + record.width - 1, corner.y - record.height + 1};
  request.transform = record.transform;
  request.foreground = record.color;
  tweak_transform_for_ie_scanlines(request, record);
  HT_Scan_Line_Answer* answer = RequestScanLines(record, request);
  bool drawn = false;
  // Rows holding fewer than 3 bytes per sample are refused, because the copies below read width *
  // 3 bytes from every row.
  if (answer && answer->status == HT_Scan_Line_Status::kDone && answer->rows && answer->width > 0 &&
      answer->height > 0 && answer->row_bytes >= answer->width * 3) {
    // DIB rows are padded to whole 32-bit words.
    const std::size_t stride = (std::size_t{answer->width} * 24 + 31) / 32 * 4;
    // Width 5 needs 120 bits, rounded up to 128, so the stride is 16 bytes. Each row copies 15 of
    // them, and the rest stay zero from the vector's fill.
    std::vector<std::uint8_t> bits(stride * answer->height);
    for (std::uint32_t row = 0; row < answer->height; ++row)
      std::memcpy(bits.data() + row * stride, answer->rows + std::size_t{row} * answer->row_bytes,
                  std::size_t{answer->width} * 3);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = static_cast<LONG>(answer->width);
    // A negative height makes the DIB top-down, so the answer's first row lands at the top.
    info.bmiHeader.biHeight = -static_cast<LONG>(answer->height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    // The answer may be smaller than the record, for example at a scale, and StretchDIBits spreads
    // it over width x height device pixels. Device y is measured from yFudge() downward.
    drawn = StretchDIBits(device.drawing_dc(), corner.x, device.yFudge() - corner.y, record.width, record.height, 0,
                          0, static_cast<int>(answer->width), static_cast<int>(answer->height), bits.data(), &info,
                          DIB_RGB_COLORS, SRCCOPY) != 0;
  }
  // Called with whatever came back from RequestScanLines, including an unusable or null answer.
  ReleaseScanLines(record, answer);
  return drawn;
}

}  // namespace

// static_cast drops any fraction of the point's coordinates toward zero.
bool HD_Standard_Draw_DC_Image(GDI_Common& device, HT_Renderer_Data& renderer, const HT_Rendition* rendition,
                               HT_Point point,
                               const HT_Shared_Image& image) {
  return DrawWhole(device, renderer, rendition,
                   {static_cast<std::int32_t>(point.x), static_cast<std::int32_t>(point.y)}, image);
}

bool HD_Standard_Draw_DCI_Image(GDI_Common& device, HT_Renderer_Data& renderer, const HT_Rendition* rendition,
                                HT_DCI_Point point, const HT_Shared_Image& image) {
  return DrawWhole(device, renderer, rendition, point, image);
}
