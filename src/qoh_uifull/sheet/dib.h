#pragma once
// A device-independent bitmap in memory (header, colour table, bits) as the pages' pictures keep it, with a
// logical palette built from its colour table through its own colour adjustment, so that the colour dialogs'
// preview follows the sliders by rebuilding only the palette.

#include <cstddef>
#include <vector>

#include "base/coloradjustment.h"
#include "ui/afxwin.h"

// A bitmap that cannot be taken as it is: a header that is not the 40-byte one, or a length that runs past
// the bytes there are. Thrown as a pointer; the catcher deletes it.
class MyException : public CException {
  DECLARE_DYNAMIC(MyException)
};

class CDib : public CObject {
  DECLARE_DYNCREATE(CDib)

 public:
  CDib();
  ~CDib() override;
  CDib(const CDib&) = delete;
  CDib& operator=(const CDib&) = delete;

  // Releases header, bits and palette; the colour adjustment stays.
  void Empty();
  // Takes a copy of a BMP file of `size` bytes (a locked BMPFILE resource). FALSE, and no picture, when a
  // header or a length in it does not fit those bytes.
  BOOL LoadFromFileImage(const BYTE* file, std::size_t size);
  // Stores a BMP file, or loads one (no picture when it is malformed or short).
  void Serialize(CArchive& archive) override;

  // {biWidth, biHeight}; {0, 0} without a picture.
  SIZE GetDimensions() const;
  // Rebuilds the palette from the colour table through the colour adjustment; FALSE without a colour table.
  BOOL MakePalette();
  // Selects and realizes the palette; the entries realized, 0 without a palette.
  UINT UsePalette(CDC* dc, BOOL background);
  // A bitmap without a colour table gets the halftone palette of the context; FALSE with a colour table.
  BOOL SetSystemPalette(CDC* dc);
  // The whole bitmap stretched into the rectangle through the palette the context realized.
  BOOL DrawWithPalette(CDC* dc, POINT origin, SIZE size);

  COLORADJUSTMENT& ColorAdjustment() { return color_adjustment_; }
  HPALETTE Palette() const { return palette_; }
  int ColorCount() const { return color_count_; }
  DWORD ImageSize() const { return image_size_; }
  // Null without a picture.
  const BITMAPINFO* Header() const;
  const BYTE* Bits() const { return bits_.empty() ? nullptr : bits_.data(); }

 private:
  const BITMAPINFOHEADER& InfoHeader() const;
  const RGBQUAD* ColorTable() const;
  // Takes a header block (the header and its colour table), checks it and derives the image size and the
  // colour count; throws MyException.
  void TakeHeader(std::vector<BYTE> header);
  void ComputeMetrics();
  void ComputePaletteSize(int bit_count);
  void DeletePalette();

  std::vector<BYTE> header_;
  std::vector<BYTE> bits_;
  DWORD image_size_ = 0;
  int color_count_ = 0;
  COLORADJUSTMENT color_adjustment_;
  HPALETTE palette_ = nullptr;
};
