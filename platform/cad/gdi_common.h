#pragma once
// What every GDI device of the kit shares: the printer DC it plots on, the output buffer that collects
// vectors until they are drawn, the rendition current on the DC, the device configuration and the action
// table through which plug-ins replace operations.
//
// Kit coordinates grow upwards from the page's bottom edge; the DC's grow downwards: a kit y becomes the
// DC's yFudge() - y.

#include <cstdint>
#include <vector>

#include "cad/ht_action_table.h"
#include "cad/ht_error.h"

// The device's settings from the plot configuration: the two image quality levels (1 to 6; 0 not set).
struct HT_Device_Configuration {
  std::uint8_t raster_quality = 0;
  std::uint8_t ole_quality = 0;
};

// Vectors waiting to be drawn, in the clip current when they were buffered (the device flushes before it
// changes the clip).
class WINPLAT_VISIBLE HT_Output_Buffer {
 public:
  struct Line {
    std::vector<POINT> points;  // DC coordinates
  };
  void add(Line line) { pending_.push_back(std::move(line)); }
  bool empty() const { return pending_.empty(); }
  // Draws the pending vectors on `dc`; false when a drawing call failed (the rest are still drawn).
  bool flush(HDC dc);
  // Forgets the pending vectors.
  void reset() { pending_.clear(); }

 private:
  std::vector<Line> pending_;
};

class WINPLAT_VISIBLE GDI_Common {
 public:
  GDI_Common();
  virtual ~GDI_Common();
  GDI_Common(const GDI_Common&) = delete;
  GDI_Common& operator=(const GDI_Common&) = delete;

  // The printer DC the device plots on (null before a plotter definition is set); drawing goes to the same DC.
  HDC plotter_dc() const { return dc_; }
  HDC drawing_dc() const { return dc_; }
  int yFudge() const;

  HT_Output_Buffer& output_buffer() { return buffer_; }
  // Draws the output buffer's vectors.
  bool flush_output_buffer();

  // Clips the DC to the rendition's clip polygon (or to nothing); a no-op when it is already current.
  void make_rendition_current(const HT_Rendition* rendition);
  const HT_Rendition* current_rendition() const { return current_; }

  HT_Device_Configuration& device_configuration() { return configuration_; }
  HT_Action_Table& action_table() { return actions_; }
  const HT_Ptr<HT_Error_Handler>& error_handler() const { return errors_; }
  void set_error_handler(HT_Ptr<HT_Error_Handler> errors) { errors_ = std::move(errors); }
  const HT_Renderer_Options& renderer_options() const { return options_; }
  void set_renderer_options(const HT_Renderer_Options& options) { options_ = options; }

 protected:
  // Takes the DC (deleting the one before).
  void adopt_dc(HDC dc);

 private:
  HDC dc_ = nullptr;
  HT_Output_Buffer buffer_;
  const HT_Rendition* current_ = nullptr;
  HT_Device_Configuration configuration_;
  HT_Action_Table actions_;
  HT_Ptr<HT_Error_Handler> errors_;
  HT_Renderer_Options options_;
};

// DC coordinates of a kit point on `device` (truncated).
WINPLAT_VISIBLE POINT DcPoint(const GDI_Common& device, HT_Point point);
