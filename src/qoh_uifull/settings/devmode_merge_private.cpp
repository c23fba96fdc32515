#include <cmath>
#include <cstring>
#include <string>

#include "settings/devmode_merge.h"
#include "settings/field_text.h"
#include "settings/devmode_numbers.h"
#include "settings/number_text.h"
#include "settings/registry_operations.h"

namespace {

constexpr std::int32_t kNoDeliveryRequest = 0xFFFF;
constexpr std::int32_t kShortEdgeRotation = 8;

bool InRange(std::int32_t value, std::int32_t low, std::int32_t high) { return value >= low && value <= high; }

void MergeQualityFields(const DriverDevMode& s, DriverDevMode& o) {
  o.MergeFlags = s.MergeFlags & 0x3u;
  o.Quality = s.Quality;
  o.Resolution = s.Resolution;
  o.dmPublic.dmPrintQuality = s.dmPublic.dmPrintQuality;
  o.dmPublic.dmYResolution = s.dmPublic.dmYResolution;
  o.Reserved242 = s.Reserved242;
  o.OutputMode = s.OutputMode;
  o.Reserved252 = s.Reserved252;
  o.PrintContent = s.PrintContent;
  o.TicketAv = s.TicketAv;
  o.LowerResolution = s.LowerResolution;
  o.CpszType = s.CpszType;
  o.PageOrder = s.PageOrder;
}

bool HasMediaEntry(const PrinterDescription& p, std::int32_t position) {
  return p.MediaList != nullptr && position >= 1 && position <= p.MSrcNum;
}

std::u16string_view MediaEntryText(const PrinterDescription& p, std::int32_t position) {
  return FieldText(p.MediaList[position - 1].Name);
}

void MergeMediaSource(const DriverDevMode& s, DriverDevMode& o, const PrinterDescription& p) {
  if (p.MedSource) {
    const std::int32_t source = s.dmPublic.dmDefaultSource;
    o.CurPaperSource = 0;
    if (source > DMBIN_USER) {
      const std::u16string number = IntToDecimalText(source - DMBIN_USER);
      for (std::int32_t position = 1; HasMediaEntry(p, position); ++position) {
        if (MediaEntryText(p, position) == number) {
          o.CurPaperSource = position;
          break;
        }
      }
      if (o.CurPaperSource == 0) o.dmPublic.dmDefaultSource = DMBIN_USER;
    } else if (source < DMBIN_USER) {
      o.dmPublic.dmDefaultSource = DMBIN_USER;
    }
  } else {
    o.CurPaperSource = s.CurPaperSource;
  }
  o.MediaType = s.MediaType;
  if (o.CurPaperSource == 0) {
    SetTextField(o.CurMediaName, u"");
  } else if (HasMediaEntry(p, o.CurPaperSource)) {
    SetTextField(o.CurMediaName, MediaEntryText(p, o.CurPaperSource));
  } else {
    SetTextField(o.CurMediaName, FieldText(s.CurMediaName));
  }
  o.CurMediaKind = s.CurMediaKind;
  o.Banner = s.Banner;
  o.Reserved2204 = s.Reserved2204;
  o.CutLength = s.CutLength;
  o.HorizontalShift = s.HorizontalShift;
  o.VerticalShift = s.VerticalShift;
}

void MergeStrips(const DriverDevMode& s, DriverDevMode& o, const PrinterDescription& p) {
  if (p.UpPos) {
    o.EdgeLeadVal = (s.EdgeLeadVal == p.LEdgDef && s.PendingEdgeLead != 0) ? s.PendingEdgeLead : s.EdgeLeadVal;
    o.EdgeTrailVal = (s.EdgeTrailVal == p.TEdgDef && s.PendingEdgeTrail != 0) ? s.PendingEdgeTrail : s.EdgeTrailVal;
  } else {
    o.EdgeLeadVal = s.EdgeLeadVal;
    o.EdgeTrailVal = s.EdgeTrailVal;
  }
}

void MergeAxisScale(std::uint16_t scale, std::int16_t precision, std::uint16_t& outScale, std::int16_t& outPrecision,
                    const PrinterDescription& p) {
  // The limits are compared as 16-bit values, as the fields hold them.
  const auto low = static_cast<std::uint16_t>(TruncateToInt32(p.ScalMin * 100.0));
  const auto high = static_cast<std::uint16_t>(TruncateToInt32(p.ScalMax * 100.0));
  if (scale != 0 && scale >= low && scale <= high) {
    outScale = scale;
    outPrecision = precision;
  } else {
    outScale = static_cast<std::uint16_t>(TruncateToInt32(p.ScalDef * 100.0));
    outPrecision = 0;
  }
}

void MergeScaleAndLayout(const DriverDevMode& s, DriverDevMode& o, const PrinterDescription& p) {
  o.CutMethod = s.CutMethod;
  o.Alignment = s.Alignment;
  const double scale = s.DoubleScale;
  if (scale > 0 && scale >= p.ScalMin * 100.0 && scale <= p.ScalMax * 100.0) {
    o.DoubleScale = std::trunc(scale);
  } else {
    o.DoubleScale = p.ScalDef * 100.0;
  }
  MergeAxisScale(s.ScaleX, s.ScaleXPrec, o.ScaleX, o.ScaleXPrec, p);
  MergeAxisScale(s.ScaleY, s.ScaleYPrec, o.ScaleY, o.ScaleYPrec, p);
  o.Rotation = s.Rotation;
  o.Mirror = s.Mirror;
  o.ScaleMedia = s.ScaleMedia;
  o.ScaleMode = s.ScaleMode;
  o.PaperNum = s.PaperNum;
  o.Reserved840 = s.Reserved840;
  o.UnitsMM = s.UnitsMM;
  o.PaperWidthUm = s.PaperWidthUm;
  o.PaperLengthUm = s.PaperLengthUm;
  o.HShiftAv = s.HShiftAv;
  o.VShiftAv = s.VShiftAv;
  o.LEdgeAv = s.LEdgeAv;
  o.TEdgeAv = s.TEdgeAv;
  o.KeepRatio = s.KeepRatio;
  o.ShortFirst = s.ShortFirst;
  o.UseMargins = s.UseMargins;
  const bool margins = o.UseMargins != 0;
  o.TMar = margins ? p.TMar * 1000 : 0;
  o.LMar = margins ? p.LMar * 1000 : 0;
  o.RMar = margins ? p.RMar * 1000 : 0;
  o.BMar = margins ? p.BMar * 1000 : 0;
  if (o.ShortFirst) o.Rotation = kShortEdgeRotation;
}

void MergeGeneralFields(const DriverDevMode& s, DriverDevMode& o) {
  o.Color = s.Color;
  o.StrVerM = s.StrVerM;
  o.Copy = s.Copy;
  o.ToInbox = s.ToInbox;
  o.Reserved892 = s.Reserved892;
  o.LanguageIndex = s.LanguageIndex;
  o.DuplexPos = s.DuplexPos;
  o.ShowConflicts = s.ShowConflicts;
  o.UseDevModeSize = s.UseDevModeSize;
  o.Reserved834 = s.Reserved834;
  o.ColorAdjustment = s.ColorAdjustment;
}

std::int32_t Both(std::int32_t a, std::int32_t b) { return (a != 0 && b != 0) ? 1 : 0; }

void MergeDelivery(const DriverDevMode& s, DriverDevMode& o, const PrinterDescription& p) {
  o.IRTAv = Both(s.IRTAv, p.FinisherAlwaysPresentBit0);
  o.LOTAv = Both(s.LOTAv, p.FinisherAlwaysPresentBit4);
  o.FoldedAv = Both(s.FoldedAv, p.FinisherAlwaysPresentBit1);
  if (s.DeliveryRequest == kNoDeliveryRequest) {
    o.CDTAv = Both(s.CDTAv, p.FinisherAlwaysPresentBit2);
    o.HVSAv = Both(s.HVSAv, p.FinisherAlwaysPresentBit3);
  } else {
    o.CDTAv = (s.DeliveryRequest != 2 && s.DeliveryRequest != 0) ? 1 : 0;
    o.HVSAv = s.DeliveryRequest == 2 ? 1 : 0;
    o.DeliveryRequest = kNoDeliveryRequest;
  }
}

void MergeFoldingAndSeries(const DriverDevMode& input, DriverDevMode& s, DriverDevMode& o) {
  o.FoldMethod = s.FoldMethod;
  o.PortraitFold = s.PortraitFold;
  o.FoldOption = s.FoldOption;
  o.DeliveryOption = s.DeliveryOption;
  o.BindingEdge = s.BindingEdge;
  o.BindingEdgeValue = s.BindingEdgeValue;
  o.FoldPackSize = s.FoldPackSize;
  o.WPack = s.WPack;
  o.LPack = s.LPack;
  o.FoldConf = s.FoldConf;
  o.PageCorn = s.PageCorn;
  o.SupJFM = s.SupJFM;
  ApplySeriesUpgrade(input, s, o);
  o.Iso = s.Iso;
  o.Ansi = s.Ansi;
  o.Archi = s.Archi;
  o.Jis = s.Jis;
  o.Japan = s.Japan;
  o.IsoA = s.IsoA;
  o.IsoB = s.IsoB;
  o.Media = s.Media;
}

// An id text, or the id number as text when only the number was given.
template <std::size_t N>
void MergeIdText(const char16_t (&text)[N], std::uint32_t number, char16_t (&outText)[N], std::uint32_t& outNumber) {
  if (number != 0 && FieldText(text).empty()) {
    SetTextField(outText, UnsignedDecimalText(number));
    outNumber = 0;
  } else {
    SetTextField(outText, FieldText(text));
  }
}

void MergeJobTexts(const DriverDevMode& s, DriverDevMode& o) {
  if (!FieldText(s.UserName).empty()) SetTextField(o.UserName, FieldText(s.UserName));
  MergeIdText(s.AccountID, s.AccountIdNumber, o.AccountID, o.AccountIdNumber);
  MergeIdText(s.UserID, s.UserIdNumber, o.UserID, o.UserIdNumber);
  o.CaldraID = s.CaldraID;
  if (!FieldText(s.TruncDocName).empty()) SetTextField(o.TruncDocName, FieldText(s.TruncDocName));
  o.NumJobs = s.NumJobs;
  o.JobValue4 = s.JobValue4;
  o.AccountingChoiceCopy = s.AccountingChoiceCopy;
  o.AccountingChoice = s.AccountingChoice;
  o.InkedArea = s.InkedArea;
}

void MergeColourAndStamps(const DriverDevMode& s, DriverDevMode& o) {
  o.ColorFeel = s.ColorFeel;
  o.RGBInputData = s.RGBInputData;
  o.RenderingIntent = s.RenderingIntent;
  o.ColFeelAv = s.ColFeelAv;
  o.JobValue9 = s.JobValue9;
  o.PosterMode = s.PosterMode;
  o.BlankPtsAv = s.BlankPtsAv;
  o.Stamping = s.Stamping;
  o.StampNum = s.StampNum;
  o.StampPos = (s.StampPos == kNotSet || InRange(s.StampPos, 0, 2)) ? s.StampPos : kNotSet;
  o.StampFont = InRange(s.StampFont, 0, 99) ? s.StampFont : kNotSet;
  o.StampGrey = (s.StampGrey == kNotSet || InRange(s.StampGrey, 0, 3)) ? s.StampGrey : kNotSet;
  SetTextField(o.ControllerVersion, FieldText(s.ControllerVersion));
  o.AutoShortEdgeFirstAv = s.AutoShortEdgeFirstAv;
  o.MaxPlotWidth = s.MaxPlotWidth;
  o.Extra180 = s.Extra180;
  o.MergeFlags |= 1u;
}

void MergeStampAvailability(HANDLE printer, const DriverDevMode& s, DriverDevMode& o, const PrinterDescription& p) {
  CRegistryOperations store(printer);
  std::int32_t stamps = store.ReadStampValue(0);
  if (p.DynStampSup) {
    // The user's availability value decides; one that cannot be read stays 0.
    std::int32_t available = 0;
    store.ReadStampAvailability(&available, 0);
    if (available == 0) stamps = 0;
  }
  o.StampExist = stamps == 1 ? 1 : stamps == 2 ? s.StampExist : 0;
  if (o.StampExist) o.InkedArea = 1;
}

void MergeFinishing(const DriverDevMode& s, DriverDevMode& o) {
  o.FinNon = s.FinNon;
  o.Tdt = s.Tdt;
  o.Ext = s.Ext;
  o.FinVal = s.FinVal;
  o.FoldPref = s.FoldPref;
  o.FoldPos = s.FoldPos;
  o.FoldOrien = s.FoldOrien;
  o.FoldPack = s.FoldPack;
  o.Back = s.Back;
  o.Lrt = s.Lrt;
  o.NoEricssonCompensation = s.NoEricssonCompensation;
  o.NoShortEdgeFirstCompensation = s.NoShortEdgeFirstCompensation;
  o.Reserved2996 = s.Reserved2996;
  SetTextField(o.ParkName, FieldText(s.ParkName));
  SetTextField(o.MediaDyn, FieldText(s.MediaDyn));
  o.DirPrint = s.DirPrint;
  o.LogUser = s.LogUser;
  o.PresBord = s.PresBord;
  if (s.ThickLines != -1) o.ThickLines = s.ThickLines;
  o.TonerSaving = s.TonerSaving;
  o.FoldProgramFlags = s.FoldProgramFlags;
  o.VornFoldProgram_bUseDefault = s.VornFoldProgram_bUseDefault;
  o.VornFoldProgram_eFoldAction = s.VornFoldProgram_eFoldAction;
  o.VornFoldProgram_eFoldMethod = s.VornFoldProgram_eFoldMethod;
  o.VornFoldProgram_bUseDefaultPacketSize = s.VornFoldProgram_bUseDefaultPacketSize;
  o.VornFoldProgram_iWidth = s.VornFoldProgram_iWidth;
  o.VornFoldProgram_iHeight = s.VornFoldProgram_iHeight;
  o.VornFoldProgram_iBindingStrip = s.VornFoldProgram_iBindingStrip;
}

}  // namespace

DWORD MergePrivatePart(HANDLE printer, const DriverDevMode& input, DriverDevMode& scratch, DriverDevMode& output,
                       const PrinterDescription& description) {
  const PrinterDescription& p = description;
  MergeQualityFields(scratch, output);
  MergeMediaSource(scratch, output, p);
  MergeStrips(scratch, output, p);
  MergeScaleAndLayout(scratch, output, p);
  MergeGeneralFields(scratch, output);
  MergeDelivery(scratch, output, p);
  MergeFoldingAndSeries(input, scratch, output);
  MergeJobTexts(scratch, output);
  if (p.CalRes) CPlotDevMode().ApplyResolutionTable(printer, &output, &p);
  MergeColourAndStamps(scratch, output);
  MergeStampAvailability(printer, scratch, output, p);
  MergeFinishing(scratch, output);
  return CPlotDevMode().CheckColorAdjustment(&output.ColorAdjustment) ? 0 : kMergeColorAdjustmentCorrected;
}
