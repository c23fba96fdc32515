#pragma once
// A recorded page drawn by the engine alone into one 24 bpp bitmap of the whole page, white where nothing
// was drawn: for tests and previews. It can be written as a binary PPM or a 24-bit BMP file.

#include <filesystem>
#include <memory>
#include <string>

#include "gdi/banding/page_recording.h"

namespace winplat::gdi {

class WINPLAT_VISIBLE RenderedPage {
 public:
  // Null with the reason in *error: an empty page, or one too large for an engine bitmap.
  static std::unique_ptr<RenderedPage> render(PageRecording& page, std::string* error);
  ~RenderedPage();
  RenderedPage(const RenderedPage&) = delete;
  RenderedPage& operator=(const RenderedPage&) = delete;

  // Top-down, three bytes a pixel in the order blue, green, red, rows padded to 4 bytes.
  SURFOBJ* surface() const { return surface_; }
  SIZEL size() const { return surface_->sizlBitmap; }
  // A pixel as a device colour 0x00RRGGBB; 0 outside the page.
  ULONG pixel(LONG x, LONG y) const;

  bool write_ppm(const std::filesystem::path& file, std::string* error) const;
  bool write_bmp(const std::filesystem::path& file, std::string* error) const;

 private:
  RenderedPage(HSURF handle, SURFOBJ* surface) : handle_(handle), surface_(surface) {}
  HSURF handle_;
  SURFOBJ* surface_;
};

}  // namespace winplat::gdi
