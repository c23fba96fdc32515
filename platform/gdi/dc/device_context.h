#pragma once
// The application side of the graphics engine: device contexts and the drawing objects selected into
// them. A printer device context owns the printer handle, the graphics driver's device (PDEV) and the
// printer interface DLL that receives the document events; a memory device context draws into the bitmap
// selected into it; a window's device context logs its drawing calls. Every object is a GDI object in the
// process's handle table.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gdi/engine.h"
#include "gdi/wingdi.h"
#include "spooler/winddiui.h"

namespace winplat::gdi::dc {

// ---- Drawing objects ---------------------------------------------------------------------------------------
class PenObject : public GdiObject {
 public:
  DWORD style = PS_SOLID;     // the whole style word: kind, end cap, join, type
  DWORD width = 0;            // logical units; 0 is the thinnest line
  COLORREF color = 0;
  std::vector<DWORD> user_style;  // PS_USERSTYLE dash and gap lengths, logical units
  bool extended = false;          // made by ExtCreatePen

  DWORD kind() const { return style & PS_STYLE_MASK; }
  bool geometric() const { return (style & PS_TYPE_MASK) == PS_GEOMETRIC; }
};

class BrushObject : public GdiObject {
 public:
  UINT style = BS_SOLID;
  COLORREF color = 0;
  ULONG hatch = 0;
  std::shared_ptr<BitmapObject> pattern;  // BS_PATTERN and BS_DIBPATTERN
  bool monochrome_pattern = false;        // a 1-bit device bitmap: its bits take the text and background colours
};

class FontObject : public GdiObject {
 public:
  LOGFONTW logfont{};
  std::vector<BYTE> description() const override {
    const auto* bytes = reinterpret_cast<const BYTE*>(&logfont);
    return {bytes, bytes + sizeof logfont};
  }
};

// A region in device coordinates, as banded rectangles.
class RegionObject : public GdiObject {
 public:
  std::vector<RECTL> rects;
};

// ---- Device contexts ------------------------------------------------------------------------------------------
struct Selected {
  HGDIOBJ handle = nullptr;
  std::shared_ptr<GdiObject> object;
};

// What SaveDC keeps and RestoreDC brings back.
struct DcState {
  Selected pen;
  Selected brush;
  Selected font;
  Selected bitmap;
  Selected palette;  // DEFAULT_PALETTE until SelectPalette
  std::optional<std::vector<RECTL>> clip;  // device coordinates; none: the whole surface
  int rop2 = R2_COPYPEN;
  int fill_mode = ALTERNATE;
  int bk_mode = OPAQUE;
  COLORREF bk_color = RGB(255, 255, 255);
  COLORREF text_color = RGB(0, 0, 0);
  UINT text_align = TA_LEFT | TA_TOP | TA_NOUPDATECP;
  int stretch_mode = BLACKONWHITE;
  POINT brush_origin{0, 0};
  int map_mode = MM_TEXT;
  POINT window_org{0, 0};
  POINT viewport_org{0, 0};
  SIZE window_ext{1, 1};
  SIZE viewport_ext{1, 1};
  POINT position{0, 0};  // the current position, logical units
  // Halftoning of stretched blits: size, no flags, device illuminant, linear gammas, full range.
  COLORADJUSTMENT color_adjustment{sizeof(COLORADJUSTMENT), 0, 0, 10000, 10000, 10000, 0, 10000, 0, 0, 0, 0};
};

// One step of a path under construction, in 28.4 device coordinates.
struct PathStep {
  enum Kind { move, line, bezier, close } kind = move;
  POINTFIX points[3] = {};
};

class DeviceContext : public GdiObject {
 public:
  ~DeviceContext() override;

  HDC handle = nullptr;
  DcState state;
  std::vector<DcState> saved;

  // A window's device context records its drawing calls (see window_records.h) instead of drawing.
  HWND window = nullptr;

  // Printer device contexts
  bool information_only = false;  // CreateICW: queries, no drawing and no documents
  HANDLE printer = nullptr;
  std::u16string printer_name;
  std::vector<BYTE> devmode;  // the DEVMODE the device was enabled with
  std::shared_ptr<Driver> driver;
  std::unique_ptr<Device> device;
  HMODULE interface_module = nullptr;
  PFN_DrvDocumentEvent document_event = nullptr;
  enum class Document { none, open, page } document = Document::none;
  DWORD job_id = 0;

  // The engine font of the selected font at the current scale, kept while they stay the same
  std::unique_ptr<Font> font;
  LOGFONTW font_logfont{};
  LONG font_height = 0;
  TEXTMETRICW font_metrics{};  // device units

  // Path bracket (BeginPath .. EndPath), and the path it leaves for StrokePath and FillPath
  enum class PathState { none, open, closed } path_state = PathState::none;
  std::vector<PathStep> path;

  bool printing() const { return device != nullptr && !information_only; }
  // A memory device context: it draws into the bitmap selected into it.
  bool memory() const { return device == nullptr && window == nullptr; }
  bool draws_pixels() const { return printing() || memory(); }
  // The bitmap selected into a memory device context, or null.
  std::shared_ptr<BitmapObject> bitmap() const { return std::dynamic_pointer_cast<BitmapObject>(state.bitmap.object); }
};

// The size of the device's surface or of a memory context's bitmap; empty without one.
SIZEL surface_size(const DeviceContext& dc);

// The device context behind a handle, or null with ERROR_INVALID_HANDLE set.
std::shared_ptr<DeviceContext> dc_of(HDC hdc);
// The printer or memory device context behind a handle that may draw pixels, or null with the last error set.
std::shared_ptr<DeviceContext> drawing_dc_of(HDC hdc);
// Selects the default pen, brush, font and palette into a new device context and enters it into the
// handle table; its handle.
HDC enter_dc(std::shared_ptr<DeviceContext> dc);

// Raises a document event in the printer interface DLL, as GDI does; DOCUMENTEVENT_SUCCESS (1) when the DLL
// has no DrvDocumentEvent.
int raise_document_event(DeviceContext& dc, int event, ULONG in_size, PVOID in, ULONG out_size, PVOID out);

}  // namespace winplat::gdi::dc
