#pragma once
// BMP files written by the tests: a file header, the 40-byte header, a colour table and rows, with every
// field at hand so that a test can break one.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/gdi_handles.h"

struct TestBitmap {
  int width = 4;
  int height = 3;
  int bit_count = 8;
  DWORD clr_used = 0;
  DWORD size_image = 0;  // 0: left for the reader to compute; larger than the rows: that many bytes of bits
  int table_entries = 256;
};

inline std::size_t TestStride(const TestBitmap& spec) {
  return (static_cast<std::size_t>(spec.bit_count) * spec.width + 31) / 32 * 4;
}

// Colour i of a test table: distinct, and not grey, so that every adjustment shows.
inline RGBQUAD TestColor(int i) {
  return RGBQUAD{static_cast<BYTE>(255 - i), static_cast<BYTE>((i * 7) & 0xFF), static_cast<BYTE>(i), 0};
}

// The byte at `offset` of the rows.
inline BYTE TestPixelByte(std::size_t offset) { return static_cast<BYTE>((offset * 13 + 5) & 0xFF); }

inline std::vector<BYTE> WriteTestBitmap(const TestBitmap& spec) {
  const std::size_t table = static_cast<std::size_t>(spec.table_entries) * sizeof(RGBQUAD);
  const std::size_t rows = TestStride(spec) * static_cast<std::size_t>(spec.height);
  const std::size_t image = std::max<std::size_t>(rows, spec.size_image);
  const std::size_t off_bits = 14 + sizeof(BITMAPINFOHEADER) + table;
  std::vector<BYTE> file(off_bits + image);
  const auto put = [&file](std::size_t at, auto value) { std::memcpy(file.data() + at, &value, sizeof value); };
  file[0] = 'B';
  file[1] = 'M';
  put(2, static_cast<DWORD>(file.size()));
  put(10, static_cast<DWORD>(off_bits));
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = spec.width;
  header.biHeight = spec.height;
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(spec.bit_count);
  header.biCompression = BI_RGB;
  header.biSizeImage = spec.size_image;
  header.biClrUsed = spec.clr_used;
  put(14, header);
  for (int i = 0; i < spec.table_entries; ++i) put(14 + sizeof header + i * sizeof(RGBQUAD), TestColor(i));
  for (std::size_t i = 0; i < image; ++i) file[off_bits + i] = TestPixelByte(i);
  return file;
}
