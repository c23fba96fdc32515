// Rendering a recorded page into one engine bitmap, and writing it as a PPM or BMP file.

#include "gdi/banding/page_renderer.h"

#include <cstring>
#include <fstream>
#include <vector>

namespace winplat::gdi {
namespace {

// Start of row y: pvScan0 plus y times lDelta, widened before multiplying so a tall page's offset
// cannot overflow LONG; a negative lDelta would walk upward.
const BYTE* row_of(const SURFOBJ* so, LONG y) {
  return static_cast<const BYTE*>(so->pvScan0) + static_cast<std::ptrdiff_t>(y) * so->lDelta;
}

// Appends v low byte first, the little-endian order BMP headers use; put32 writes its low half
// first too, so 0x12345678 becomes 78 56 34 12.
void put16(std::vector<BYTE>& out, std::uint16_t v) {
  out.push_back(static_cast<BYTE>(v));
  out.push_back(static_cast<BYTE>(v >> 8));
}

void put32(std::vector<BYTE>& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}

// The stream is tested only after close, so a failed open, write or flush each shows as a false
// stream; *error is set only when a pointer is given.
bool write_file(const std::filesystem::path& file, const std::vector<BYTE>& bytes, std::string* error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    if (error) *error = "cannot write " + file.string();
    return false;
  }
  return true;
}

// Sizes of the two BMP headers: BITMAPFILEHEADER and BITMAPINFOHEADER.
constexpr std::uint32_t kBmpFileHeader = 14;
constexpr std::uint32_t kBmpInfoHeader = 40;

}  // namespace

std::unique_ptr<RenderedPage> RenderedPage::render(PageRecording& page, std::string* error) {
  std::string ignored;
  // From here every failure can write its reason without testing error for null.
  if (!error) error = &ignored;
  const SIZEL size = page.page_size();
  // A zero or negative dimension never reaches EngCreateBitmap, so an empty page and a bitmap the
  // engine refuses share one error path.
  HBITMAP bitmap = size.cx > 0 && size.cy > 0 ? EngCreateBitmap(size, 0, BMF_24BPP, BMF_TOPDOWN, nullptr) : nullptr;
  if (!bitmap) {
    *error = "the page of " + std::to_string(size.cx) + " x " + std::to_string(size.cy) +
             " pixels cannot be held in one engine bitmap";
    return nullptr;
  }
  HSURF handle = reinterpret_cast<HSURF>(bitmap);
  // The surface is locked at once and RenderedPage owns both the handle and the lock; its
  // destructor unlocks before deleting.
  std::unique_ptr<RenderedPage> rendered(new RenderedPage(handle, EngLockSurface(handle)));
  SURFOBJ* so = rendered->surface_;
  // Every byte, row padding included, is set to 0xFF, so pixels no call touches read as white,
  // 0xFFFFFF.
  std::memset(so->pvBits, 0xFF, so->cjBits);
  EngineCanvas canvas(so);
  // One band at origin 0,0 covering the whole page, so play moves nothing and plays every call
  // whose clip reaches the page; the count it returns is not used.
  page.play(canvas, Band{{0, 0}, size});
  return rendered;
}

RenderedPage::~RenderedPage() {
  EngUnlockSurface(surface_);
  EngDeleteSurface(handle_);
}

ULONG RenderedPage::pixel(LONG x, LONG y) const {
  // A pixel inside the page that was drawn black also reads 0, so 0 alone does not tell outside
  // from black.
  if (x < 0 || y < 0 || x >= size().cx || y >= size().cy) return 0;
  const BYTE* p = row_of(surface_, y) + 3 * static_cast<std::ptrdiff_t>(x);
  // Bytes are blue, green, red, so p[0] lands in the low byte: bytes 0x10, 0x20, 0x30 give
  // 0x302010.
  return p[0] | static_cast<ULONG>(p[1]) << 8 | static_cast<ULONG>(p[2]) << 16;
}

bool RenderedPage::write_ppm(const std::filesystem::path& file, std::string* error) const {
  // Binary PPM header: width, height, then 255 as the largest sample, meaning one byte per
  // channel.
  const std::string header = "P6\n" + std::to_string(size().cx) + " " + std::to_string(size().cy) + "\n255\n";
  std::vector<BYTE> bytes(header.begin(), header.end());
  bytes.reserve(bytes.size() + 3 * static_cast<std::size_t>(size().cx) * static_cast<std::size_t>(size().cy));
  for (LONG y = 0; y < size().cy; ++y) {
    const BYTE* row = row_of(surface_, y);
    // PPM wants red, green, blue, so each pixel's three bytes are reversed; row padding is not
    // copied.
    for (LONG x = 0; x < size().cx; ++x) bytes.insert(bytes.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
  }
  return write_file(file, bytes, error);
}

// A bottom-up 24-bit BMP: the rows as the surface holds them (blue, green, red; padded to 4 bytes), last first.
bool RenderedPage::write_bmp(const std::filesystem::path& file, std::string* error) const {
  // Each row rounds 3 times the width up to a multiple of 4: a width of 5 needs 15 bytes and gets
  // 16.
  const auto row_bytes = static_cast<std::uint32_t>((3 * size().cx + 3) / 4 * 4);
  const std::uint32_t pixels = row_bytes * static_cast<std::uint32_t>(size().cy);
  std::vector<BYTE> bytes;
  bytes.reserve(kBmpFileHeader + kBmpInfoHeader + pixels);
  bytes.push_back('B');
  bytes.push_back('M');
  put32(bytes, kBmpFileHeader + kBmpInfoHeader + pixels);  // bfSize
  put32(bytes, 0);                                         // bfReserved1, bfReserved2
  put32(bytes, kBmpFileHeader + kBmpInfoHeader);           // bfOffBits
  put32(bytes, kBmpInfoHeader);                            // biSize
  put32(bytes, static_cast<std::uint32_t>(size().cx));     // biWidth
  put32(bytes, static_cast<std::uint32_t>(size().cy));     // biHeight: positive, bottom-up
  put16(bytes, 1);                                         // biPlanes
  put16(bytes, 24);                                        // biBitCount
  put32(bytes, 0);                                         // biCompression: BI_RGB
  put32(bytes, pixels);                                    // biSizeImage
  put32(bytes, 0);                                         // biXPelsPerMeter
  put32(bytes, 0);                                         // biYPelsPerMeter
  put32(bytes, 0);                                         // biClrUsed
  put32(bytes, 0);                                         // biClrImportant
  // Rows go last to first, because a positive biHeight makes the file's first row the bottom of
  // the image.
  for (LONG y = size().cy - 1; y >= 0; --y) {
    const BYTE* row = row_of(surface_, y);
    bytes.insert(bytes.end(), row, row + 3 * size().cx);
    // The padding is appended as zero bytes; for a width of 5 that is one byte per row.
    bytes.resize(bytes.size() + row_bytes - 3 * static_cast<std::uint32_t>(size().cx), 0);
  }
  return write_file(file, bytes, error);
}

}  // namespace winplat::gdi
