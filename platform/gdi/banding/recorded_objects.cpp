// Deep copies of drawing arguments for a recorded page.

#include "gdi/banding/recorded_objects.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/winerror.h"

namespace winplat::gdi {
namespace {

// Bounds on arrays that arrive with a count or a terminator, so a bad caller cannot make us copy forever.
constexpr ULONG kMaxStyleEntries = 1024;
constexpr std::size_t kMaxExtraRects = 4096;

// Rectangles are half-open, with right and bottom exclusive, so left equal to right holds no
// pixel; inverted rectangles count as empty too.
bool empty(const RECTL& r) { return r.left >= r.right || r.top >= r.bottom; }

// When a and b do not overlap the result is inverted; callers test it with empty.
RECTL intersect(const RECTL& a, const RECTL& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

bool same(const RECTL& a, const RECTL& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A coordinate held within the 32-bit range.
LONG saturated(std::int64_t v) { return static_cast<LONG>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }
// The subtraction is done in 64 bits and then clamped, so a coordinate near INT32_MIN moved by a
// positive origin stops at INT32_MIN.
LONG minus(LONG v, std::int64_t by) { return saturated(v - by); }

}  // namespace

// The end is summed in 64 bits and clamped: origin x 2147483000 with width 1000 gives right
// INT32_MAX.
RECTL band_rect(const Band& band) {
  return {band.origin.x, band.origin.y, saturated(std::int64_t{band.origin.x} + band.size.cx),
          saturated(std::int64_t{band.origin.y} + band.size.cy)};
}

RECTL moved_rect(const RECTL& rect, POINTL origin) {
  return {minus(rect.left, origin.x), minus(rect.top, origin.y), minus(rect.right, origin.x),
          minus(rect.bottom, origin.y)};
}

// ---- Bitmaps ----------------------------------------------------------------------------------------------
std::unique_ptr<OwnedSurface> OwnedSurface::copy_of(const SURFOBJ* source) {
  // Only a bitmap with addressable bits and a nonzero stride can be copied row by row; null and
  // other surface types fail with ERROR_NOT_SUPPORTED.
  if (!source || source->iType != STYPE_BITMAP || !source->pvScan0 || source->lDelta == 0) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  // A positive stride means rows run downward in memory, so the copy is made top-down as well and
  // row y matches row y.
  const FLONG orientation = source->lDelta > 0 ? BMF_TOPDOWN : 0;
  HBITMAP bitmap = EngCreateBitmap(source->sizlBitmap, 0, source->iBitmapFormat, orientation, nullptr);
  if (!bitmap) return nullptr;
  HSURF handle = reinterpret_cast<HSURF>(bitmap);
  SURFOBJ* copy = EngLockSurface(handle);
  // Each row copies the shorter of the two strides, so neither buffer is overrun if the engine
  // pads the copy's rows differently.
  const std::size_t row = std::min<std::size_t>(static_cast<std::size_t>(std::abs(source->lDelta)),
                                                static_cast<std::size_t>(std::abs(copy->lDelta)));
  // Both sides are addressed through their own pvScan0 and lDelta, so row y goes to row y
  // whichever direction each surface runs.
  for (LONG y = 0; y < source->sizlBitmap.cy; ++y)
    std::memcpy(static_cast<BYTE*>(copy->pvScan0) + static_cast<std::ptrdiff_t>(y) * copy->lDelta,
                static_cast<const BYTE*>(source->pvScan0) + static_cast<std::ptrdiff_t>(y) * source->lDelta, row);
  // The device fields are carried over so a driver handed the copy sees the same device as on the
  // original.
  copy->dhsurf = source->dhsurf;
  copy->hdev = source->hdev;
  copy->dhpdev = source->dhpdev;
  // Hooks and associated data are copied only when surface_object finds a record for the source.
  if (auto original = surface_object(source)) {
    auto kept = surface_object(handle);
    kept->hooks = original->hooks;
    kept->associated = original->associated;
  }
  return std::unique_ptr<OwnedSurface>(new OwnedSurface(handle, copy));
}

// Unlocks before deleting, undoing copy_of's lock and creation in reverse order.
OwnedSurface::~OwnedSurface() {
  EngUnlockSurface(surface_);
  EngDeleteSurface(handle_);
}

// ---- Colour translation and brushes -------------------------------------------------------------------------
std::unique_ptr<Xlate> copy_xlate(XLATEOBJ* xlate) {
  // A null translation, or one xlate_of does not recognize, fails with ERROR_INVALID_PARAMETER.
  Xlate* original = xlate_of(xlate);
  if (!original) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto copy = std::make_unique<Xlate>(*original);
  // A table pointer aimed at the original's own table is redirected to the copy's table, so the
  // copy stops reading the original; one aimed elsewhere is kept as it is.
  if (original->obj.pulXlate == original->table.data()) copy->obj.pulXlate = copy->table.data();
  return copy;
}

std::unique_ptr<RecordedBrush> record_brush(const Brush& brush) {
  auto kept = std::make_unique<RecordedBrush>();
  Brush& copy = kept->brush;
  // Only colours and hatch are copied; the copy starts without the caller's realization, so the
  // driver realizes it afresh.
  copy.obj.iSolidColor = brush.obj.iSolidColor;
  copy.obj.flColorType = brush.obj.flColorType;
  copy.rgb = brush.rgb;
  copy.background_rgb = brush.background_rgb;
  copy.hatch = brush.hatch;
  if (brush.pattern) {
    // The pattern is locked just long enough to copy its pixels and unlocked whether or not the
    // copy worked.
    SURFOBJ* pattern = EngLockSurface(brush.pattern);
    kept->pattern = OwnedSurface::copy_of(pattern);
    if (pattern) EngUnlockSurface(pattern);
    // Any part that cannot be kept fails the whole brush; the partial record is dropped along with
    // the surfaces it owns.
    if (!kept->pattern) return nullptr;
    copy.pattern = kept->pattern->handle();
  }
  if (brush.mask) {
    SURFOBJ* mask = EngLockSurface(brush.mask);
    kept->mask = OwnedSurface::copy_of(mask);
    if (mask) EngUnlockSurface(mask);
    if (!kept->mask) return nullptr;
    copy.mask = kept->mask->handle();
  }
  if (brush.xlate) {
    kept->xlate = copy_xlate(brush.xlate);
    if (!kept->xlate) return nullptr;
    copy.xlate = &kept->xlate->obj;
  }
  return kept;
}

// ---- Clip regions -------------------------------------------------------------------------------------------
bool RecordedClip::cut_to(const Band& band, Clip& out) const {
  const RECTL whole = band_rect(band);
  // A trivial clip is its bounds alone, so the bounds are cut to the band directly.
  if (obj_.iDComplexity == DC_TRIVIAL) {
    const RECTL cut = intersect(obj_.rclBounds, whole);
    if (empty(cut)) return false;
    // Bounds 0,0 to 100,100 with a band at 0,50 of 100 by 100 cut to 0,50 to 100,100, matching
    // neither, so they become a one-rectangle region moved to 0,0 to 100,50.
    if (same(cut, obj_.rclBounds) || same(cut, whole))
      set_trivial(out, moved_rect(cut, band.origin));
    else
      set_region(out, {moved_rect(cut, band.origin)});
    return true;
  }
  // A complex clip cuts each of its rectangles to the band and drops those that end up empty.
  std::vector<RECTL> cut;
  for (const RECTL& r : rects_) {
    const RECTL part = intersect(r, whole);
    if (!empty(part)) cut.push_back(moved_rect(part, band.origin));
  }
  // False tells the caller that nothing of this call lies in the band.
  if (cut.empty()) return false;
  set_region(out, cut);
  return true;
}

// ---- Line attributes and rectangles -------------------------------------------------------------------------
RecordedLine::RecordedLine(const LINEATTRS& line) : line_(line) {
  // At most kMaxStyleEntries entries are copied, and cstyle is reset to match what was kept.
  if (line.pstyle) style_.assign(line.pstyle, line.pstyle + std::min(line.cstyle, kMaxStyleEntries));
  line_.cstyle = static_cast<ULONG>(style_.size());
  // Cleared so the stored attributes never refer to the caller's array; fresh points into style_
  // instead.
  line_.pstyle = nullptr;
}

LINEATTRS RecordedLine::fresh() const {
  LINEATTRS line = line_;
  // A new LINEATTRS on each call, so changes a driver makes to one band's attributes do not reach
  // the next band.
  line.pstyle = style_.empty() ? nullptr : const_cast<FLOAT_LONG*>(style_.data());
  return line;
}

RecordedRects::RecordedRects(const RECTL* rects) {
  if (!rects) return;
  const RECTL zero{0, 0, 0, 0};
  // Copies up to the first all-zero rectangle or kMaxExtraRects entries, whichever comes first;
  // the terminator itself is not stored.
  for (std::size_t i = 0; i < kMaxExtraRects && !same(rects[i], zero); ++i) rects_.push_back(rects[i]);
}

RECTL* RecordedRects::moved(POINTL origin, std::vector<RECTL>& storage) const {
  // Null when nothing was kept, so the call gets no extra rectangles at all.
  if (rects_.empty()) return nullptr;
  storage.clear();
  for (const RECTL& r : rects_)
    if (!empty(r)) storage.push_back(moved_rect(r, origin));
  // The zero terminator is added back; the returned pointer is into storage and holds only until
  // storage changes.
  storage.push_back({0, 0, 0, 0});
  return storage.data();
}

// ---- Fonts and strings --------------------------------------------------------------------------------------
std::shared_ptr<Font> copy_font(const Font& font) {
  auto copy = std::make_shared<Font>();
  copy->obj = font.obj;
  copy->face = font.face;
  copy->ifi = font.ifi;
  // Only the matrix of notional_to_device is copied.
  copy->notional_to_device.m = font.notional_to_device.m;
  return copy;
}

RecordedText::RecordedText(const Text& text, std::shared_ptr<Font> font)
    : font_(std::move(font)), characters_(text.characters), positions_(text.positions), obj_(text.obj) {
  // Glyph data pointers refer to the original font's glyphs, so they are cleared and made again
  // from the copy when needed.
  for (GLYPHPOS& pos : positions_) pos.pgdf = nullptr;
}

std::unique_ptr<Text> RecordedText::moved(POINTL origin) const {
  auto text = std::make_unique<Text>();
  // The Text holds a raw pointer, so this RecordedText, which shares ownership of the font, must
  // outlive it.
  text->font = font_.get();
  text->characters = characters_;
  text->positions = positions_;
  for (GLYPHPOS& pos : text->positions) pos.ptl = {minus(pos.ptl.x, origin.x), minus(pos.ptl.y, origin.y)};
  text->obj = obj_;
  text->obj.rclBkGround = moved_rect(obj_.rclBkGround, origin);
  // The string object is pointed at the new Text's own positions and characters, not at whatever
  // the recorded copy held.
  text->obj.pgp = text->positions.data();
  text->obj.pwszOrg = text->characters.data();
  return text;
}

// ---- Paths --------------------------------------------------------------------------------------------------
std::unique_ptr<Path> moved_path(const Path& path, POINTL origin) {
  auto moved = std::make_unique<Path>();
  moved->obj = path.obj;
  moved->records = path.records;
  // Path points are FIX values with 4 fraction bits, so a whole-pixel origin is scaled by 16: an
  // origin x of 3 moves points by 48.
  const std::int64_t dx = std::int64_t{origin.x} * 16, dy = std::int64_t{origin.y} * 16;
  for (PathRecord& record : moved->records)
    for (POINTFIX& p : record.points) p = {minus(p.x, dx), minus(p.y, dy)};
  return moved;
}

}  // namespace winplat::gdi
