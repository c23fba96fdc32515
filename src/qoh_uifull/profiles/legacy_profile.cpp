/*
 * Converts a legacy settings record into the driver's DriverDevMode. ConvertLegacyProfile copies
 * the raw record into a LegacySettingsRecord and builds the conversion tables for its model kind.
 * It then runs the converters, each writing its own group of fields. The tables turn old indexes
 * into new values: indexes beyond a table read 0, and per-model unset markers become kNotSet.
 * Fields that no converter writes keep whatever devMode already held.
 */
#include "profiles/legacy_profile.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include "settings/description_parse.h"
#include "settings/number_text.h"

namespace {

// A run of table values: from..to counting up, or the single value when both are equal.
struct Run {
  std::int32_t from;
  std::int32_t to;
};
constexpr Run One(std::int32_t value) { return {value, value}; }

// Stored as an ordinary value at the end of the media tables.
constexpr std::int32_t kListEnd = -9999;
// A stored resolution of 999 is kept as is in d.Resolution, but the public resolution fields get
// 600 in its place.
constexpr std::uint16_t kNeverSetResolution = 999;
constexpr std::uint16_t kResolutionFor999 = 600;
// Public paper code = converted paper list + 258, so list 0 gives 258.
constexpr std::uint16_t kPaperCodeBase = 258;
// The old paper list index that converts to 0; the indexes above it move down by one.
constexpr std::uint16_t kOldPaperListGap = 25;

// Writes the runs in order from index 0. For example, {0,2} then {10,13} give 0,1,2,10,11,12,13.
// Values past the capacity are dropped silently, and unwritten slots keep their earlier value.
void Fill(std::int32_t (&table)[kLegacyTableCapacity], std::initializer_list<Run> runs) {
  int index = 0;
  for (const Run& run : runs) {
    for (std::int32_t value = run.from; value <= run.to && index < kLegacyTableCapacity; ++value) {
      table[index++] = value;
    }
  }
}

// Entry `index` of a table; beyond the table reads 0 like the unlisted entries.
std::int32_t Entry(const std::int32_t (&table)[kLegacyTableCapacity], std::int64_t index) {
  // The 64-bit index lets a negative or oversized record value fall into the 0 case instead of
  // reading outside the table.
  return index >= 0 && index < kLegacyTableCapacity ? table[index] : 0;
}

// The 1-based position of the first media source whose text reads as the number; 0 when none does.
std::int32_t MediaSourcePosition(const PrinterDescription* description, std::int32_t number) {
  // With no description or no media list, no position is found and 0 is returned.
  if (!description || !description->MediaList) return 0;
  // Bounded by both the described count and the fixed capacity of MediaList.
  for (std::int32_t i = 0; i < description->MSrcNum && i < kMaxMediaSources; ++i) {
    const MediaDefinition& entry = description->MediaList[i];
    // The name is read up to its first null, or as the whole array when it has none.
    const std::u16string_view field(entry.Name, std::size(entry.Name));
    // Source 12 matched by a name reading "12" at index 3 gives position 4.
    if (TextToInt(field.substr(0, field.find(u'\0')), 10) == number) return i + 1;
  }
  return 0;
}

// Turns a table's unset marker into kNotSet; any other value passes through unchanged.
std::int32_t UnlessEqual(std::uint16_t value, std::int32_t unset) { return value == unset ? kNotSet : value; }

void ConvertPublicPart(const LegacySettingsRecord& r, const LegacyConversionTables& t, DriverDevMode& d) {
  DEVMODEW& dm = d.dmPublic;
  // Any nonzero old orientation means portrait.
  dm.dmOrientation = r.orientation != 0 ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
  dm.dmCollate = static_cast<std::int16_t>(r.collate);
  dm.dmCopies = static_cast<std::int16_t>(r.copies);
  d.Copy = r.copies;
  d.Color = Entry(t.color, r.colorIndex);
  // Only table value 0 means colour; every other value is monochrome.
  dm.dmColor = d.Color == 0 ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
  d.Resolution = r.resolution;
  const std::uint16_t dpi = r.resolution == kNeverSetResolution ? kResolutionFor999 : r.resolution;
  dm.dmPrintQuality = static_cast<std::int16_t>(dpi);
  dm.dmYResolution = static_cast<std::int16_t>(dpi);
  d.PaperList = LegacyPaperList(r.paperList);
  dm.dmPaperSize = static_cast<std::int16_t>(d.PaperList + kPaperCodeBase);
}

void ConvertMedia(const LegacySettingsRecord& r, const LegacyConversionTables& t, DriverDevMode& d,
                  const PrinterDescription* description) {
  const std::int32_t source = Entry(t.paperSource, r.paperSourceIndex);
  // The converted source is offset by DMBIN_USER for the public field; the private field gets its
  // media list position.
  d.dmPublic.dmDefaultSource = static_cast<std::int16_t>(source + DMBIN_USER);
  d.CurPaperSource = MediaSourcePosition(description, source);
  // The record carries its own marker for no media; that marker converts to kNotSet instead of
  // going through the table.
  d.MediaType = r.mediaIndex == r.noMediaIndex ? kNotSet : Entry(t.media, r.mediaIndex);
}

void ConvertLayout(const LegacySettingsRecord& r, const LegacyConversionTables& t, DriverDevMode& d) {
  // Indexes at or above the bound become kNotSet; the lower ones go through the quality table,
  // which maps 0..2 to themselves.
  d.Quality = r.quality < t.qualityBound ? Entry(t.quality, r.quality) : kNotSet;
  // A mirror value below the bound is copied as is, without a table.
  d.Mirror = r.mirror < t.mirrorBound ? r.mirror : kNotSet;
  d.Alignment = UnlessEqual(r.alignment, t.alignmentUnset);
  d.Rotation = UnlessEqual(r.rotation, t.rotationUnset);
  d.CutMethod = UnlessEqual(r.cutMethod, t.cutMethodUnset);
  // The unset marker is checked before the table lookup, so it never reaches the table.
  d.PrintContent = r.printContent == t.printContentUnset ? kNotSet : Entry(t.printContent, r.printContent);
  d.TicketAv = r.ticketAv;
  d.OutputMode = r.outputMode;
  d.Reserved840 = static_cast<std::int16_t>(r.reserved840);
  d.Reserved242 = static_cast<std::int16_t>(r.reserved242);
  d.PaperWidthUm = r.paperWidthUm;
  d.PaperLengthUm = r.paperLengthUm;
  d.PaperNum = static_cast<std::int16_t>(r.paperNum);
  d.UseMargins = r.useMargins;
  d.UnitsMM = r.unitsMM;
  d.ScaleX = r.scaleX;
  d.ScaleY = r.scaleY;
  d.HShiftAv = r.hShiftAv;
  d.VShiftAv = r.vShiftAv;
  d.LEdgeAv = r.lEdgeAv;
  d.TEdgeAv = r.tEdgeAv;
  d.HorizontalShift = static_cast<std::int16_t>(r.horizontalShift);
  d.VerticalShift = static_cast<std::int16_t>(r.verticalShift);
  d.EdgeLeadVal = r.edgeLeadVal;
  d.EdgeTrailVal = r.edgeTrailVal;
  d.CutLength = r.cutLength;
  // Only scale modes 0 and 1 are kept; anything else becomes kNotSet.
  d.ScaleMode = r.scaleMode < 2 ? r.scaleMode : kNotSet;
  d.ScaleMedia = r.scaleMedia;
  d.KeepRatio = r.keepRatio;
  d.ShortFirst = r.shortFirst;
  d.Reserved892 = r.reserved892;
  d.TMar = r.tMar;
  d.LMar = r.lMar;
  d.RMar = r.rMar;
  d.BMar = r.bMar;
  d.InkedArea = r.inkedArea;
  // Poster mode is never taken from the record, and the size always comes from the stored private
  // fields.
  d.PosterMode = kNotSet;
  d.UseDevModeSize = kStoredPrivateSize;
}

void ConvertColorAdjustment(const LegacySettingsRecord& r, DriverDevMode& d) {
  COLORADJUSTMENT& ca = d.ColorAdjustment;
  ca.caRedGamma = r.redGamma;
  ca.caGreenGamma = r.greenGamma;
  ca.caBlueGamma = r.blueGamma;
  ca.caContrast = static_cast<SHORT>(r.contrast);
  ca.caBrightness = static_cast<SHORT>(r.brightness);
  ca.caColorfulness = static_cast<SHORT>(r.colorfulness);
}

void ConvertFinishing(const LegacySettingsRecord& r, DriverDevMode& d) {
  d.FoldedAv = r.foldedAv;
  d.CDTAv = r.cdtAv;
  d.HVSAv = r.hvsAv;
  d.IRTAv = r.irtAv;
  d.FoldMethod = r.foldMethod;
  d.PortraitFold = r.portraitFold;
  d.FoldOption = r.foldOption;
  d.DeliveryOption = r.deliveryOption;
  d.BindingEdge = r.bindingEdge;
  d.BindingEdgeValue = r.bindingEdgeValue;
  d.FoldPackSize = r.foldPackSize;
  d.WPack = r.wPack;
  d.LPack = r.lPack;
  d.Iso = r.iso;
  d.Ansi = r.ansi;
  d.Archi = r.archi;
  d.Jis = r.jis;
}

void ConvertJobValues(const LegacySettingsRecord& r, DriverDevMode& d) {
  // The user name is read up to its first null, or as the whole array when it has none.
  const std::u16string_view name(r.userName, std::size(r.userName));
  SetTextField(d.UserName, name.substr(0, name.find(u'\0')));
  // Model kind 2 at the lowest accounting levels kept no identifiers.
  if (r.modelKind == 2 && r.accountingLevel < 2) {
    d.AccountIdNumber = static_cast<std::uint32_t>(kNotSet);
    d.UserIdNumber = static_cast<std::uint32_t>(kNotSet);
  } else {
    // The identifiers are also written as decimal text; in the branch above, the text fields are
    // left untouched.
    d.AccountIdNumber = static_cast<std::uint32_t>(r.accountIdNumber);
    d.UserIdNumber = static_cast<std::uint32_t>(r.userIdNumber);
    SetTextField(d.AccountID, IntToDecimalText(r.accountIdNumber));
    SetTextField(d.UserID, IntToDecimalText(r.userIdNumber));
  }
  d.AccountingChoice = r.accountingChoice;
  d.ToInbox = r.toInbox;
  d.NumJobs = r.numJobs;
  // Only the value 1 keeps the stamp details; any other value clears stamping and its position,
  // font and grey.
  if (r.stamping == 1) {
    d.Stamping = 1;
    d.StampPos = r.stampPos;
    d.StampFont = r.stampFont;
    d.StampGrey = r.stampGrey;
    d.StampNum = r.stampNum;
  } else {
    d.Stamping = 0;
    d.StampPos = d.StampFont = d.StampGrey = kNotSet;
    d.StampNum = 0;
  }
}

}  // namespace

std::uint16_t LegacyPaperList(std::uint16_t oldIndex) {
  // Example: 24 stays 24, 25 becomes 0, 26 becomes 25.
  if (oldIndex == kOldPaperListGap) return 0;
  return oldIndex > kOldPaperListGap ? static_cast<std::uint16_t>(oldIndex - 1) : oldIndex;
}

void BuildLegacyConversionTables(std::int32_t modelKind, LegacyConversionTables& t) {
  // Zeroing first makes every slot that Fill doesn't reach read 0.
  std::memset(&t, 0, sizeof t);
  // Quality, mirror, alignment, rotation and cut method are the same for every model kind.
  Fill(t.quality, {{0, 2}});
  t.qualityBound = 3;
  t.mirrorBound = 3;
  t.alignmentUnset = 9;
  t.rotationUnset = 6;
  t.cutMethodUnset = 0;
  const Run laterMedia = {29, 35};
  // Kinds 1, 8 and 25 return with their own tables; every other kind takes the common colour and
  // print content tables and then its own source and media tables below.
  switch (modelKind) {
    case 1:
    case 8:
      Fill(t.color, {{0, 2}});
      t.printContentUnset = 6;
      Fill(t.printContent, {{0, 5}});
      // The paper source table becomes 0,1,2,10,11,12,13,15,… so old index 3 converts to source
      // 10.
      Fill(t.paperSource, {{0, 2}, {10, 13}, {15, 18}, {20, 23}, {25, 29}});
      Fill(t.media, {{0, 8}, One(10), {13, 15}, laterMedia, One(kListEnd)});
      return;
    case 25:
      Fill(t.color, {{1, 2}});
      t.printContentUnset = 3;
      Fill(t.printContent, {{2, 3}});
      Fill(t.paperSource, {{0, 6}, {10, 29}, {35, 36}, One(33), {67, 69}, One(38)});
      Fill(t.media, {{135, 155}});
      return;
    default: break;
  }
  Fill(t.color, {{1, 2}});
  t.printContentUnset = 3;
  // The print content table reads 2,3,0,3,4,5, one value per old index.
  Fill(t.printContent, {{2, 3}, One(0), {3, 5}});
  switch (modelKind) {
    case 4:
      Fill(t.paperSource, {{0, 29}, One(38)});
      Fill(t.media, {One(23), One(17), One(26), One(24), {18, 22}, One(10), {13, 15}, laterMedia, One(kListEnd)});
      break;
    case 5:
    case 6:
      Fill(t.paperSource, {{0, 6}, {10, 29}, {27, 29}, One(38)});
      // The kNotSet run sits at index 6, so old media index 6 converts to kNotSet.
      Fill(t.media, {One(23), One(17), One(26), One(28), One(20), One(27), One(kNotSet), {21, 22}, One(10), {13, 15},
                     laterMedia, One(kListEnd)});
      break;
    default:
      Fill(t.paperSource, {{0, 2}, {10, 29}, One(38)});
      Fill(t.media, {One(23), One(17), One(24), {18, 22}, One(25), One(kNotSet), {13, 15}, laterMedia,
                     One(kListEnd)});
      break;
  }
}

void ConvertLegacyProfile(const void* record, DriverDevMode* devMode, const PrinterDescription* description) {
  // A null record or a null devMode leaves everything unchanged.
  if (!record || !devMode) return;
  LegacySettingsRecord r;
  // The caller's buffer must hold at least sizeof(LegacySettingsRecord) bytes; copying gives typed
  // access whatever the buffer's alignment.
  std::memcpy(&r, record, sizeof r);
  LegacyConversionTables tables;
  // The tables depend only on the model kind stored in the record.
  BuildLegacyConversionTables(r.modelKind, tables);
  ConvertPublicPart(r, tables, *devMode);
  ConvertMedia(r, tables, *devMode, description);
  ConvertLayout(r, tables, *devMode);
  ConvertColorAdjustment(r, *devMode);
  ConvertFinishing(r, *devMode);
  ConvertJobValues(r, *devMode);
}
