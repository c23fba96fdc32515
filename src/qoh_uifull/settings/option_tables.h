#pragma once
// The constant tables behind the option lists of the dialog controls: per control the option values with
// their text ids and icons, the names of the media sources, and the media types of the older models.
// Text ids are string ids of the language DLLs and of the module's own string table; icon ids are icon
// resources of the module; -1 means none.

#include <cstdint>
#include <span>

// The dialog controls that show option lists.
namespace option_control {
inline constexpr std::int32_t kResolution = 1000;
inline constexpr std::int32_t kMediaSource = 1004;
inline constexpr std::int32_t kColour = 1018;
inline constexpr std::int32_t kPrintContent = 1022;
inline constexpr std::int32_t kQuality = 1024;
inline constexpr std::int32_t kRotation = 1036;
inline constexpr std::int32_t kAlignment = 1037;
inline constexpr std::int32_t kDuplex = 1087;
inline constexpr std::int32_t kFoldMethod = 1090;
inline constexpr std::int32_t kMirror = 1099;
inline constexpr std::int32_t kCutSize = 1116;
inline constexpr std::int32_t kFoldOrientation = 1143;
inline constexpr std::int32_t kResolutionAlt = 1276;
inline constexpr std::int32_t kFinisher = 1281;
inline constexpr std::int32_t kColourFeel = 1311;
inline constexpr std::int32_t kRgbInput = 1315;
inline constexpr std::int32_t kRenderingIntent = 1317;
inline constexpr std::int32_t kPoster = 2000;
inline constexpr std::int32_t kStampPosition = 3226;
inline constexpr std::int32_t kStampFontSize = 3227;
inline constexpr std::int32_t kStampGrey = 3228;
inline constexpr std::int32_t kFoldConfiguration = 3468;
inline constexpr std::int32_t kFinisherFoldConfiguration = 3469;
inline constexpr std::int32_t kPageCorner = 3473;
inline constexpr std::int32_t kFinisherAlt = 3536;
inline constexpr std::int32_t kFoldOptions = 3541;
inline constexpr std::int32_t kPageCornerAlt = 3551;
inline constexpr std::int32_t kFoldmate = 9999;  // pseudo control: the one "Use Jiv Foldmate" entry
}  // namespace option_control

// Icon of a value that no table row holds, and of the pseudo control.
inline constexpr std::int32_t kUnknownOptionIcon = 133;
inline constexpr std::int32_t kPrinterDefaultIcon = 185;
// Text of the pseudo control's one entry.
inline constexpr std::int32_t kFoldmateText = 7487;

struct OptionRow {
  std::int32_t value;  // 9999: the printer's default
  std::int32_t textId;
  std::int32_t colourIcon;
  std::int32_t greyIcon;
};
static_assert(sizeof(OptionRow) == 16);

struct MediaNameRow {
  std::int32_t value;
  std::int32_t textId;
};
static_assert(sizeof(MediaNameRow) == 8);

// The rows of the control's table (the duplex icons by orientation, the colour-feel texts by model
// code); empty for a control without a table.
std::span<const OptionRow> OptionTableFor(std::int32_t control, std::int32_t modelCode, bool landscape);

// The first row holding the value, or nullptr.
const OptionRow* FindOptionRow(std::span<const OptionRow> rows, std::int32_t value);
const MediaNameRow* FindMediaNameRow(std::span<const MediaNameRow> rows, std::int32_t value);

// The 72 named media sources.
std::span<const MediaNameRow> MediaSourceNameTable();

// The media types of model codes 22 and 27, of 23 and of 25.
std::span<const MediaNameRow> MediaTypesOfModel22();
std::span<const MediaNameRow> MediaTypesOfModel23();
std::span<const MediaNameRow> MediaTypesOfModel25();
