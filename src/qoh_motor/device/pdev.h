#pragma once
// The device record: one per enabled device, the state every entry point of the graphics DLL works on.
// The engine holds it only as the opaque device handle; the check tags let each entry reject a foreign one.

#include <cstdint>

#include "definition/plotter_definition.h"
#include "driver_devmode.h"
#include "gdi/winddi.h"
#include "page_geometry.h"

inline constexpr std::uint32_t kPdevTag = 0x746F6C50u;     // "Plot"
inline constexpr std::uint32_t kPdevTagSize = 6216;
inline constexpr std::uint32_t kPdevEndTag = 0x56454450u;  // "PDEV"

// Flags bits.
inline constexpr std::uint32_t kBitmapOutputBusy = 0x1;
inline constexpr std::uint32_t kPixelPlacementZero = 0x2;
inline constexpr std::uint32_t kInputWindowSet = 0x4;
inline constexpr std::uint32_t kTransparentModeOn = 0x8;
inline constexpr std::uint32_t kJobHeaderWritten = 0x10;
// A framed job ticket opened the job, so its end line belongs at the document end; kept like
// kJobHeaderWritten.
inline constexpr std::uint32_t kJobTicketWritten = 0x20;
inline constexpr std::uint32_t kJobFailed = 0x80000000u;

inline constexpr std::uint32_t kSpoolBufferUsed = 32768;
inline constexpr std::uint32_t kSpoolBufferAllocated = 32784;

// Orientation, turning and plot area of the page, in micrometres unless said otherwise.
struct PageLayout {
  std::uint16_t LayoutFlags;  // 0x1 "RO90", 0x2 x scale backwards, 0x4 y scale backwards
  std::uint8_t Turned;        // 1 when the printer turns the page
  std::uint8_t Reserved3;
  std::int32_t ExtentX, ExtentY;
  std::int32_t PrintLeft, PrintTop, PaperWidth, PaperLength;  // logical orientation
  std::int32_t OffsetX, OffsetY;
  std::int32_t SpanX, SpanY;
  std::int32_t PrintWidth, PrintHeight;
  std::int32_t OffsetX2, OffsetY2;
  std::uint8_t TurnMode;  // 0 not turned, 1 turned, 2 turned with bands from the right edge backwards
};

// HP-GL/2 line attribute state as last written on the page.
inline constexpr int kMaxStyleValues = 20;
struct LineAttributes {
  float CurrentPenWidth;  // device pixels of the last "PW"
  float WideLineWidth;    // 0.35 mm in pixels: wider pens count as wide
  float ThinLineWidth;    // 0.26 mm in pixels: hatch lines
  std::int32_t LastJoin, LastEndCap;  // engine codes last written in "LA"; -1 after the defaults
  float LastMiterLimit;
  std::uint32_t StyleFlags;  // start-gap bit 0x4 of the last user line type
  std::int32_t StyleCount;
  std::int32_t StyleValues[kMaxStyleValues];
  std::int32_t LastPatternLength;
  std::int32_t StyleUnit;         // pixels per style unit of cosmetic styled lines
  std::uint16_t LineTypeState;    // 0 solid "LT", 1 user type "LT1", anything else unknown
};

// Pens defined on the current page: "NP" 256, then one "PC" per new colour.
struct PenTable {
  std::uint16_t PenCursor;
  std::uint16_t PenCount;
  std::uint16_t PenTableSize;
  std::uint8_t PenColours[256][4];  // B, G, R, 0; entry 0 unused
};
static_assert(sizeof(PenTable) == 1030);

// Raster fill patterns defined on the plotter, most recently used first.
struct PatternCacheEntry {
  std::uint16_t Slot;  // the "RF" index 1..8
  std::uint16_t PatternId;
};
inline constexpr int kPatternCacheSlots = 8;

// Brush and raster working state that outlives single drawing calls.
struct RasterStateRecord {
  std::uint8_t* PatternBuffer;  // owned
  std::uint32_t PatternBufferSize;
  // Cached values reset with each surface.
  std::uint32_t CachedBrushId;
  std::uint32_t CachedColour;
  std::uint32_t CachedFormat;
  // Scratch bitmaps of vector mode: colour 0, 8, BMF_4BPP, 1; monochrome 0, 2, BMF_1BPP, 255.
  std::uint32_t ScratchFlags;
  std::uint32_t ScratchColourCount;
  std::uint32_t ScratchFormat;
  std::uint32_t ScratchWhite;
  // Palette entries 0 and 1 of two-colour glyph bitmaps during one text call.
  std::uint32_t TextBackColour;
  std::uint32_t TextForeColour;
};

class RowWorkers;
class SpoolWriter;

// Raster band state of raster mode.
struct BandState {
  std::uint32_t BandFormat;  // always BMF_24BPP
  std::uint8_t* TurnBuffer;  // owned; one printer row of a turned page
  std::uint8_t* TurnRow;     // TurnBuffer on a turned page, else null
  std::int32_t BandRows;
  std::int32_t BandStride;
  std::int32_t BandBytes;
  std::int32_t TurnBufferSize;
  RowWorkers* Workers;  // owned; started with the first long run of rows, kept for the bands after it
  // The surface holds only the page background since it stood at LastBandUniq: a page starting then
  // need not clear it again.
  bool LeftClear;
};

// One palette slot of bitmap output: 256 entries of R, G, B, spare.
inline constexpr std::uint32_t kDirectColourPalette = 0x1000000;
struct RasterPalette {
  std::uint8_t Entries[256][4];
  std::uint32_t Count;  // 0 none, kDirectColourPalette for a 24-bit source
};

// The owned pointers (DocumentName, HostVersionText, HostBuildText, BitExpansionTable, PenTable and the
// raster state's PatternBuffer) are LocalAlloc blocks: the record's release frees them with LocalFree.
struct PDEV {
  std::uint32_t Tag;
  std::uint32_t TagSize;
  std::uint32_t Flags;
  char16_t* DocumentName;  // owned
  char* HostVersionText;   // owned
  char* HostBuildText;     // owned
  HDEV EngineDevice;
  HSURF Surface;
  HPALETTE DefaultPalette;  // owned
  SURFOBJ* CurrentSurfObj;
  HANDLE PrinterHandle;

  // Bitmap output (palettes, PCL mode, tiled blits).
  SURFOBJ* BlitTarget;
  std::uint32_t PaletteSelect;  // 0: PaletteA was sent last, 1: PaletteB
  std::uint32_t PaletteAdjustOff;
  RasterPalette PaletteA;
  RasterPalette PaletteB;
  std::uint32_t PaletteConvert;
  std::uint32_t PalettePending;
  std::uint32_t BlitTile;

  PlotterDefinition* Definition;  // points to DefinitionBlock
  std::uint8_t* SpoolBuffer;      // owned
  std::uint32_t SpoolCount;
  SpoolWriter* SpoolThread;       // owned; null until raster output starts one, and on a single processor

  DriverDevMode DevMode;  // the first 3416 bytes hold the validated copy
  PageGeometry Geometry;
  PageLayout Layout;
  std::uint32_t Resolution;
  std::int32_t PageHeightPixels;
  std::int32_t PageWidthPixels;
  POINTL BrushOrigin;
  POINTL PalettePoint;
  std::int32_t InputWindow[4];  // left, top, right, bottom of the last "IW"

  std::uint8_t* BitExpansionTable;  // owned, built on first use
  ::RasterStateRecord* RasterState;   // points to RasterStateRecord below
  ::PenTable* PenTable;               // owned, built on first use
  std::int32_t CurrentPen;

  std::uint8_t SegmentMode;  // 0 none, 1 "BR" open, 2 "PE" open
  std::int32_t PenIsDown;
  std::int32_t CurrentX;
  std::int32_t CurrentY;

  std::int16_t MergeMode;
  std::int16_t LastRop;
  std::int16_t FillTypeState;
  std::int16_t MinWindowSize;
  std::uint16_t PatternIdCounter;

  ::LineAttributes LineAttributes;
  PatternCacheEntry PatternCache[kPatternCacheSlots];

  std::int32_t BandingOn;
  std::int32_t BandsDown;
  std::int32_t BandHeight;
  std::int32_t BandOriginX;
  std::int32_t BandOriginY;
  BandState Band;
  std::uint32_t LastBandUniq;
  std::int32_t PendingWhiteRows;
  std::int32_t RasterGraphicsOn;

  std::int32_t HasColourAdjustment;
  std::int32_t PageStarted;
  std::int32_t CopyBitsPending;
  HSURF HatchSurfaces[6];
  std::int32_t EngineCallDepth;
  std::uint32_t JobId;
  std::uint32_t EndTag;

  ::RasterStateRecord RasterStateRecord;
  PlotterDefinition DefinitionBlock;
};

// The device behind a surface object, or null (last error ERROR_INVALID_HANDLE) for a foreign or missing one;
// null too once the engine reports the job aborted, which marks the job failed.
PDEV* ValidatePdev(SURFOBJ* surface);

// Output modes of the job's DEVMODE.
inline bool IsRasterMode(const PDEV& pdev) { return pdev.DevMode.OutputMode == 1; }
inline bool IsJobFailed(const PDEV& pdev) { return (pdev.Flags & kJobFailed) != 0; }

// Banding of the surface: a positive height switches it on.
void SetBanding(PDEV* pdev, std::int32_t band_height, std::int32_t bands_down);
