#pragma once
// A page's drawing calls kept for later: a banding device records its page and plays it once per band;
// the page renderer plays it into one bitmap of the whole page.

#include <map>
#include <memory>
#include <vector>

#include "gdi/banding/canvas.h"

namespace winplat::gdi {

class WINPLAT_VISIBLE PageRecording final : public Canvas {
 public:
  explicit PageRecording(SIZEL page_size);
  ~PageRecording() override;
  PageRecording(const PageRecording&) = delete;
  PageRecording& operator=(const PageRecording&) = delete;

  SIZEL page_size() const { return page_size_; }
  std::size_t calls() const { return calls_.size(); }

  // Each call keeps deep copies of everything it is handed and answers TRUE; FALSE with the last error when
  // an argument cannot be kept (a source that is not an engine bitmap, a translation the engine did not make).
  BOOL stroke_path(Path& path, Clip& clip, Xform* xform, Brush& brush, POINTL* brush_origin, LINEATTRS& line,
                   MIX mix) override;
  BOOL fill_path(Path& path, Clip& clip, Brush& brush, POINTL* brush_origin, MIX mix, FLONG options) override;
  BOOL stroke_and_fill_path(Path& path, Clip& clip, Xform* xform, Brush& stroke, LINEATTRS& line, Brush& fill,
                            POINTL* brush_origin, MIX mix, FLONG options) override;
  BOOL paint(Clip& clip, Brush& brush, POINTL* brush_origin, MIX mix) override;
  BOOL bit_blt(SURFOBJ* source, SURFOBJ* mask, Clip& clip, XLATEOBJ* xlate, RECTL* target_rect, POINTL* source_point,
               POINTL* mask_point, Brush* brush, POINTL* brush_origin, ROP4 rop4) override;
  BOOL copy_bits(SURFOBJ* source, Clip& clip, XLATEOBJ* xlate, RECTL* target_rect, POINTL* source_point) override;
  BOOL stretch_blt(SURFOBJ* source, SURFOBJ* mask, Clip& clip, XLATEOBJ* xlate, COLORADJUSTMENT* adjustment,
                   POINTL* halftone_origin, RECTL* target_rect, RECTL* source_rect, POINTL* mask_point,
                   ULONG mode) override;
  BOOL transparent_blt(SURFOBJ* source, Clip& clip, XLATEOBJ* xlate, RECTL* target_rect, RECTL* source_rect,
                       ULONG transparent_color) override;
  BOOL text_out(Text& text, Clip& clip, RECTL* extra, RECTL* opaque_rect, Brush& fore, Brush* opaque,
                POINTL* brush_origin, MIX mix) override;

  // Plays, in recording order, every call whose clip reaches into the band, moved into band coordinates
  // (brush and halftone origins stay page-relative). Answers how many calls were played.
  std::size_t play(Canvas& canvas, const Band& band);

  class Call;  // one recorded drawing call

 private:
  BOOL keep(std::unique_ptr<Call> call);
  std::shared_ptr<Font> font_for(const Font& font);

  SIZEL page_size_;
  std::vector<std::unique_ptr<Call>> calls_;
  // One copy per font and page, found by the original's iUniq and face.
  std::map<std::pair<ULONG, const FontFace*>, std::shared_ptr<Font>> fonts_;
};

}  // namespace winplat::gdi
