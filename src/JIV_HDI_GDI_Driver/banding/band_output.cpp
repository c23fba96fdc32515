/*
 * Wraps a band's rows in a DIB header and draws them onto the drawing DC with the GDI calls
 * ChooseBandBlit picks. MemoryBitmap and StretchMode are scope guards that undo their GDI changes
 * when a case ends, and MaskHeader gives mask bits, or a bitonal band's own bits, a black and
 * white table so they act as a stencil. A failed draw ends in ReportFailedBand, which throws, so
 * PutBand returns only after a successful draw.
 */
#include "banding/band_output.h"

#include <cstring>

#include "banding/band_plan.h"
#include "banding/raster_errors.h"

namespace jiv_gdi {

namespace {

// The colour table directly follows the header, so a DibHeader can be passed where a BITMAPINFO
// with up to 256 colours is read.
struct DibHeader {
  BITMAPINFOHEADER header;
  RGBQUAD colors[256];
};

RGBQUAD Quad(COLORREF color) { return {GetBValue(color), GetGValue(color), GetRValue(color), 0}; }

DibHeader Header(const BandBitmap& band) {
  DibHeader dib{};
  dib.header.biSize = sizeof(BITMAPINFOHEADER);
  dib.header.biWidth = static_cast<LONG>(band.width);
  dib.header.biHeight = -static_cast<LONG>(band.height);  // top row first
  dib.header.biPlanes = 1;
  dib.header.biBitCount = static_cast<WORD>(BitsPerBandPixel(band.format));
  dib.header.biCompression = BI_RGB;
  // Bitonal bits: 0 draws white, 1 draws the band's colour.
  if (band.format == kBitonalFormat) {
    dib.header.biClrUsed = 2;
    dib.colors[0] = Quad(RGB(255, 255, 255));
    dib.colors[1] = Quad(band.color);
  } else if (band.format == kPaletteFormat) {
    dib.header.biClrUsed = 256;
    // The band palette holds red, green, blue triplets; RGBQUAD wants blue, green, red.
    for (int i = 0; i < 256; ++i)
      dib.colors[i] = {band.palette[3 * i + 2], band.palette[3 * i + 1], band.palette[3 * i], 0};
  }
  return dib;
}

const BITMAPINFO* Info(const DibHeader& dib) { return reinterpret_cast<const BITMAPINFO*>(&dib); }

// A DIB section with the given bits, selected into a memory DC compatible with the drawing DC.
class MemoryBitmap {
 public:
  MemoryBitmap(HDC dc, const DibHeader& dib, const std::uint8_t* rows, std::size_t bytes)
      : dc_(CreateCompatibleDC(dc)) {
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, Info(dib), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap_ && bits) std::memcpy(bits, rows, bytes);
    if (dc_ && bitmap_) old_ = SelectObject(dc_, bitmap_);
  }
  // Selects the old object back before deleting the bitmap, since GDI does not delete a bitmap
  // still selected into a DC.
  ~MemoryBitmap() {
    if (old_) SelectObject(dc_, old_);
    if (bitmap_) DeleteObject(bitmap_);
    if (dc_) DeleteDC(dc_);
  }
  MemoryBitmap(const MemoryBitmap&) = delete;
  MemoryBitmap& operator=(const MemoryBitmap&) = delete;

  bool ready() const { return dc_ && bitmap_ && old_; }
  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }

 private:
  HDC dc_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// The stretch mode of the DC for the band's duration.
class StretchMode {
 public:
  StretchMode(HDC dc, int mode) : dc_(dc), old_(SetStretchBltMode(dc, mode)) {}
  ~StretchMode() {
    // SetStretchBltMode answers 0 on failure, and then there is no mode to restore.
    if (old_) SetStretchBltMode(dc_, old_);
  }
  StretchMode(const StretchMode&) = delete;
  StretchMode& operator=(const StretchMode&) = delete;

 private:
  HDC dc_;
  int old_;
};

DibHeader MaskHeader(std::uint32_t width, std::uint32_t height) {
  BandBitmap mask;
  mask.format = kBitonalFormat;
  mask.width = width;
  mask.height = height;
  DibHeader dib = Header(mask);
  // Set mask bits (pixels to draw) become white and cleared bits black.
  dib.colors[0] = Quad(RGB(0, 0, 0));
  dib.colors[1] = Quad(RGB(255, 255, 255));
  return dib;
}

}  // namespace

BandBlit PutBand(HDC dc, const BandDestination& to, const BandBitmap& band, const MaskBits* mask,
                 HT_Error_Handler* errors) {
  const DibHeader dib = Header(band);
  const std::size_t bytes = std::size_t{BandRowBytes(band.width, BitsPerBandPixel(band.format))} * band.height;
  const bool stretched = to.width != static_cast<int>(band.width) || to.height != static_cast<int>(band.height);
  // needs_mask is whether a mask was passed at all, mask bits count only when the mask was kept,
  // and black matters only for bitonal bands.
  const BandBlit blit = ChooseBandBlit({band.format, stretched, mask != nullptr, mask && mask->kept,
                                        band.color == RGB(0, 0, 0)});
  const int w = static_cast<int>(band.width);
  const int h = static_cast<int>(band.height);
  const StretchMode mode(dc, band.format == kBitonalFormat ? BLACKONWHITE : COLORONCOLOR);
  bool drawn = false;
  switch (blit) {
    case BandBlit::kSetDIBitsToDevice:
      drawn = SetDIBitsToDevice(dc, to.x, to.y, band.width, band.height, 0, 0, 0, band.height, band.rows, Info(dib),
                                DIB_RGB_COLORS) != 0;
      break;
    case BandBlit::kStretchDIBits:
      drawn = StretchDIBits(dc, to.x, to.y, to.width, to.height, 0, 0, w, h, band.rows, Info(dib), DIB_RGB_COLORS,
                            SRCCOPY) != 0;
      break;
    case BandBlit::kPlgBltWithMask: {
      const MemoryBitmap picture(dc, dib, band.rows, bytes);
      // ChooseBandBlit picks this case and kMaskPaintThenBandAnd only when mask bits were kept, so
      // mask is non-null here.
      const MemoryBitmap bits(dc, MaskHeader(band.width, band.height), mask->rows.data(), mask->rows.size());
      // PlgBlt maps the band onto the parallelogram of top-left, top-right and bottom-left
      // corners, here the destination rectangle.
      const POINT corners[3] = {{to.x, to.y}, {to.x + to.width, to.y}, {to.x, to.y + to.height}};
      drawn = picture.ready() && bits.ready() &&
              PlgBlt(dc, corners, picture.dc(), 0, 0, w, h, bits.bitmap(), 0, 0);
      break;
    }
    case BandBlit::kStretchBltAnd: {
      const MemoryBitmap picture(dc, dib, band.rows, bytes);
      drawn = picture.ready() && StretchBlt(dc, to.x, to.y, to.width, to.height, picture.dc(), 0, 0, w, h, SRCAND);
      break;
    }
    case BandBlit::kBitBltAnd: {
      const MemoryBitmap picture(dc, dib, band.rows, bytes);
      drawn = picture.ready() && BitBlt(dc, to.x, to.y, w, h, picture.dc(), 0, 0, SRCAND);
      break;
    }
    case BandBlit::kMaskPaintThenBandAnd: {
      const MemoryBitmap bits(dc, MaskHeader(band.width, band.height), mask->rows.data(), mask->rows.size());
      const MemoryBitmap picture(dc, dib, band.rows, bytes);
      // ORing the mask turns the pixels to draw white, then ANDing the band gives them its colour.
      drawn = bits.ready() && picture.ready() && BitBlt(dc, to.x, to.y, w, h, bits.dc(), 0, 0, SRCPAINT) &&
              BitBlt(dc, to.x, to.y, w, h, picture.dc(), 0, 0, SRCAND);
      break;
    }
    case BandBlit::kInvertedPaintThenBandAnd: {
      // The band's bits with black where it is white and white where it has its colour.
      const MemoryBitmap inverse(dc, MaskHeader(band.width, band.height), band.rows, bytes);
      const MemoryBitmap picture(dc, dib, band.rows, bytes);
      // Trace: a coloured pixel is whitened by the OR and takes the colour in the AND; a white
      // band pixel ORs black and ANDs white, leaving the page.
      drawn = inverse.ready() && picture.ready() && BitBlt(dc, to.x, to.y, w, h, inverse.dc(), 0, 0, SRCPAINT) &&
              BitBlt(dc, to.x, to.y, w, h, picture.dc(), 0, 0, SRCAND);
      break;
    }
  }
  // Every guard of a case is already gone here; the stretch mode is restored as the throw unwinds.
  if (!drawn) ReportFailedBand(errors);
  return blit;
}

}  // namespace jiv_gdi
