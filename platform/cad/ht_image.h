#pragma once
// The kit's images. A drawing hands the device shared images whose records describe the pixels; the device
// never sees the pixels whole but asks the record's scan-line callback for a rectangle at a scale (device
// pixels per image sample) and gets back rows of samples in the format it asked for, or an answer that the
// request failed or should be made again (at another scale).

#include <array>
#include <cstdint>
#include <vector>

#include "cad/ht_object.h"
#include "gdi/wingdi.h"

// A point of the kit's device coordinates (y grows upwards from the page's bottom edge).
struct HT_Point {
  float x = 0;
  float y = 0;
};
// A point of a DCI drawing, in whole device pixels.
struct HT_DCI_Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

using HT_Transform = std::array<std::array<double, 3>, 3>;
inline constexpr HT_Transform kIdentityTransform{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

// An object that draws itself (an embedded document of the drawing).
class WINPLAT_VISIBLE HT_Self_Rendering_Object : public HT_Counted_Object {
 public:
  ~HT_Self_Rendering_Object() override;
  virtual bool valid() const = 0;
  // Draws into `dc` within `bounds` (device coordinates of the DC); false when it could not.
  virtual bool render(HDC dc, const RECT& bounds) = 0;
};

struct HT_Scan_Line_Request;
struct HT_Scan_Line_Answer;
using HT_Scan_Line_Callback = HT_Scan_Line_Answer* (*)(void* source, const HT_Scan_Line_Request& request);
using HT_Scan_Line_Release = void (*)(void* source, HT_Scan_Line_Answer* answer);

// Colour kinds of an image record.
inline constexpr int kImageBitonal = 0;
inline constexpr int kImageIndexed = 1;
inline constexpr int kImageGray = 2;
inline constexpr int kImageTrueColor = 3;

struct HT_Image_Record {
  int format = 0;
  std::int32_t width = 0;  // samples
  std::int32_t height = 0;
  int ole = 0;  // 1: an embedded object, drawn by `object` where it can
  HT_Ptr<HT_Self_Rendering_Object> object;
  std::uint16_t mode = 0;
  bool transparent = false;
  COLORREF color = RGB(0, 0, 0);  // of a bitonal image's set samples
  int color_kind = kImageTrueColor;
  int bits_per_sample = 8;
  HT_Transform transform = kIdentityTransform;
  HT_Scan_Line_Callback scan_lines = nullptr;
  HT_Scan_Line_Release release = nullptr;
  void* source = nullptr;  // handed to both callbacks
};

// What the drawing holds: an image with one or more records (the first is the image itself).
class WINPLAT_VISIBLE HT_Shared_Image : public HT_Counted_Object {
 public:
  ~HT_Shared_Image() override;
  std::vector<HT_Image_Record> records;
};

// Mask settings of a request: none; the image is drawn through a mask (its transparent samples answer the
// transparent index); or the answer is the mask itself, one 8-bit sample a pixel, 4 where nothing is drawn.
inline constexpr int kNoMask = 0;
inline constexpr int kMaskSamples = 1;
inline constexpr int kMaskOnly = 2;

struct HT_Scan_Line_Request {
  int format = 0;            // band format asked for
  int image_bits = 8;        // the image's bits per sample
  int bits_per_pixel = 8;    // of the answer's samples
  void* object = nullptr;    // the record's source
  // Kit coordinates: left and top are the first corner, right and bottom the second (bottom <= top).
  RECT rectangle{};
  double scale = 1;
  int transparent_index = -1;
  HT_Transform transform = kIdentityTransform;
  const POINT* clip_points = nullptr;
  int clip_point_count = 0;
  int clip_polygon_count = 0;
  COLORREF foreground = RGB(0, 0, 0);
  COLORREF background = RGB(255, 255, 255);
  const std::uint8_t* palette = nullptr;  // 256 entries of red, green, blue, for the palette format
  int mask = kNoMask;
};

enum class HT_Scan_Line_Status { kDone, kFailed, kTryAgain };

struct HT_Scan_Line_Answer {
  HT_Scan_Line_Status status = HT_Scan_Line_Status::kFailed;
  std::uint32_t width = 0;  // samples of a row
  std::uint32_t height = 0;
  std::uint32_t row_bytes = 0;
  const std::uint8_t* rows = nullptr;  // `height` rows, the row at the rectangle's top first
};

// Asks the record's callback; null when the record has none or the callback answers nothing. The answer goes
// back through ReleaseScanLines.
WINPLAT_VISIBLE HT_Scan_Line_Answer* RequestScanLines(const HT_Image_Record& record,
                                                      const HT_Scan_Line_Request& request);
WINPLAT_VISIBLE void ReleaseScanLines(const HT_Image_Record& record, HT_Scan_Line_Answer* answer);

// A drawing's transform maps image rows bottom-up; scan-line requests deliver rows top-down. Turns the
// request's transform so that a request for a rectangle answers its rows top row first.
WINPLAT_VISIBLE void tweak_transform_for_ie_scanlines(HT_Scan_Line_Request& request, const HT_Image_Record& record);
