#pragma once
// The engine side of a printer graphics DLL: loading and enabling the driver, its devices (PDEVs) with
// their surfaces, the document and page flow, escapes, and the drawing calls handed to the driver's
// hooked entries. What the driver does not hook, the engine draws itself (the Eng* calls). On a banding
// surface the page is recorded and played once per band at the page's end.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "gdi/banding/canvas.h"
#include "gdi/coverage/coverage.h"
#include "gdi/engine_objects.h"

namespace winplat::gdi {

class PageRecording;

class WINPLAT_VISIBLE Driver {
 public:
  // Loads a graphics DLL by file name from the driver folder, asks DrvQueryDriverInfo whether it runs in
  // user mode and enables it (DrvEnableDriver). Null with the reason in *error.
  static std::shared_ptr<Driver> load(std::u16string_view file_name, std::string* error);
  ~Driver();  // DrvDisableDriver, then the module is unloaded
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  template <class F>
  F entry(ULONG index) const {
    return index < entries_.size() ? reinterpret_cast<F>(entries_[index]) : nullptr;
  }
  ULONG version() const { return version_; }

 private:
  Driver() = default;
  HMODULE module_ = nullptr;
  std::array<PFN, INDEX_LAST + 1> entries_{};
  ULONG version_ = 0;
  bool enabled_ = false;
};

class WINPLAT_VISIBLE Device : public Canvas {
 public:
  // DrvEnablePDEV with the job's DEVMODE and the printer handle, DrvCompletePDEV and DrvEnableSurface.
  // Null with the reason in *error.
  static std::unique_ptr<Device> enable(std::shared_ptr<Driver> driver, const DEVMODEW* devmode, HANDLE printer,
                                        std::u16string_view device_name, std::string* error);
  ~Device() override;  // DrvDisableSurface and DrvDisablePDEV
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  HDEV handle() { return reinterpret_cast<HDEV>(this); }
  const std::shared_ptr<Driver>& driver() const { return driver_; }
  DHPDEV pdev() const { return pdev_; }
  SURFOBJ* surface() const { return surface_; }
  const GDIINFO& gdi_info() const { return gdi_info_; }
  const DEVINFO& dev_info() const { return dev_info_; }
  HSURF hatch_surface(ULONG hatch) const { return hatch < HS_DDI_MAX ? hatches_[hatch] : nullptr; }

  BOOL start_doc(std::u16string_view document_name, DWORD job_id);
  // Starts the page's recording when the surface is a banding one (or pages are kept).
  BOOL start_page();
  // On a banding surface: DrvStartBanding, the page played once per band, DrvNextBand until the driver
  // answers the end origin (-1, -1); then DrvSendPage.
  BOOL send_page();
  BOOL end_doc(FLONG flags);
  // A DEVMODE change between pages: a new PDEV, DrvResetPDEV(old, new), the old one disabled.
  bool reset(const DEVMODEW* devmode, std::string* error);
  ULONG escape(ULONG escape, ULONG in_size, PVOID in, ULONG out_size, PVOID out);
  void abort() { aborted_ = true; }
  bool aborted() const { return aborted_; }

  // Gives a brush its target surface and the driver's DrvRealizeBrush.
  void prepare(Brush& brush);
  // DrvGetGlyphMode's answer for a font (FO_GLYPHBITS when the driver has no such entry).
  ULONG glyph_mode(Font& font);

  // Drawing calls in page coordinates: to the driver's entry when the surface hooks it, else to the engine;
  // on a banding surface they are recorded for the page's bands.
  BOOL stroke_path(Path& path, Clip& clip, Xform* xform, Brush& brush, POINTL* brush_origin, LINEATTRS& line,
                   MIX mix) override;
  BOOL fill_path(Path& path, Clip& clip, Brush& brush, POINTL* brush_origin, MIX mix, FLONG options) override;
  BOOL stroke_and_fill_path(Path& path, Clip& clip, Xform* xform, Brush& stroke, LINEATTRS& line, Brush& fill,
                            POINTL* brush_origin, MIX mix, FLONG options) override;
  BOOL paint(Clip& clip, Brush& brush, POINTL* brush_origin, MIX mix) override;
  BOOL bit_blt(SURFOBJ* source, SURFOBJ* mask, Clip& clip, XLATEOBJ* xlate, RECTL* target_rect,
               POINTL* source_point, POINTL* mask_point, Brush* brush, POINTL* brush_origin, ROP4 rop4) override;
  BOOL copy_bits(SURFOBJ* source, Clip& clip, XLATEOBJ* xlate, RECTL* target_rect, POINTL* source_point) override;
  BOOL stretch_blt(SURFOBJ* source, SURFOBJ* mask, Clip& clip, XLATEOBJ* xlate, COLORADJUSTMENT* adjustment,
                   POINTL* halftone_origin, RECTL* target_rect, RECTL* source_rect, POINTL* mask_point,
                   ULONG mode) override;
  BOOL transparent_blt(SURFOBJ* source, Clip& clip, XLATEOBJ* xlate, RECTL* target_rect, RECTL* source_rect,
                       ULONG transparent_color) override;
  BOOL text_out(Text& text, Clip& clip, RECTL* extra, RECTL* opaque_rect, Brush& fore, Brush* opaque,
                POINTL* brush_origin, MIX mix) override;

  // How many drawing calls went to the engine because the surface does not hook them.
  int engine_drawn() const { return engine_drawn_; }

  // Keeps every page's recording, banded or not, for a preview (the page renderer plays it).
  void keep_pages(bool keep) { keep_pages_ = keep; }
  // The recording of the page sent last while pages are kept, or null.
  std::shared_ptr<PageRecording> last_page() const { return last_page_; }

  // Upper bound on the bands of one page: more than the page has pixels along its longer side, twice over.
  // A driver that never answers the end origin stops here.
  ULONG band_limit() const;

 private:
  // The device's surface now: the driver's hooked entries, else the engine. During a band, coordinates are
  // band-relative and the engine gets brush origins moved onto the band.
  class Output final : public Canvas {
   public:
    explicit Output(Device& device) : device_(device) {}
    BOOL stroke_path(Path& path, Clip& clip, Xform* xform, Brush& brush, POINTL* brush_origin, LINEATTRS& line,
                     MIX mix) override;
    BOOL fill_path(Path& path, Clip& clip, Brush& brush, POINTL* brush_origin, MIX mix, FLONG options) override;
    BOOL stroke_and_fill_path(Path& path, Clip& clip, Xform* xform, Brush& stroke, LINEATTRS& line, Brush& fill,
                              POINTL* brush_origin, MIX mix, FLONG options) override;
    BOOL paint(Clip& clip, Brush& brush, POINTL* brush_origin, MIX mix) override;
    BOOL bit_blt(SURFOBJ* source, SURFOBJ* mask, Clip& clip, XLATEOBJ* xlate, RECTL* target_rect,
                 POINTL* source_point, POINTL* mask_point, Brush* brush, POINTL* brush_origin, ROP4 rop4) override;
    BOOL copy_bits(SURFOBJ* source, Clip& clip, XLATEOBJ* xlate, RECTL* target_rect,
                   POINTL* source_point) override;
    BOOL stretch_blt(SURFOBJ* source, SURFOBJ* mask, Clip& clip, XLATEOBJ* xlate, COLORADJUSTMENT* adjustment,
                     POINTL* halftone_origin, RECTL* target_rect, RECTL* source_rect, POINTL* mask_point,
                     ULONG mode) override;
    BOOL transparent_blt(SURFOBJ* source, Clip& clip, XLATEOBJ* xlate, RECTL* target_rect, RECTL* source_rect,
                         ULONG transparent_color) override;
    BOOL text_out(Text& text, Clip& clip, RECTL* extra, RECTL* opaque_rect, Brush& fore, Brush* opaque,
                  POINTL* brush_origin, MIX mix) override;

   private:
    // The driver's entry for a hooked drawing call, or null when the engine draws it.
    template <class F>
    F hooked(FLONG hook, ULONG index);
    EngineCanvas engine();
    bool driver_fills(FLONG options) const;
    using Coverage = std::function<bool(const ClipArea&, const SpanSink&)>;
    BOOL paint_coverage(const Coverage& cover, Clip& clip, Brush& brush, POINTL* brush_origin, MIX mix);

    Device& device_;
  };

  explicit Device(std::shared_ptr<Driver> driver);
  bool enable_pdev(const DEVMODEW* devmode, std::string* error);
  bool enable_surface(std::string* error);
  void disable();
  BOOL without_surface() const;
  bool banding() const;
  // The page in device pixels (GDIINFO), or the surface's size when the driver gave none.
  SIZEL page_size() const;
  // Records the call on a banding surface (or while pages are kept) and draws it unless the surface bands.
  template <class Call>
  BOOL draw(Call call);
  // The band loop of a recorded page.
  BOOL play_bands(PageRecording* page);

  std::shared_ptr<Driver> driver_;
  HANDLE printer_ = nullptr;
  std::u16string device_name_;
  DHPDEV pdev_ = nullptr;
  HSURF surface_handle_ = nullptr;
  SURFOBJ* surface_ = nullptr;
  GDIINFO gdi_info_{};
  DEVINFO dev_info_{};
  std::array<HSURF, HS_DDI_MAX> hatches_{};
  bool aborted_ = false;
  int engine_drawn_ = 0;
  Output output_{*this};
  std::unique_ptr<PageRecording> recording_;  // the page being drawn, while one is recorded
  std::shared_ptr<PageRecording> last_page_;
  bool keep_pages_ = false;
  POINTL band_origin_{0, 0};  // of the band being played
};

// The device behind an engine device handle, or null.
WINPLAT_VISIBLE Device* device_of(HDEV hdev);

}  // namespace winplat::gdi
