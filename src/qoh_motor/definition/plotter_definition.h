#pragma once
// What the graphics DLL knows of the printer model: a compact block built from the printer definition
// record when a device is enabled, held inside the device record. Assembled per device, never shared.

#include <cstddef>
#include <cstdint>

#include "gdi/winddi.h"

struct UiDefRecord;

// PFlags bits.
inline constexpr std::uint32_t kPlotBeziers = 0x1;
inline constexpr std::uint32_t kPlotPalettePush = 0x2;
inline constexpr std::uint32_t kPlotWindingFill = 0x4;
inline constexpr std::uint32_t kPlotAllRops = 0x10;
inline constexpr std::uint32_t kPlotOpaqueGlyphs = 0x20;
inline constexpr std::uint32_t kPlotPixelPlacement = 0x40;
// MFlags bits.
inline constexpr std::uint32_t kModelAdaptiveOnePlane = 0x1;
inline constexpr std::uint32_t kModelAdaptiveThreePlanes = 0x2;
inline constexpr std::uint32_t kModelPrinterScalesBitmaps = 0x4;
inline constexpr std::uint32_t kModelHatchSurfaces = 0x8;
inline constexpr std::uint32_t kModelNoMarginLayout = 0x10;

struct PlotterDefinition {
  std::uint8_t PlotLanguage;
  std::uint32_t PFlags;
  std::uint32_t MFlags;
  COLORINFO ColorInfo;
  std::uint16_t HalftoneStrength;
  std::uint16_t HalftoneMetricStrength;
  std::uint8_t TextMode;
  std::uint8_t DeclineRichPatterns;
  std::uint8_t ResolutionClass;
  std::uint8_t ScaleClass;
  std::uint8_t TicketKind;  // 0 older header, 1 ticket in 8-bit text, 2 ticket in UTF-16
  std::uint8_t TicketMajor;
  std::uint8_t TicketMinor;
  std::uint16_t MaxSubPolygons;
  std::uint32_t MaxPolygonPoints;
  std::uint32_t BitmapScaleNum;
  std::uint32_t BitmapScaleDen;
  std::uint16_t MaxQualityNumber;
  std::uint32_t BandMemoryMegabytes;
  std::uint32_t MinPenWidth;  // micrometres; used as a float
  std::uint32_t StampInHeader;
  std::int32_t JobInfoInDevMode;
  std::int32_t ModelCode;
  std::int32_t TopMargin;
  std::int32_t ParkboxSupport;
  std::int32_t PresentBorder;
  std::int32_t BackchannelValueB;
  std::int32_t BackchannelValueA;
  std::int32_t BackchannelFlag;
};

static_assert(offsetof(PlotterDefinition, PlotLanguage) == 0);
static_assert(offsetof(PlotterDefinition, PFlags) == 4);
static_assert(offsetof(PlotterDefinition, MFlags) == 8);
static_assert(offsetof(PlotterDefinition, ColorInfo) == 12);
static_assert(offsetof(PlotterDefinition, HalftoneStrength) == 132);
static_assert(offsetof(PlotterDefinition, HalftoneMetricStrength) == 134);
static_assert(offsetof(PlotterDefinition, TextMode) == 136);
static_assert(offsetof(PlotterDefinition, DeclineRichPatterns) == 137);
static_assert(offsetof(PlotterDefinition, ResolutionClass) == 138);
static_assert(offsetof(PlotterDefinition, ScaleClass) == 139);
static_assert(offsetof(PlotterDefinition, TicketKind) == 140);
static_assert(offsetof(PlotterDefinition, TicketMajor) == 141);
static_assert(offsetof(PlotterDefinition, TicketMinor) == 142);
static_assert(offsetof(PlotterDefinition, MaxSubPolygons) == 144);
static_assert(offsetof(PlotterDefinition, MaxPolygonPoints) == 148);
static_assert(offsetof(PlotterDefinition, BitmapScaleNum) == 152);
static_assert(offsetof(PlotterDefinition, BitmapScaleDen) == 156);
static_assert(offsetof(PlotterDefinition, MaxQualityNumber) == 160);
static_assert(offsetof(PlotterDefinition, BandMemoryMegabytes) == 164);
static_assert(offsetof(PlotterDefinition, MinPenWidth) == 168);
static_assert(offsetof(PlotterDefinition, StampInHeader) == 172);
static_assert(offsetof(PlotterDefinition, JobInfoInDevMode) == 176);
static_assert(offsetof(PlotterDefinition, ModelCode) == 180);
static_assert(offsetof(PlotterDefinition, TopMargin) == 184);
static_assert(offsetof(PlotterDefinition, ParkboxSupport) == 188);
static_assert(offsetof(PlotterDefinition, PresentBorder) == 192);
static_assert(offsetof(PlotterDefinition, BackchannelValueB) == 196);
static_assert(offsetof(PlotterDefinition, BackchannelValueA) == 200);
static_assert(offsetof(PlotterDefinition, BackchannelFlag) == 204);
static_assert(sizeof(PlotterDefinition) == 208);

// The block from a record, or the built-in defaults without one.
void LoadPlotterDefinition(const UiDefRecord* record, PlotterDefinition* definition);
void SetDefaultColorInfo(COLORINFO* colour_info);

// Model codes whose controllers always pass the firmware check and carry backchannel job values.
bool IsBackchannelModel(std::int32_t model_code);

// Accessors the other parts of the driver use.
inline std::uint8_t GetTicketKind(const PlotterDefinition& d) { return d.TicketKind; }
inline std::uint32_t GetBandMemoryMegabytes(const PlotterDefinition& d) { return d.BandMemoryMegabytes; }
inline float GetMinimumPenWidth(const PlotterDefinition& d) { return static_cast<float>(d.MinPenWidth); }
inline bool HasPlotFlag(const PlotterDefinition& d, std::uint32_t bit) { return (d.PFlags & bit) != 0; }
inline bool HasModelFlag(const PlotterDefinition& d, std::uint32_t bit) { return (d.MFlags & bit) != 0; }
// No-margin layout: off whenever the printer presents a border.
inline bool UsesNoMarginLayout(const PlotterDefinition& d) {
  return d.PresentBorder != 2 && HasModelFlag(d, kModelNoMarginLayout);
}
