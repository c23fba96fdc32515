#pragma once
// Deep copies of what a drawing call hands the engine, kept for a page that is played later, band by band:
// nothing in them points back into the caller's objects, which may be gone by the page's end.

#include <memory>
#include <optional>
#include <vector>

#include "gdi/banding/canvas.h"

namespace winplat::gdi {

// An engine bitmap owned by a recording: the copy of a source, mask or brush pattern bitmap.
class OwnedSurface {
 public:
  // A copy of an engine bitmap's pixels, or null with the last error (not a bitmap with bits).
  static std::unique_ptr<OwnedSurface> copy_of(const SURFOBJ* source);
  ~OwnedSurface();
  OwnedSurface(const OwnedSurface&) = delete;
  OwnedSurface& operator=(const OwnedSurface&) = delete;

  HSURF handle() const { return handle_; }
  SURFOBJ* surface() const { return surface_; }

 private:
  OwnedSurface(HSURF handle, SURFOBJ* surface) : handle_(handle), surface_(surface) {}
  HSURF handle_;
  SURFOBJ* surface_;
};

// A copy of a colour translation with the same palettes and table, or null with the last error.
std::unique_ptr<Xlate> copy_xlate(XLATEOBJ* xlate);

// A brush with its own pattern, mask and translation; it starts unrealized and keeps the realization the
// driver makes on the first band for the bands after it.
struct RecordedBrush {
  Brush brush;
  std::unique_ptr<OwnedSurface> pattern;
  std::unique_ptr<OwnedSurface> mask;
  std::unique_ptr<Xlate> xlate;
};
std::unique_ptr<RecordedBrush> record_brush(const Brush& brush);

// A clip region in page coordinates.
class RecordedClip {
 public:
  explicit RecordedClip(const Clip& clip) : rects_(clip.rects), obj_(clip.obj) {}
  // The region cut to the band and moved into band coordinates; false when nothing of it lies in the band.
  // A trivial clip stays trivial where the band holds all of it or it covers the whole band.
  bool cut_to(const Band& band, Clip& out) const;

 private:
  std::vector<RECTL> rects_;
  CLIPOBJ obj_;
};

// Line attributes with their own style array; each band gets a fresh copy, as the driver may write to it.
class RecordedLine {
 public:
  explicit RecordedLine(const LINEATTRS& line);
  LINEATTRS fresh() const;

 private:
  LINEATTRS line_;
  std::vector<FLOAT_LONG> style_;
};

// A rectangle array ended by a rectangle of zeros (underlines and strike-outs of a string).
class RecordedRects {
 public:
  explicit RecordedRects(const RECTL* rects);
  // The rectangles moved by -origin, empty ones dropped, with the closing zero rectangle; null when none.
  RECTL* moved(POINTL origin, std::vector<RECTL>& storage) const;

 private:
  std::vector<RECTL> rects_;
};

// A copy of a font sharing the original's face; its glyphs are made again as the bands ask for them.
std::shared_ptr<Font> copy_font(const Font& font);

// A string of glyphs over a recorded font.
class RecordedText {
 public:
  RecordedText(const Text& text, std::shared_ptr<Font> font);
  // The string moved by -origin, ready for enumeration.
  std::unique_ptr<Text> moved(POINTL origin) const;

 private:
  std::shared_ptr<Font> font_;
  std::u16string characters_;
  std::vector<GLYPHPOS> positions_;
  STROBJ obj_;
};

// The path moved by -origin (whole pixels), ready for enumeration.
std::unique_ptr<Path> moved_path(const Path& path, POINTL origin);

// Optional points and rectangles, and the pointers a drawing call takes to them.
template <class T>
std::optional<T> keep(const T* value) {
  return value ? std::optional<T>(*value) : std::nullopt;
}
template <class T>
T* pointer(std::optional<T>& value) {
  return value ? &*value : nullptr;
}
RECTL moved_rect(const RECTL& rect, POINTL origin);
// The band's rectangle on the page.
RECTL band_rect(const Band& band);

}  // namespace winplat::gdi
