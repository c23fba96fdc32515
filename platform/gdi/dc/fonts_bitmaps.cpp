// Fonts and bitmaps: CreateFontIndirectW, CreateFontW, CreateBitmap and CreateDIBSection.

#include <cstring>
#include <limits>

#include "base/winerror.h"
#include "gdi/dc/device_context.h"

using namespace winplat;
using namespace winplat::gdi::dc;

namespace {

// This is the shared failure of both bitmap calls: a null handle with ERROR_INVALID_PARAMETER.
HBITMAP invalid_bitmap() {
  SetLastError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

// Depth 0 and every depth not listed here are refused.
bool valid_depth(UINT bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

// Bitmaps are limited so that their rows and sizes stay far from overflow.
constexpr LONG kMaxBitmapSide = 1 << 16;

}  // namespace

HFONT WINAPI CreateFontIndirectW(const LOGFONTW* lplf) {
  if (!lplf) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto font = std::make_shared<FontObject>();
  font->logfont = *lplf;
  // Forces a terminator into the last slot, so the face name ends inside the array even if the
  // caller's did not.
  font->logfont.lfFaceName[LF_FACESIZE - 1] = 0;
  return static_cast<HFONT>(insert_gdi_object(std::move(font)));
}

HFONT WINAPI CreateFontW(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                         DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision,
                         DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily, LPCWSTR pszFaceName) {
  LOGFONTW logfont{};
  logfont.lfHeight = cHeight;
  logfont.lfWidth = cWidth;
  logfont.lfEscapement = cEscapement;
  logfont.lfOrientation = cOrientation;
  logfont.lfWeight = cWeight;
  // Narrowing keeps only the low byte, so a flag of 0x101 becomes 1.
  logfont.lfItalic = static_cast<BYTE>(bItalic);
  logfont.lfUnderline = static_cast<BYTE>(bUnderline);
  logfont.lfStrikeOut = static_cast<BYTE>(bStrikeOut);
  logfont.lfCharSet = static_cast<BYTE>(iCharSet);
  logfont.lfOutPrecision = static_cast<BYTE>(iOutPrecision);
  logfont.lfClipPrecision = static_cast<BYTE>(iClipPrecision);
  logfont.lfQuality = static_cast<BYTE>(iQuality);
  logfont.lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily);
  // Copying stops at the name's end, at 31 characters, or at once for a null name. The zeroed
  // logfont supplies the terminator.
  for (int i = 0; pszFaceName && pszFaceName[i] && i < LF_FACESIZE - 1; ++i) logfont.lfFaceName[i] = pszFaceName[i];
  return CreateFontIndirectW(&logfont);
}

HBITMAP WINAPI CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits) {
  // Sides run from 1 to 65536 and there must be exactly one plane; a negative height is refused
  // here.
  if (nWidth <= 0 || nHeight <= 0 || nWidth > kMaxBitmapSide || nHeight > kMaxBitmapSide || nPlanes != 1 ||
      !valid_depth(nBitCount))
    return invalid_bitmap();
  auto bitmap = std::make_shared<BitmapObject>();
  bitmap->device_bitmap = true;
  BITMAPINFOHEADER& h = bitmap->header;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = nWidth;
  h.biHeight = -nHeight;  // a device bitmap's rows run top-down
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(nBitCount);
  h.biCompression = BI_RGB;
  // A 1-bit bitmap gets a two-entry table, black then white.
  if (nBitCount == 1) bitmap->colors = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
  const std::size_t stride = bitmap->stride();
  h.biSizeImage = static_cast<DWORD>(stride * static_cast<std::size_t>(nHeight));
  bitmap->bits.assign(h.biSizeImage, 0);
  if (lpBits) {
    // The caller's rows are padded to 2 bytes.
    const std::size_t source_stride = (static_cast<std::size_t>(nWidth) * nBitCount + 15) / 16 * 2;
    const auto* source = static_cast<const BYTE*>(lpBits);
    for (int y = 0; y < nHeight; ++y)
      std::memcpy(bitmap->bits.data() + y * stride, source + y * source_stride, source_stride);
  }
  return static_cast<HBITMAP>(insert_gdi_object(std::move(bitmap)));
}

HBITMAP WINAPI CreateDIBSection(HDC, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection, DWORD) {
  // Cleared first, so every failure leaves the caller's pointer null.
  if (ppvBits) *ppvBits = nullptr;
  // Only RGB colour tables are taken, and a section handle is refused.
  if (!pbmi || usage != DIB_RGB_COLORS || hSection) return invalid_bitmap();
  const BITMAPINFOHEADER& source = pbmi->bmiHeader;
  // Bit fields are accepted only at 16 and 32 bits; any other compression is refused below.
  const bool bitfields = source.biCompression == BI_BITFIELDS && (source.biBitCount == 16 || source.biBitCount == 32);
  // A negative height means rows run top-down, down to -65536; zero is refused.
  if (source.biSize < sizeof(BITMAPINFOHEADER) || source.biWidth <= 0 || source.biWidth > kMaxBitmapSide ||
      source.biHeight == 0 || source.biHeight > kMaxBitmapSide || source.biHeight < -kMaxBitmapSide ||
      source.biPlanes != 1 || !valid_depth(source.biBitCount) || (source.biCompression != BI_RGB && !bitfields))
    return invalid_bitmap();
  auto bitmap = std::make_shared<BitmapObject>();
  bitmap->dib_section = true;
  bitmap->header = source;
  // Larger input headers are accepted, but only the base header is kept, and biSize is set to
  // match it.
  bitmap->header.biSize = sizeof(BITMAPINFOHEADER);
  const std::size_t max_colors = source.biBitCount <= 8 ? std::size_t{1} << source.biBitCount : 0;
  // With bit fields, the three masks are read as the table. Otherwise biClrUsed is capped at the
  // depth's maximum, and 0 means all of them: 8 bits with biClrUsed 300 gives 256, and 24 bits
  // gives none.
  const std::size_t colors = bitfields ? 3 : std::min<std::size_t>(source.biClrUsed ? source.biClrUsed : max_colors, max_colors);
  // The table starts right after the caller's header, at its own biSize, so a larger header is
  // stepped over.
  const auto* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(pbmi) + source.biSize);
  bitmap->colors.assign(table, table + colors);
  const std::size_t rows = static_cast<std::size_t>(source.biHeight < 0 ? -source.biHeight : source.biHeight);
  bitmap->header.biSizeImage = static_cast<DWORD>(bitmap->stride() * rows);
  bitmap->bits.assign(bitmap->header.biSizeImage, 0);
  // The caller gets the pixel storage that the bitmap object owns.
  if (ppvBits) *ppvBits = bitmap->bits.data();
  return static_cast<HBITMAP>(insert_gdi_object(std::move(bitmap)));
}
