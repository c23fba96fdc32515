#pragma once
// Colour adjustment, grey conversion and the column turners of turned pages.
// Pixels are three bytes blue, green, red (the engine's 24-bit layout); a colour read as a 32-bit number
// has red in bits 16-23.

#include <cstdint>

#include "device/pdev.h"

// One device colour (blue in the low byte) in place: pens, brushes, text colours and palette entries.
void ApplyGreyConversion(PDEV* pdev, std::uint32_t* colour, bool force_grey, bool skip_adjustment);

// The neutral settings of the job's colour adjustment.
inline constexpr std::uint32_t kNeutralIntensity = 10000;

// Channel intensity: below 10000 towards white, above towards black; the result is clamped to a byte,
// since the settings accept intensities far outside the range the formula was made for.
std::uint8_t AdjustChannelIntensity(std::uint8_t channel, std::uint32_t intensity);
void AdjustContrast(std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue, std::int32_t amount);
void AdjustSaturation(std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue, std::int32_t amount);
void AdjustBrightness(std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue, std::int32_t amount);

// Hue 0..1 (-1 when undefined), saturation and lightness 0..1.
struct HslColour {
  float Hue;
  float Saturation;
  float Lightness;
};
HslColour RgbToHsl(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
void HslToRgb(const HslColour& hsl, std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue);

// Intensities, contrast, saturation, brightness, in that order, on one blue-green-red pixel.
void ApplyColourAdjustments(std::uint8_t* pixel, const PDEV* pdev);

// The colour adjustment as one table per channel: what ApplyColourAdjustments makes of each channel value.
struct ChannelTables {
  std::uint8_t Blue[256];
  std::uint8_t Green[256];
  std::uint8_t Red[256];
};
// False, and the tables untouched, when the adjustment mixes the channels (a saturation change does): a pixel
// then has to be adjusted whole.
bool MakeChannelTables(const COLORADJUSTMENT& adjustment, ChannelTables* tables);

inline std::uint8_t GreyValue(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  return static_cast<std::uint8_t>((30 * red + 59 * green + 11 * blue) / 100);
}

// Options of ConvertRasterRow.
inline constexpr std::uint32_t kConvertSwap = 0x1;               // red first
inline constexpr std::uint32_t kConvertAdjust = 0x2;             // the job's colour adjustment
inline constexpr std::uint32_t kConvertBackgroundToWhite = 0x4;  // only with kConvertAdjust
inline constexpr std::uint32_t kConvertGrey = 0x8;               // one grey byte per pixel

// One row of blue-green-red pixels into the printer's order and depth; source and destination may be the
// same row (grey output then shrinks the row to a third in place).
void ConvertRasterRow(const PDEV* pdev, const std::uint8_t* source, std::int32_t count, std::uint8_t* destination,
                      std::uint8_t background, std::uint32_t options);

// Takes one column of a bitmap (or, at 4 and 1 bits, one byte column) as printer rows.
struct ColumnTurner {
  PDEV* Pdev;                  // owner of the bit-expansion table
  const std::uint8_t* Source;  // first row of the next column; advanced by each call
  std::uint8_t* Destination;   // the output row, or the first of the output rows
  std::int32_t SourceStep;     // bytes from one source row to the next
  std::int32_t OutputPitch;    // > 0: the next column is to the left; 4 and 1 bits: distance of the rows
  std::int32_t Count;          // source rows, the pixels of an output row
  std::int32_t Phase;          // 1 bit: position of the first output pixel in the first output byte
};

inline constexpr std::uint32_t kBitExpansionTableSize = 2048;
// Entry 8 * v + k holds bit k of v; a LocalAlloc block, or null when memory is short.
std::uint8_t* BuildBitExpansionTable();

int RotateRow24(ColumnTurner* turner);
int RotateRow8(ColumnTurner* turner);
int RotateRow4(ColumnTurner* turner);
int RotateRow1(ColumnTurner* turner);  // 0 when the bit-expansion table cannot be built
