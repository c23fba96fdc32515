/*
 * Holds a bitmap taken from a BMP file image or an archive, and builds a logical palette from its
 * colour table through its own colour adjustment. Loading checks that the header block and the
 * pixel rows fit the bytes there are. TakeHeader runs ComputeMetrics for the image size and
 * ComputePaletteSize for the colour count. Any failed check throws MyException; the loader catches
 * it and empties the bitmap. MakePalette runs only after a complete load. UsePalette realizes the
 * palette, and DrawWithPalette then maps pixel values straight to palette indices.
 */
#include "sheet/dib.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/trace.h"
#include "sheet/preview_color_adjustment.h"

IMPLEMENT_DYNAMIC(MyException, CException)
IMPLEMENT_DYNCREATE(CDib, CObject)

namespace {

// The packed BMP file header is 14 bytes, and its bfOffBits field sits at byte 10.
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = sizeof(BITMAPINFOHEADER);
constexpr std::size_t kOffBitsAt = 10;
constexpr int kMaxColors = 256;
constexpr WORD kPaletteVersion = 0x300;
constexpr WORD kNeutralGamma = 10000;
constexpr WORD kReferenceWhite = 10000;
// Archived bitmaps are read in steps of this size, so that a length claimed by a broken file costs no more
// memory than the bytes that really come.
constexpr UINT kArchiveStep = 64 * 1024;

// Thrown by pointer, as MFC exceptions are; every catcher in this file calls Delete on it.
[[noreturn]] void Refuse() { throw new MyException; }

// memcpy reads the field without needing the byte pointer to be aligned for a DWORD.
DWORD ReadDword(const BYTE* at) {
  DWORD value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// The header block's length from a file header: the bits start at bfOffBits.
std::size_t HeaderBlockSize(const BYTE* file_header) {
  // Example: a 256-colour file with bfOffBits 1078 gives a block of 1078 - 14 = 1064 bytes, the
  // 40-byte header plus 256 four-byte entries.
  const DWORD off_bits = ReadDword(file_header + kOffBitsAt);
  // An offset short of both headers would leave no room for the info header, so it is refused.
  if (off_bits < kFileHeaderSize + kInfoHeaderSize) Refuse();
  return off_bits - kFileHeaderSize;
}

// Throws MyException when fewer bytes come.
std::vector<BYTE> ReadExactly(CArchive& archive, std::size_t count) {
  std::vector<BYTE> bytes;
  // Example: a count of 150000 is read as 65536, 65536 and 18928 bytes.
  while (bytes.size() < count) {
    const std::size_t done = bytes.size();
    const UINT step = static_cast<UINT>(std::min<std::size_t>(count - done, kArchiveStep));
    bytes.resize(done + step);
    if (archive.Read(bytes.data() + done, step) != step) Refuse();
  }
  return bytes;
}

}  // namespace

// Until the owner sets its values, the adjustment is the neutral one a device context starts with.
CDib::CDib() : color_adjustment_{} {
  // The zero initialiser leaves brightness, contrast, colourfulness and tint at their neutral
  // zero; only the size, white point and gammas need values.
  color_adjustment_.caSize = sizeof(COLORADJUSTMENT);
  color_adjustment_.caReferenceWhite = kReferenceWhite;
  color_adjustment_.caRedGamma = kNeutralGamma;
  color_adjustment_.caGreenGamma = kNeutralGamma;
  color_adjustment_.caBlueGamma = kNeutralGamma;
}

CDib::~CDib() { Empty(); }

void CDib::Empty() {
  header_.clear();
  bits_.clear();
  image_size_ = 0;
  color_count_ = 0;
  DeletePalette();
}

void CDib::DeletePalette() {
  // Each load, Empty and palette rebuild passes through here, so the previous GDI handle is
  // released before a new one is stored.
  if (palette_) DeleteObject(palette_);
  palette_ = nullptr;
}

const BITMAPINFO* CDib::Header() const {
  return header_.empty() ? nullptr : reinterpret_cast<const BITMAPINFO*>(header_.data());
}

// Precondition: header_ holds at least the 40-byte header. Callers reach this only after
// ComputeMetrics' size check or an emptiness check.
const BITMAPINFOHEADER& CDib::InfoHeader() const { return Header()->bmiHeader; }

// The entries follow the 40-byte header directly; TakeHeader has checked that the block holds
// color_count_ of them.
const RGBQUAD* CDib::ColorTable() const { return reinterpret_cast<const RGBQUAD*>(header_.data() + kInfoHeaderSize); }

BOOL CDib::LoadFromFileImage(const BYTE* file, std::size_t size) {
  // Emptied first so that a failed load leaves nothing of an earlier picture.
  Empty();
  try {
    if (!file || size < kFileHeaderSize) Refuse();
    const std::size_t header_size = HeaderBlockSize(file);
    // Written as a subtraction, with size known to be at least 14, so a huge bfOffBits cannot wrap
    // an addition.
    if (header_size > size - kFileHeaderSize) Refuse();
    TakeHeader(std::vector<BYTE>(file + kFileHeaderSize, file + kFileHeaderSize + header_size));
    const std::size_t off_bits = kFileHeaderSize + header_size;
    // The same subtraction form applies to the bits; for example, a header block ending at byte
    // 1078 with an image size of 4096 needs at least 5174 bytes.
    if (image_size_ > size - off_bits) Refuse();
    bits_.assign(file + off_bits, file + off_bits + image_size_);
  } catch (MyException* error) {
    error->Delete();
    Empty();
    return FALSE;
  }
  // The palette is built only after a complete load, so it never reads a refused colour table.
  MakePalette();
  return TRUE;
}

void CDib::Serialize(CArchive& archive) {
  if (archive.IsStoring()) {
    // Only the 40-byte header and the counted entries are stored, even when the loaded block was
    // longer; for example, 256 colours give 40 + 1024 = 1064 bytes.
    const std::size_t header_size = header_.empty() ? 0 : kInfoHeaderSize + color_count_ * sizeof(RGBQUAD);
    // Only the signature and bfOffBits are filled in; bfSize and the reserved words stay zero.
    BYTE file_header[kFileHeaderSize] = {'B', 'M'};
    const DWORD off_bits = static_cast<DWORD>(kFileHeaderSize + header_size);
    std::memcpy(file_header + kOffBitsAt, &off_bits, sizeof off_bits);
    archive.Write(file_header, sizeof file_header);
    archive.Write(header_.data(), static_cast<UINT>(header_size));
    archive.Write(bits_.data(), image_size_);
    return;
  }
  Empty();
  try {
    const std::vector<BYTE> file_header = ReadExactly(archive, kFileHeaderSize);
    if (file_header[0] != 'B' || file_header[1] != 'M') Refuse();
    // HeaderBlockSize refuses a too-small bfOffBits before anything more is read.
    TakeHeader(ReadExactly(archive, HeaderBlockSize(file_header.data())));
    // image_size_ was set by TakeHeader, so the bits are read only to the length the header
    // allows.
    bits_ = ReadExactly(archive, image_size_);
  } catch (MyException* error) {
    error->Delete();
    Empty();
    OutputDebugStringW(u"CDib: the archive holds no bitmap that can be taken\n");
    return;
  }
  MakePalette();
}

void CDib::TakeHeader(std::vector<BYTE> header) {
  // The block is moved in first because ComputeMetrics and ComputePaletteSize read it through
  // InfoHeader.
  header_ = std::move(header);
  ComputeMetrics();
  // The cap of 256 bounds the colour table, the palette and the WORD index table of
  // DrawWithPalette.
  if (InfoHeader().biClrUsed > static_cast<DWORD>(kMaxColors)) Refuse();
  ComputePaletteSize(InfoHeader().biBitCount);
  // For example, an 8-bit header with biClrUsed 0 needs a block of 40 + 256 * 4 = 1064 bytes.
  if (header_.size() < kInfoHeaderSize + color_count_ * sizeof(RGBQUAD)) Refuse();
}

void CDib::ComputeMetrics() {
  if (header_.size() < kInfoHeaderSize) Refuse();
  const BITMAPINFOHEADER& info = InfoHeader();
  if (info.biSize != kInfoHeaderSize) Refuse();
  // Only uncompressed rows can be checked against the bytes, and drawn.
  if (info.biCompression != BI_RGB || info.biWidth <= 0 || info.biHeight == 0) Refuse();
  switch (info.biBitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: Refuse();
  }
  // Rows are padded to four bytes; for example, 24 bits at width 10 gives (240 + 31) / 32 * 4 = 32
  // bytes.
  const unsigned long long stride = (static_cast<unsigned long long>(info.biBitCount) * info.biWidth + 31) / 32 * 4;
  // A negative height marks a top-down bitmap, and its magnitude counts the rows.
  const long long rows = info.biHeight < 0 ? -static_cast<long long>(info.biHeight) : info.biHeight;
  const unsigned long long rows_size = stride * static_cast<unsigned long long>(rows);
  // A stated image size may round up; one smaller than the rows would let drawing read past the bits.
  const unsigned long long image_size = info.biSizeImage != 0 ? info.biSizeImage : rows_size;
  // A size above 32 bits could not be held in image_size_ or passed to the archive reads.
  if (image_size < rows_size || image_size > 0xFFFFFFFFull) Refuse();
  image_size_ = static_cast<DWORD>(image_size);
}

void CDib::ComputePaletteSize(int bit_count) {
  const DWORD used = InfoHeader().biClrUsed;
  // A nonzero biClrUsed wins over the bit count, for 16-, 24- and 32-bit bitmaps too.
  if (used != 0) {
    color_count_ = static_cast<int>(used);
    return;
  }
  switch (bit_count) {
    case 1: color_count_ = 2; break;
    case 4: color_count_ = 16; break;
    case 8: color_count_ = 256; break;
    case 16: case 24: case 32: color_count_ = 0; break;
    // ComputeMetrics has already refused any other bit count, so this branch leaves color_count_
    // as it is.
    default: break;
  }
}

SIZE CDib::GetDimensions() const {
  if (header_.empty()) return SIZE{0, 0};
  return SIZE{InfoHeader().biWidth, InfoHeader().biHeight};
}

BOOL CDib::MakePalette() {
  // Without a colour table there is nothing to adjust; SetSystemPalette gives such bitmaps the
  // halftone palette.
  if (color_count_ == 0) return FALSE;
  DeletePalette();
  // LOGPALETTE declares a one-entry array, so the record is sized from the offset of palPalEntry
  // for every entry.
  std::vector<BYTE> record(offsetof(LOGPALETTE, palPalEntry) + color_count_ * sizeof(PALETTEENTRY));
  auto* palette = reinterpret_cast<LOGPALETTE*>(record.data());
  palette->palVersion = kPaletteVersion;
  palette->palNumEntries = static_cast<WORD>(color_count_);
  const RGBQUAD* table = ColorTable();
  for (int i = 0; i < color_count_; ++i) {
    const PaletteColor adjusted =
        AdjustPreviewColor(color_adjustment_, {table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue});
    palette->palPalEntry[i] = PALETTEENTRY{adjusted.red, adjusted.green, adjusted.blue, 0};
  }
  palette_ = CreatePalette(palette);
  return TRUE;
}

UINT CDib::UsePalette(CDC* dc, BOOL background) {
  if (!palette_) return 0;
  // The palette must be selected before RealizePalette can map it into the device's palette.
  SelectPalette(dc->GetSafeHdc(), palette_, background);
  return RealizePalette(dc->GetSafeHdc());
}

BOOL CDib::SetSystemPalette(CDC* dc) {
  if (color_count_ != 0) return FALSE;
  DeletePalette();
  palette_ = CreateHalftonePalette(dc->GetSafeHdc());
  return TRUE;
}

BOOL CDib::DrawWithPalette(CDC* dc, POINT origin, SIZE size) {
  if (header_.empty()) return FALSE;
  const HDC hdc = dc->GetSafeHdc();
  // COLORONCOLOR drops the rows and columns a shrink removes instead of blending them.
  SetStretchBltMode(hdc, COLORONCOLOR);
  SetColorAdjustment(hdc, &color_adjustment_);
  // The header followed by the identity mapping of the colour table onto the realized palette.
  std::vector<BYTE> info(kInfoHeaderSize + color_count_ * sizeof(WORD));
  // Only the 40-byte header is copied, and WORD indices replace the RGB table. With
  // DIB_PAL_COLORS, pixel value i then draws palette entry i, the adjusted colour of table entry
  // i.
  std::memcpy(info.data(), header_.data(), kInfoHeaderSize);
  for (int i = 0; i < color_count_; ++i) {
    const WORD index = static_cast<WORD>(i);
    std::memcpy(info.data() + kInfoHeaderSize + i * sizeof(WORD), &index, sizeof index);
  }
  const BITMAPINFOHEADER& header = InfoHeader();
  // The source is the whole bitmap, stretched to the destination rectangle.
  StretchDIBits(hdc, origin.x, origin.y, size.cx, size.cy, 0, 0, header.biWidth, header.biHeight, bits_.data(),
                reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_PAL_COLORS, SRCCOPY);
  return TRUE;
}
