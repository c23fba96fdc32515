#pragma once
// The engine's side of the driver-interface objects. Each record starts with the object the driver sees,
// so the engine finds its record again from the driver's pointer; a tag rejects foreign pointers.
// Surfaces and palettes are GDI objects with handles; the others live as long as the drawing call that
// hands them to the driver (paths from CLIPOBJ_ppoGetPath until EngDeletePath).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/gdi_handles.h"
#include "gdi/winddi.h"

namespace winplat::gdi {

// Records of driver-interface objects carry these tags in their second member.
enum class Tag : std::uint32_t {
  path = 0x48544150,   // "PATH"
  clip = 0x50494C43,   // "CLIP"
  brush = 0x48535242,  // "BRSH"
  xlate = 0x54414C58,  // "XLAT"
  xform = 0x4D524658,  // "XFRM"
  font = 0x544E4F46,   // "FONT"
  text = 0x54585453,   // "STXT"
};

// ---- Surfaces and palettes (GDI objects) ------------------------------------------------------------
class PaletteObject;

class WINPLAT_VISIBLE SurfaceObject : public GdiObject {
 public:
  SURFOBJ so{};
  std::vector<std::uint64_t> bits;  // engine-owned pixel rows (8-byte aligned)
  FLONG hooks = 0;                  // drawing entries the driver asked for (EngAssociateSurface)
  bool associated = false;
  bool banding = false;             // EngMarkBandingSurface
  // The colours of an application bitmap drawn on in place; null for the engine's palette of the format.
  std::shared_ptr<PaletteObject> palette;
};
WINPLAT_VISIBLE std::shared_ptr<SurfaceObject> surface_object(HSURF surface);
// The surface behind a locked or engine-given SURFOBJ, or null.
WINPLAT_VISIBLE std::shared_ptr<SurfaceObject> surface_object(const SURFOBJ* so);

class WINPLAT_VISIBLE PaletteObject : public GdiObject {
 public:
  ULONG mode = 0;
  std::vector<ULONG> colors;  // PAL_INDEXED entries, 0x00BBGGRR as in a PALETTEENTRY
  FLONG masks[3] = {};        // PAL_BITFIELDS red, green, blue
};
WINPLAT_VISIBLE std::shared_ptr<PaletteObject> palette_object(HPALETTE palette);

// A colour (0x00BBGGRR) in a palette's device format, and back.
WINPLAT_VISIBLE ULONG device_color(const PaletteObject& palette, ULONG rgb);
WINPLAT_VISIBLE ULONG rgb_color(const PaletteObject& palette, ULONG device);

// ---- Paths ---------------------------------------------------------------------------------------------
struct PathRecord {
  FLONG flags = 0;
  std::vector<POINTFIX> points;
};

struct ClipLineEntry {
  POINTFIX a{};
  POINTFIX b{};
  LONG style_state = 0;
  std::vector<RUN> runs;
};

struct Path {
  PATHOBJ obj{};
  Tag tag = Tag::path;
  std::vector<PathRecord> records;  // as PATHOBJ_bEnum hands them out
  std::size_t next_record = 0;
  std::vector<ClipLineEntry> clip_lines;
  std::size_t next_line = 0;
  std::size_t next_run = 0;
};
WINPLAT_VISIBLE Path* path_of(PATHOBJ* ppo);

// Builds a path figure by figure, in 28.4 device coordinates.
class WINPLAT_VISIBLE PathBuilder {
 public:
  void move_to(POINTFIX p);
  void line_to(POINTFIX p);
  void bezier_to(POINTFIX c1, POINTFIX c2, POINTFIX p);
  void close_figure();
  std::unique_ptr<Path> finish();

 private:
  void end_figure(bool closed);
  PathRecord& record_for(bool bezier);

  std::unique_ptr<Path> path_ = std::make_unique<Path>();
  bool in_figure_ = false;
  std::size_t figure_start_ = 0;  // first record of the open figure
  POINTFIX start_{};
  POINTFIX current_{};
  ULONG curves_ = 0;
};

// The path flattened to line segments (Béziers subdivided), one polyline per figure.
struct Polyline {
  std::vector<POINTFIX> points;
  bool closed = false;
};
WINPLAT_VISIBLE std::vector<Polyline> flatten(const Path& path);

// ---- Clipping -------------------------------------------------------------------------------------------
struct Clip {
  CLIPOBJ obj{};
  Tag tag = Tag::clip;
  std::vector<RECTL> rects;  // the region in bands: top to bottom, left to right, not overlapping
  std::vector<RECTL> order;  // enumeration in progress
  std::size_t next = 0;
};
WINPLAT_VISIBLE Clip* clip_of(CLIPOBJ* pco);

// Rectangles of a union of rectangles, banded as a region is.
WINPLAT_VISIBLE std::vector<RECTL> region_from(const std::vector<RECTL>& rects);
// The smallest rectangle around them; empty for none.
WINPLAT_VISIBLE RECTL region_bounds(const std::vector<RECTL>& rects);
// No clipping inside bounds (DC_TRIVIAL), one rectangle (DC_RECT) or a region (DC_COMPLEX, or DC_RECT
// when the region is one rectangle).
WINPLAT_VISIBLE void set_trivial(Clip& clip, const RECTL& bounds);
WINPLAT_VISIBLE void set_region(Clip& clip, const std::vector<RECTL>& rects);
WINPLAT_VISIBLE bool clip_contains(const Clip& clip, LONG x, LONG y);

// ---- Brushes, colour translation, transforms --------------------------------------------------------------
struct Xlate {
  XLATEOBJ obj{};
  Tag tag = Tag::xlate;
  std::shared_ptr<PaletteObject> source;
  std::shared_ptr<PaletteObject> target;
  std::vector<ULONG> table;
};
WINPLAT_VISIBLE Xlate* xlate_of(XLATEOBJ* pxlo);
// Translation between two palettes: a table for an indexed source, trivial between equal formats.
WINPLAT_VISIBLE std::unique_ptr<Xlate> make_xlate(std::shared_ptr<PaletteObject> source,
                                                  std::shared_ptr<PaletteObject> target);

struct Brush {
  BRUSHOBJ obj{};
  Tag tag = Tag::brush;
  ULONG rgb = 0;                          // the application's colour, 0x00BBGGRR
  ULONG background_rgb = 0x00FFFFFF;      // where a hatch or 1-bit pattern shows its background
  PFN_DrvRealizeBrush realize = nullptr;  // the driver's entry, when it has one
  SURFOBJ* target = nullptr;
  HSURF pattern = nullptr;
  HSURF mask = nullptr;
  XLATEOBJ* xlate = nullptr;
  ULONG hatch = HS_DDI_MAX;  // below HS_DDI_MAX: the pattern is one of the driver's hatch surfaces
  std::vector<std::unique_ptr<std::uint64_t[]>> realizations;
};
WINPLAT_VISIBLE Brush* brush_of(BRUSHOBJ* pbo);

struct Xform {
  XFORMOBJ obj{};
  Tag tag = Tag::xform;
  XFORML m{1, 0, 0, 1, 0, 0};
};
WINPLAT_VISIBLE Xform* xform_of(XFORMOBJ* pxo);

// ---- Fonts and strings -------------------------------------------------------------------------------------
class FontFace;  // FreeType face behind a FONTOBJ

struct GlyphEntry {
  GLYPHDATA data{};
  std::vector<std::uint64_t> bits;  // GLYPHBITS block
  std::unique_ptr<Path> path;
};

struct FontRequest {
  std::u16string face = u"DejaVu Sans";
  LONG pixel_height = 0;  // em height in device pixels
  LONG weight = 400;
  bool italic = false;
  LONG resolution = 600;  // device dots per inch
  bool height_is_cell = false;  // pixel_height is the character cell (ascent + descent), not the em
};

// A font's em and character cell in device pixels, rounded from the face's design units.
struct FontCell {
  LONG em = 0;
  LONG ascent = 0;
  LONG descent = 0;
};

struct WINPLAT_VISIBLE Font {
  Font();
  ~Font();
  FONTOBJ obj{};
  Tag tag = Tag::font;
  std::shared_ptr<FontFace> face;  // shared_ptr keeps the record standard-layout with every library
  std::vector<std::uint64_t> ifi;  // IFIMETRICS with its names behind it
  Xform notional_to_device;
  FontCell cell;
  std::vector<std::pair<ULONG, std::unique_ptr<GlyphEntry>>> glyphs;  // by mode << 31 | glyph index
};
WINPLAT_VISIBLE Font* font_of(FONTOBJ* pfo);

// The installed font that fontconfig picks for the request, or null with the reason in *error.
WINPLAT_VISIBLE std::unique_ptr<Font> open_font(const FontRequest& request, std::string* error);
// How often this process asked fontconfig for a face; each face (family, weight, slant) is asked once.
WINPLAT_VISIBLE unsigned long fontconfig_lookups();
// The glyph index of a character (0 when the font lacks it).
WINPLAT_VISIBLE HGLYPH glyph_index(Font& font, char32_t character);
// The glyph data of one glyph in FO_GLYPHBITS or FO_PATHOBJ form, or null.
WINPLAT_VISIBLE GLYPHDATA* glyph_data(Font& font, ULONG mode, HGLYPH glyph);

struct Text {
  STROBJ obj{};
  Tag tag = Tag::text;
  Font* font = nullptr;
  ULONG glyph_mode = FO_GLYPHBITS;  // what STROBJ_bEnum puts in pgdf
  std::u16string characters;
  std::vector<GLYPHPOS> positions;
  bool enumerated = false;
};
WINPLAT_VISIBLE Text* text_of(STROBJ* pstro);
// A string laid out from its origin (the base line's left end) by the glyphs' advances.
WINPLAT_VISIBLE std::unique_ptr<Text> make_text(Font& font, std::u16string_view characters, POINTL origin);

}  // namespace winplat::gdi
