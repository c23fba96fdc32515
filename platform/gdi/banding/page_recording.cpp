// A recorded page: each drawing call keeps deep copies of its arguments and plays them band by band.

#include "gdi/banding/page_recording.h"

#include <algorithm>
#include <optional>

#include "base/winerror.h"
#include "gdi/banding/recorded_objects.h"

namespace winplat::gdi {
namespace {

// Target rectangles may give either corner first; ordering them makes the overlap test work for
// any order. For example, {10, 50, 0, 20} becomes {0, 20, 10, 50}.
RECTL normalized(const RECTL& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
}

// The comparisons are strict, so a rectangle that only touches the band's edge does not reach it.
bool reaches(const RECTL& r, const Band& band) {
  const RECTL b = band_rect(band);
  return r.left < b.right && r.right > b.left && r.top < b.bottom && r.bottom > b.top;
}

// An absent rectangle stays absent; a present one is moved by the origin.
std::optional<RECTL> moved(const std::optional<RECTL>& rect, POINTL origin) {
  return rect ? std::optional<RECTL>(moved_rect(*rect, origin)) : std::nullopt;
}

// A source or mask bitmap kept as a copy; `ok` is false when one was given but cannot be copied.
struct KeptSurface {
  // ok is false only when a surface was given and could not be copied; a call with no surface is
  // still complete.
  explicit KeptSurface(SURFOBJ* surface)
      : copy(surface ? OwnedSurface::copy_of(surface) : nullptr), ok(!surface || copy) {}
  SURFOBJ* get() const { return copy ? copy->surface() : nullptr; }
  std::unique_ptr<OwnedSurface> copy;
  bool ok;
};

struct KeptXlate {
  // The same rule holds for the colour translation: no translation is fine, and only a failed copy
  // makes it incomplete.
  explicit KeptXlate(XLATEOBJ* xlate) : copy(xlate ? copy_xlate(xlate) : nullptr), ok(!xlate || copy) {}
  XLATEOBJ* get() const { return copy ? &copy->obj : nullptr; }
  std::unique_ptr<Xlate> copy;
  bool ok;
};

}  // namespace

// Each recorded call keeps its clip from recording time plus its own arguments. On every band it
// decides whether it applies and then redraws itself with its coordinates moved onto the band.
class PageRecording::Call {
 public:
  // The clip is copied into a RecordedClip, so the caller's clip may change after recording.
  explicit Call(const Clip& clip) : clip_(clip) {}
  virtual ~Call() = default;
  // Every argument could be kept.
  virtual bool complete() const = 0;
  // Draws the call onto the band when its clip (and target rectangle, where it has one) reach into it.
  bool play(Canvas& canvas, const Band& band) {
    // The cheap rectangle test runs first. When cut_to reports false, the call is skipped for this
    // band; otherwise the cut clip limits the drawing.
    if (reach_ && !reaches(*reach_, band)) return false;
    Clip clip;
    if (!clip_.cut_to(band, clip)) return false;
    draw(canvas, clip, band.origin);
    return true;
  }

 protected:
  virtual void draw(Canvas& canvas, Clip& clip, POINTL origin) = 0;
  // Only blits with a target rectangle set this; the other calls rely on the clip alone.
  std::optional<RECTL> reach_;  // where the call draws at most, when the call says so

 private:
  RecordedClip clip_;
};

namespace {

using Call = PageRecording::Call;

class StrokePathCall final : public Call {
 public:
  StrokePathCall(Path& path, Clip& clip, Xform* xform, Brush& brush, POINTL* brush_origin, LINEATTRS& line, MIX mix)
      : Call(clip),
        path_(moved_path(path, {0, 0})),
        xform_(keep(xform)),
        brush_(record_brush(brush)),
        brush_origin_(keep(brush_origin)),
        line_(line),
        mix_(mix) {}
  // Only recording the brush can make this call incomplete.
  bool complete() const override { return brush_ != nullptr; }
  void draw(Canvas& canvas, Clip& clip, POINTL origin) override {
    // Each band gets a moved copy of the path, so the kept one stays page-relative for the bands
    // after it.
    auto path = moved_path(*path_, origin);
    // A LINEATTRS is rebuilt from the recording for each band, because the canvas takes it by
    // non-const reference.
    LINEATTRS line = line_.fresh();
    // The brush origin stays page-relative here; the canvas moves it onto the surface.
    canvas.stroke_path(*path, clip, pointer(xform_), brush_->brush, pointer(brush_origin_), line, mix_);
  }

 private:
  std::unique_ptr<Path> path_;
  std::optional<Xform> xform_;
  std::unique_ptr<RecordedBrush> brush_;
  std::optional<POINTL> brush_origin_;
  RecordedLine line_;
  MIX mix_;
};

class FillPathCall final : public Call {
 public:
  FillPathCall(Path& path, Clip& clip, Brush& brush, POINTL* brush_origin, MIX mix, FLONG options)
      : Call(clip),
        path_(moved_path(path, {0, 0})),
        brush_(record_brush(brush)),
        brush_origin_(keep(brush_origin)),
        mix_(mix),
        options_(options) {}
  bool complete() const override { return brush_ != nullptr; }
  void draw(Canvas& canvas, Clip& clip, POINTL origin) override {
    auto path = moved_path(*path_, origin);
    canvas.fill_path(*path, clip, brush_->brush, pointer(brush_origin_), mix_, options_);
  }

 private:
  std::unique_ptr<Path> path_;
  std::unique_ptr<RecordedBrush> brush_;
  std::optional<POINTL> brush_origin_;
  MIX mix_;
  FLONG options_;
};

class StrokeAndFillPathCall final : public Call {
 public:
  StrokeAndFillPathCall(Path& path, Clip& clip, Xform* xform, Brush& stroke, LINEATTRS& line, Brush& fill,
                        POINTL* brush_origin, MIX mix, FLONG options)
      : Call(clip),
        path_(moved_path(path, {0, 0})),
        xform_(keep(xform)),
        stroke_(record_brush(stroke)),
        line_(line),
        fill_(record_brush(fill)),
        brush_origin_(keep(brush_origin)),
        mix_(mix),
        options_(options) {}
  // Both the stroke brush and the fill brush must have been recorded.
  bool complete() const override { return stroke_ && fill_; }
  void draw(Canvas& canvas, Clip& clip, POINTL origin) override {
    auto path = moved_path(*path_, origin);
    LINEATTRS line = line_.fresh();
    canvas.stroke_and_fill_path(*path, clip, pointer(xform_), stroke_->brush, line, fill_->brush,
                                pointer(brush_origin_), mix_, options_);
  }

 private:
  std::unique_ptr<Path> path_;
  std::optional<Xform> xform_;
  std::unique_ptr<RecordedBrush> stroke_;
  RecordedLine line_;
  std::unique_ptr<RecordedBrush> fill_;
  std::optional<POINTL> brush_origin_;
  MIX mix_;
  FLONG options_;
};

class PaintCall final : public Call {
 public:
  PaintCall(Clip& clip, Brush& brush, POINTL* brush_origin, MIX mix)
      : Call(clip), brush_(record_brush(brush)), brush_origin_(keep(brush_origin)), mix_(mix) {}
  bool complete() const override { return brush_ != nullptr; }
  // Paint has no coordinates of its own: the clip, cut to the band, bounds it, so the origin goes
  // unused.
  void draw(Canvas& canvas, Clip& clip, POINTL) override {
    canvas.paint(clip, brush_->brush, pointer(brush_origin_), mix_);
  }

 private:
  std::unique_ptr<RecordedBrush> brush_;
  std::optional<POINTL> brush_origin_;
  MIX mix_;
};

// The arguments every blit shares: source, colour translation and the target rectangle, which bounds it.
class BlitCall : public Call {
 public:
  // reach_ is the target rectangle with its corners ordered, so bands outside it are skipped
  // before the clip is cut.
  BlitCall(Clip& clip, SURFOBJ* source, XLATEOBJ* xlate, RECTL* target_rect)
      : Call(clip), source_(source), xlate_(xlate), target_(keep(target_rect)) {
    if (target_) reach_ = normalized(*target_);
  }
  // The derived calls add checks for the arguments they keep themselves.
  bool complete() const override { return source_.ok && xlate_.ok; }

 protected:
  KeptSurface source_;
  KeptXlate xlate_;
  std::optional<RECTL> target_;
};

class BitBltCall final : public BlitCall {
 public:
  BitBltCall(SURFOBJ* source, SURFOBJ* mask, Clip& clip, XLATEOBJ* xlate, RECTL* target_rect, POINTL* source_point,
             POINTL* mask_point, Brush* brush, POINTL* brush_origin, ROP4 rop4)
      : BlitCall(clip, source, xlate, target_rect),
        mask_(mask),
        source_point_(keep(source_point)),
        mask_point_(keep(mask_point)),
        brush_(brush ? record_brush(*brush) : nullptr),
        brush_given_(brush != nullptr),
        brush_origin_(keep(brush_origin)),
        rop4_(rop4) {}
  bool complete() const override { return BlitCall::complete() && mask_.ok && (brush_ || !brush_given_); }
  void draw(Canvas& canvas, Clip& clip, POINTL origin) override {
    // Only the target rectangle moves; the source and mask points are in the bitmaps' own
    // coordinates.
    auto target = moved(target_, origin);
    canvas.bit_blt(source_.get(), mask_.get(), clip, xlate_.get(), pointer(target), pointer(source_point_),
                   pointer(mask_point_), brush_ ? &brush_->brush : nullptr, pointer(brush_origin_), rop4_);
  }

 private:
  KeptSurface mask_;
  std::optional<POINTL> source_point_;
  std::optional<POINTL> mask_point_;
  std::unique_ptr<RecordedBrush> brush_;
  bool brush_given_;
  std::optional<POINTL> brush_origin_;
  ROP4 rop4_;
};

class CopyBitsCall final : public BlitCall {
 public:
  CopyBitsCall(SURFOBJ* source, Clip& clip, XLATEOBJ* xlate, RECTL* target_rect, POINTL* source_point)
      : BlitCall(clip, source, xlate, target_rect), source_point_(keep(source_point)) {}
  // CopyBits keeps nothing that can fail beyond the source and translation, so BlitCall's check is
  // enough.
  void draw(Canvas& canvas, Clip& clip, POINTL origin) override {
    auto target = moved(target_, origin);
    canvas.copy_bits(source_.get(), clip, xlate_.get(), pointer(target), pointer(source_point_));
  }

 private:
  std::optional<POINTL> source_point_;
};

class StretchBltCall final : public BlitCall {
 public:
  StretchBltCall(SURFOBJ* source, SURFOBJ* mask, Clip& clip, XLATEOBJ* xlate, COLORADJUSTMENT* adjustment,
                 POINTL* halftone_origin, RECTL* target_rect, RECTL* source_rect, POINTL* mask_point, ULONG mode)
      : BlitCall(clip, source, xlate, target_rect),
        mask_(mask),
        adjustment_(keep(adjustment)),
        halftone_origin_(keep(halftone_origin)),
        source_rect_(keep(source_rect)),
        mask_point_(keep(mask_point)),
        mode_(mode) {}
  bool complete() const override { return BlitCall::complete() && mask_.ok; }
  void draw(Canvas& canvas, Clip& clip, POINTL origin) override {
    auto target = moved(target_, origin);
    // The halftone origin stays page-relative for the canvas, and the source rectangle stays
    // unmoved.
    canvas.stretch_blt(source_.get(), mask_.get(), clip, xlate_.get(), pointer(adjustment_), pointer(halftone_origin_),
                       pointer(target), pointer(source_rect_), pointer(mask_point_), mode_);
  }

 private:
  KeptSurface mask_;
  std::optional<COLORADJUSTMENT> adjustment_;
  std::optional<POINTL> halftone_origin_;
  std::optional<RECTL> source_rect_;
  std::optional<POINTL> mask_point_;
  ULONG mode_;
};

class TransparentBltCall final : public BlitCall {
 public:
  TransparentBltCall(SURFOBJ* source, Clip& clip, XLATEOBJ* xlate, RECTL* target_rect, RECTL* source_rect,
                     ULONG transparent_color)
      : BlitCall(clip, source, xlate, target_rect), source_rect_(keep(source_rect)), color_(transparent_color) {}
  // The transparent colour and the source rectangle are passed as kept; only the target is moved.
  void draw(Canvas& canvas, Clip& clip, POINTL origin) override {
    auto target = moved(target_, origin);
    canvas.transparent_blt(source_.get(), clip, xlate_.get(), pointer(target), pointer(source_rect_), color_);
  }

 private:
  std::optional<RECTL> source_rect_;
  ULONG color_;
};

class TextOutCall final : public Call {
 public:
  // The font comes shared from the recording's cache rather than copied for each call.
  TextOutCall(Text& text, std::shared_ptr<Font> font, Clip& clip, RECTL* extra, RECTL* opaque_rect, Brush& fore,
              Brush* opaque, POINTL* brush_origin, MIX mix)
      : Call(clip),
        text_(text, std::move(font)),
        extra_(extra),
        opaque_rect_(keep(opaque_rect)),
        fore_(record_brush(fore)),
        opaque_(opaque ? record_brush(*opaque) : nullptr),
        opaque_given_(opaque != nullptr),
        brush_origin_(keep(brush_origin)),
        mix_(mix) {}
  // As with BitBlt's brush, a missing opaque brush is fine, but one that could not be recorded is
  // not.
  bool complete() const override { return fore_ && (opaque_ || !opaque_given_); }
  void draw(Canvas& canvas, Clip& clip, POINTL origin) override {
    auto text = text_.moved(origin);
    // The vector gives the moved extra rectangles their storage for the length of the text_out
    // call.
    std::vector<RECTL> extra;
    auto opaque_rect = moved(opaque_rect_, origin);
    canvas.text_out(*text, clip, extra_.moved(origin, extra), pointer(opaque_rect), fore_->brush,
                    opaque_ ? &opaque_->brush : nullptr, pointer(brush_origin_), mix_);
  }

 private:
  RecordedText text_;
  RecordedRects extra_;
  std::optional<RECTL> opaque_rect_;
  std::unique_ptr<RecordedBrush> fore_;
  std::unique_ptr<RecordedBrush> opaque_;
  bool opaque_given_;
  std::optional<POINTL> brush_origin_;
  MIX mix_;
};

}  // namespace

PageRecording::PageRecording(SIZEL page_size) : page_size_(page_size) {}
PageRecording::~PageRecording() = default;

// A call that could not keep all its arguments is dropped and FALSE is returned, so no partial
// call enters the page.
BOOL PageRecording::keep(std::unique_ptr<Call> call) {
  if (!call->complete()) return FALSE;  // the copy that failed set the last error
  calls_.push_back(std::move(call));
  return TRUE;
}

std::shared_ptr<Font> PageRecording::font_for(const Font& font) {
  // Fonts are keyed by iUniq and face pointer, so text calls with the same font share one copy. An
  // empty slot is filled by copy_font, and tried again on the next call if that copy came back
  // null.
  auto& copy = fonts_[{font.obj.iUniq, font.face.get()}];
  if (!copy) copy = copy_font(font);
  return copy;
}

// Calls play in recording order, so later drawing covers earlier drawing in each band as it would
// on the page. The result counts the calls that reached the band: three calls with one outside it
// give 2.
std::size_t PageRecording::play(Canvas& canvas, const Band& band) {
  std::size_t played = 0;
  for (auto& call : calls_) played += call->play(canvas, band) ? 1 : 0;
  return played;
}

BOOL PageRecording::stroke_path(Path& path, Clip& clip, Xform* xform, Brush& brush, POINTL* brush_origin,
                                LINEATTRS& line, MIX mix) {
  // Each drawing method builds its call and hands it to keep, whose result is the canvas's BOOL.
  return keep(std::make_unique<StrokePathCall>(path, clip, xform, brush, brush_origin, line, mix));
}

BOOL PageRecording::fill_path(Path& path, Clip& clip, Brush& brush, POINTL* brush_origin, MIX mix, FLONG options) {
  return keep(std::make_unique<FillPathCall>(path, clip, brush, brush_origin, mix, options));
}

BOOL PageRecording::stroke_and_fill_path(Path& path, Clip& clip, Xform* xform, Brush& stroke, LINEATTRS& line,
                                         Brush& fill, POINTL* brush_origin, MIX mix, FLONG options) {
  return keep(
      std::make_unique<StrokeAndFillPathCall>(path, clip, xform, stroke, line, fill, brush_origin, mix, options));
}

BOOL PageRecording::paint(Clip& clip, Brush& brush, POINTL* brush_origin, MIX mix) {
  return keep(std::make_unique<PaintCall>(clip, brush, brush_origin, mix));
}

BOOL PageRecording::bit_blt(SURFOBJ* source, SURFOBJ* mask, Clip& clip, XLATEOBJ* xlate, RECTL* target_rect,
                            POINTL* source_point, POINTL* mask_point, Brush* brush, POINTL* brush_origin, ROP4 rop4) {
  return keep(std::make_unique<BitBltCall>(source, mask, clip, xlate, target_rect, source_point, mask_point, brush,
                                           brush_origin, rop4));
}

BOOL PageRecording::copy_bits(SURFOBJ* source, Clip& clip, XLATEOBJ* xlate, RECTL* target_rect, POINTL* source_point) {
  return keep(std::make_unique<CopyBitsCall>(source, clip, xlate, target_rect, source_point));
}

BOOL PageRecording::stretch_blt(SURFOBJ* source, SURFOBJ* mask, Clip& clip, XLATEOBJ* xlate,
                                COLORADJUSTMENT* adjustment, POINTL* halftone_origin, RECTL* target_rect,
                                RECTL* source_rect, POINTL* mask_point, ULONG mode) {
  return keep(std::make_unique<StretchBltCall>(source, mask, clip, xlate, adjustment, halftone_origin, target_rect,
                                               source_rect, mask_point, mode));
}

BOOL PageRecording::transparent_blt(SURFOBJ* source, Clip& clip, XLATEOBJ* xlate, RECTL* target_rect,
                                    RECTL* source_rect, ULONG transparent_color) {
  return keep(std::make_unique<TransparentBltCall>(source, clip, xlate, target_rect, source_rect, transparent_color));
}

BOOL PageRecording::text_out(Text& text, Clip& clip, RECTL* extra, RECTL* opaque_rect, Brush& fore, Brush* opaque,
                             POINTL* brush_origin, MIX mix) {
  // Text without a font cannot be recorded and is refused before anything is copied.
  if (!text.font) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return keep(std::make_unique<TextOutCall>(text, font_for(*text.font), clip, extra, opaque_rect, fore, opaque,
                                            brush_origin, mix));
}

}  // namespace winplat::gdi
