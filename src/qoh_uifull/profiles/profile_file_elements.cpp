/*
 * Defines the fixed table of profile-text elements. Each row gives an element's name, its kind of
 * value, the byte offset of the field it fills, a text's length in units, and the rule the reader
 * applies, with that rule's bounds. The offset macros compute every offset at compile time with
 * offsetof, so a row keeps following its field if the field moves within the record. A
 * compile-time check confirms that each field, sized by its kind, ends inside the record it
 * belongs to, and a second check fixes the row count. ProfileElements hands the table out in
 * writing order.
 */
#include "profiles/profile_file_elements.h"

#include <cstddef>
#include <iterator>

#include "settings/driver_devmode.h"
#include "sheet/stamp_settings.h"

namespace {

// Where a value lives: a field of the settings record, of its public part or its colour adjustment, or of
// the stamp record; the units of a text field.
#define FIELD_AT(field) static_cast<std::uint16_t>(offsetof(DriverDevMode, field))
// Adds the field's offset within DEVMODEW to the offset of dmPublic, so the result counts from the
// start of DriverDevMode, like FIELD_AT's, and one offset scheme serves both kinds of field.
#define PUBLIC_AT(field) static_cast<std::uint16_t>(offsetof(DriverDevMode, dmPublic) + offsetof(DEVMODEW, field))
// Same scheme for the COLORADJUSTMENT embedded as ColorAdjustment: for "Red", the offset of
// ColorAdjustment plus that of caRedGamma.
#define COLOUR_AT(field) \
  static_cast<std::uint16_t>(offsetof(DriverDevMode, ColorAdjustment) + offsetof(COLORADJUSTMENT, field))
// These offsets count from the start of StampSettings, not DriverDevMode. FieldsFit recognises
// them only by the kinds kStampInt and kStampText, so any row using STAMP_AT must use one of those
// kinds.
#define STAMP_AT(field) static_cast<std::uint16_t>(offsetof(StampSettings, field))
// Gives the number of char16_t units in an array field, terminator slot included. For example, a
// char16_t[64] field gives 64, which FieldBytes turns back into 128 bytes.
#define UNITS_OF(type, field) static_cast<std::uint16_t>(sizeof(type::field) / sizeof(char16_t))

using enum ProfileValueKind;
using enum ProfileReadRule;

// Row order is the order elements are written. PresBord is kNotWritten and sits last, after every
// written element. Rows that give no bounds leave first and second at 0. Adding or removing a row
// also requires changing the count asserted below.
constexpr ProfileElement kElements[] = {
    {u"Model", kModel, 0, 0, kModelCheck},
    {u"Orient", kInt16, PUBLIC_AT(dmOrientation), 0, kOneOf, 1, 2},
    {u"Collate", kInt16, PUBLIC_AT(dmCollate), 0, kOneOf, 0, 1},
    {u"PaperSource", kInt16, PUBLIC_AT(dmDefaultSource), 0, kRange, 256, 356},
    {u"TicketAv", kInt32, FIELD_AT(TicketAv), 0, kOneOf, 0, 1},
    {u"OutputMode", kInt32, FIELD_AT(OutputMode), 0, kOneOf, 0, 1},
    {u"Resolution", kUInt16, FIELD_AT(Resolution), 0, kResolution, 200, 9999},
    {u"Quality", kInt32, FIELD_AT(Quality), 0, kRange, 0, 9999},
    {u"PrintContent", kInt32, FIELD_AT(PrintContent), 0, kRange, 0, 9999},
    {u"LowerResolution", kInt32, FIELD_AT(LowerResolution), 0, kOneOf, 0, 1},
    {u"Extra180", kInt32, FIELD_AT(Extra180), 0, kOneOf, 0, 1},
    {u"CurPaperSource", kInt32, FIELD_AT(CurPaperSource), 0, kRange, 0, 9999},
    {u"MediaType", kInt32, FIELD_AT(MediaType), 0, kRange, 0, 9999},
    {u"CutMethod", kInt32, FIELD_AT(CutMethod), 0, kStore},
    {u"CutLength", kInt32, FIELD_AT(CutLength), 0, kStore},
    {u"Alignment", kInt32, FIELD_AT(Alignment), 0, kStore},
    {u"HorizontalShift", kInt16, FIELD_AT(HorizontalShift), 0, kStore},
    {u"VerticalShift", kInt16, FIELD_AT(VerticalShift), 0, kStore},
    {u"EdgeLeadVal", kInt32, FIELD_AT(EdgeLeadVal), 0, kStore},
    {u"EdgeTrailVal", kInt32, FIELD_AT(EdgeTrailVal), 0, kStore},
    {u"FinNon", kInt32, FIELD_AT(FinNon), 0, kStore},
    {u"Tdt", kInt32, FIELD_AT(Tdt), 0, kStore},
    {u"Ext", kInt32, FIELD_AT(Ext), 0, kStore},
    {u"FinVal", kInt32, FIELD_AT(FinVal), 0, kStore},
    {u"FoldPref", kInt32, FIELD_AT(FoldPref), 0, kStore},
    {u"FoldPos", kInt32, FIELD_AT(FoldPos), 0, kStore},
    {u"FoldOrien", kInt32, FIELD_AT(FoldOrien), 0, kStore},
    {u"FoldPack", kInt32, FIELD_AT(FoldPack), 0, kStore},
    {u"SupJFM", kInt32, FIELD_AT(SupJFM), 0, kKeepWhenAbsent},
    {u"Back", kInt32, FIELD_AT(Back), 0, kStore},
    {u"Lrt", kInt32, FIELD_AT(Lrt), 0, kStore},
    {u"Rotation", kInt32, FIELD_AT(Rotation), 0, kStore},
    {u"Mirror", kInt32, FIELD_AT(Mirror), 0, kStore},
    {u"ScaleX", kUInt16, FIELD_AT(ScaleX), 0, kStore},
    {u"ScaleY", kUInt16, FIELD_AT(ScaleY), 0, kStore},
    {u"ScaleXPrec", kUInt16, FIELD_AT(ScaleXPrec), 0, kStore},
    {u"ScaleYPrec", kUInt16, FIELD_AT(ScaleYPrec), 0, kStore},
    {u"ScaleMode", kInt32, FIELD_AT(ScaleMode), 0, kStore},
    {u"ScaleMedia", kInt32, FIELD_AT(ScaleMedia), 0, kStore},
    {u"DoubleScale", kDouble, FIELD_AT(DoubleScale), 0, kStore},
    {u"PaperList", kUInt16, FIELD_AT(PaperList), 0, kPaperSize},
    {u"UseMargins", kInt32, FIELD_AT(UseMargins), 0, kStore},
    {u"UnitsMM", kInt32, FIELD_AT(UnitsMM), 0, kStore},
    {u"HShiftAv", kInt32, FIELD_AT(HShiftAv), 0, kStore},
    {u"VShiftAv", kInt32, FIELD_AT(VShiftAv), 0, kStore},
    {u"LEdgeAv", kInt32, FIELD_AT(LEdgeAv), 0, kStore},
    {u"TEdgeAv", kInt32, FIELD_AT(TEdgeAv), 0, kStore},
    {u"KeepRatio", kInt32, FIELD_AT(KeepRatio), 0, kStore},
    {u"ShortFirst", kInt32, FIELD_AT(ShortFirst), 0, kStore},
    {u"Color", kInt32, FIELD_AT(Color), 0, kStore},
    {u"StrVerM", kInt32, FIELD_AT(StrVerM), 0, kStore},
    {u"Copy", kUInt16, FIELD_AT(Copy), 0, kCopies},
    {u"ToInbox", kInt32, FIELD_AT(ToInbox), 0, kStore},
    {u"PageOrder", kInt32, FIELD_AT(PageOrder), 0, kStore},
    {u"Red", kUInt16, COLOUR_AT(caRedGamma), 0, kStore},
    {u"Blue", kUInt16, COLOUR_AT(caBlueGamma), 0, kStore},
    {u"Green", kUInt16, COLOUR_AT(caGreenGamma), 0, kStore},
    {u"Contr", kInt16, COLOUR_AT(caContrast), 0, kStore},
    {u"Bright", kInt16, COLOUR_AT(caBrightness), 0, kStore},
    {u"Colorful", kInt16, COLOUR_AT(caColorfulness), 0, kStore},
    {u"FoldedAv", kInt32, FIELD_AT(FoldedAv), 0, kStore},
    {u"CDTAv", kInt32, FIELD_AT(CDTAv), 0, kStore},
    {u"HVSAv", kInt32, FIELD_AT(HVSAv), 0, kStore},
    {u"IRTAv", kInt32, FIELD_AT(IRTAv), 0, kStore},
    {u"LOTAv", kInt32, FIELD_AT(LOTAv), 0, kStore},
    {u"FoldMethod", kInt32, FIELD_AT(FoldMethod), 0, kStore},
    {u"PortraitFold", kInt32, FIELD_AT(PortraitFold), 0, kStore},
    {u"FoldOption", kInt32, FIELD_AT(FoldOption), 0, kStore},
    {u"DeliveryOption", kInt32, FIELD_AT(DeliveryOption), 0, kStore},
    {u"BindingEdge", kInt32, FIELD_AT(BindingEdge), 0, kStore},
    {u"BindingEdgeValue", kInt32, FIELD_AT(BindingEdgeValue), 0, kStore},
    {u"FoldPackSize", kInt32, FIELD_AT(FoldPackSize), 0, kStore},
    {u"WPack", kInt32, FIELD_AT(WPack), 0, kStore},
    {u"LPack", kInt32, FIELD_AT(LPack), 0, kStore},
    {u"FoldConf", kInt32, FIELD_AT(FoldConf), 0, kStore},
    {u"PageCorn", kInt32, FIELD_AT(PageCorn), 0, kStore},
    {u"TMar", kInt32, FIELD_AT(TMar), 0, kStore},
    {u"LMar", kInt32, FIELD_AT(LMar), 0, kStore},
    {u"RMar", kInt32, FIELD_AT(RMar), 0, kStore},
    {u"BMar", kInt32, FIELD_AT(BMar), 0, kStore},
    {u"Iso", kInt32, FIELD_AT(Iso), 0, kStore},
    {u"IsoA", kInt32, FIELD_AT(IsoA), 0, kStore},
    {u"IsoB", kInt32, FIELD_AT(IsoB), 0, kStore},
    {u"Ansi", kInt32, FIELD_AT(Ansi), 0, kStore},
    {u"Archi", kInt32, FIELD_AT(Archi), 0, kStore},
    {u"Jis", kInt32, FIELD_AT(Jis), 0, kStore},
    {u"Japan", kInt32, FIELD_AT(Japan), 0, kStore},
    {u"Media", kInt32, FIELD_AT(Media), 0, kStore},
    {u"NumJobs", kUInt16, FIELD_AT(NumJobs), 0, kNotRead},
    {u"InkedArea", kInt32, FIELD_AT(InkedArea), 0, kStore},
    {u"DuplexPos", kInt32, FIELD_AT(DuplexPos), 0, kStore},
    {u"ColorFeel", kInt32, FIELD_AT(ColorFeel), 0, kStore},
    {u"RGBInputData", kInt32, FIELD_AT(RGBInputData), 0, kStore},
    {u"RenderingIntent", kInt32, FIELD_AT(RenderingIntent), 0, kStore},
    {u"PosterMode", kInt32, FIELD_AT(PosterMode), 0, kStore},
    {u"Stamping", kInt32, FIELD_AT(Stamping), 0, kStore},
    {u"StampNum", kUInt16, FIELD_AT(StampNum), 0, kStore},
    {u"StampPos", kInt32, FIELD_AT(StampPos), 0, kStore},
    {u"StampFont", kInt32, FIELD_AT(StampFont), 0, kStore},
    {u"StampGrey", kInt32, FIELD_AT(StampGrey), 0, kStore},
    {u"StampExist", kInt32, FIELD_AT(StampExist), 0, kStore},
    {u"StDefDef", kStampInt, STAMP_AT(StDefDef), 0, kStampRule},
    {u"StPosDef", kStampInt, STAMP_AT(StPosDef), 0, kStampRule},
    {u"StFontNList", kStampInt, STAMP_AT(StFontNList), 0, kStampRule},
    {u"StFontDef", kStampInt, STAMP_AT(StFontDef), 0, kStampRule},
    {u"StText", kStampText, STAMP_AT(StText), UNITS_OF(StampSettings, StText), kStampRule},
    {u"ParkName", kText, FIELD_AT(ParkName), UNITS_OF(DriverDevMode, ParkName), kKeepWhenAbsent},
    {u"DirPrint", kInt32, FIELD_AT(DirPrint), 0, kStore},
    {u"LogUser", kInt32, FIELD_AT(LogUser), 0, kStore},
    {u"MediaDyn", kText, FIELD_AT(MediaDyn), UNITS_OF(DriverDevMode, MediaDyn), kKeepWhenAbsent},
    {u"CpszName", kText, FIELD_AT(CpszName), UNITS_OF(DriverDevMode, CpszName), kKeepWhenAbsent},
    {u"CpszWidth", kInt32, FIELD_AT(CpszWidth), 0, kStore},
    {u"CpszLength", kInt32, FIELD_AT(CpszLength), 0, kStore},
    {u"CpszType", kInt32, FIELD_AT(CpszType), 0, kStore},
    {u"ThickLines", kInt32, FIELD_AT(ThickLines), 0, kMinusOneWhenAbsent},
    {u"UseDevModeSize", kUInt16, FIELD_AT(UseDevModeSize), 0, kKeepWhenAbsent},
    {u"VornFoldProgram_bUseDefault", kInt32, FIELD_AT(VornFoldProgram_bUseDefault), 0, kStore},
    {u"VornFoldProgram_eFoldAction", kInt32, FIELD_AT(VornFoldProgram_eFoldAction), 0, kStore},
    {u"VornFoldProgram_eFoldMethod", kInt32, FIELD_AT(VornFoldProgram_eFoldMethod), 0, kStore},
    {u"VornFoldProgram_bUseDefaultPacketSize", kInt32, FIELD_AT(VornFoldProgram_bUseDefaultPacketSize), 0, kStore},
    {u"VornFoldProgram_iWidth", kInt32, FIELD_AT(VornFoldProgram_iWidth), 0, kStore},
    {u"VornFoldProgram_iHeight", kInt32, FIELD_AT(VornFoldProgram_iHeight), 0, kStore},
    {u"VornFoldProgram_iBindingStrip", kInt32, FIELD_AT(VornFoldProgram_iBindingStrip), 0, kStore},
    {u"PresBord", kInt32, FIELD_AT(PresBord), 0, kNotWritten},
};

// Returns the byte width that FieldsFit adds to an element's offset to find where its field ends.
constexpr std::size_t FieldBytes(ProfileValueKind kind, std::uint16_t chars) {
  switch (kind) {
    case kInt16:
    case kUInt16:
      return 2;
    case kDouble:
      return 8;
    case kText:
    case kStampText:
      // For a text with chars 64 this returns 128. A text row built without UNITS_OF would leave
      // chars at 0 and be sized as empty.
      return chars * sizeof(char16_t);
    default:
      // Covers kInt32, kStampInt and kModel. The Model row has offset 0, so its 4 bytes always
      // fit.
      return 4;
  }
}

// Every field lies within the stored part of the settings record, or within the stamp record.
constexpr bool FieldsFit() {
  // For each row, the field's end is its offset plus its width. For example, a kInt32 field at
  // offset 100 ends at 104, and 104 must not exceed the limit of its record.
  for (const ProfileElement& element : kElements) {
    const std::size_t end = element.offset + FieldBytes(element.kind, element.chars);
    const bool stamp = element.kind == kStampInt || element.kind == kStampText;
    // Stamp kinds are measured against sizeof(StampSettings) because their offsets come from
    // STAMP_AT. Every other kind is measured against kStoredDevModeSize, so a field lying beyond
    // the stored part of the settings record fails the check.
    if (end > (stamp ? sizeof(StampSettings) : kStoredDevModeSize)) return false;
  }
  return true;
}
// Runs at compile time, so a row whose field would reach past its record stops the build instead
// of letting the reader or writer touch bytes outside the record.
static_assert(FieldsFit());
// Fixes the table's length. Any added or removed element must update this number, which makes a
// change to the table visible here.
static_assert(std::size(kElements) == 124);

#undef FIELD_AT
#undef PUBLIC_AT
#undef COLOUR_AT
#undef STAMP_AT
#undef UNITS_OF

}  // namespace

// The span views kElements, which has static storage, so callers may keep it for as long as the
// program runs.
std::span<const ProfileElement> ProfileElements() { return kElements; }
