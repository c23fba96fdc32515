#include "settings/model_defaults.h"

#include <cstring>

#include "settings/delivery_options.h"
#include "settings/metric_locale.h"

namespace {

constexpr std::int32_t kNoDefault = 9999;
constexpr std::int32_t kPrinterDefaultTextId = 3004;

bool IsWidePlotModel(std::int32_t code) { return code == 18 || code == 26 || code == 28 || code == 29 || code == 30; }

void ClearKeepingModelCode(PrinterDescription& d, std::int32_t modelCode) {
  std::memset(&d, 0, sizeof d);
  d.DrVer = modelCode;
}

// The values both families share.
void WriteCommonDefaults(PrinterDescription& d) {
  d.ScalDef = 1.0;
  d.ScalMin = 0.25;
  d.ScalMax = 4.0;
  d.NoDefaultSelect = 1;
  d.CopMax = 999;
  d.ContDef = kNoDefault;
  d.DefQual = kNoDefault;
  d.QualVal[0] = 300;
  d.LEdgMax = 400;
  d.TEdgMax = 400;
  d.InkedArea = 1;
  d.DefInkedArea = 1;
  d.MarAvail = 1;
  d.TMar = d.LMar = d.RMar = d.BMar = 5;
  d.FWMax = 914;
  d.FWMin = 210;
  d.FWDef = 210;
  d.FLMax = 635000;
  d.FLMin = 842;
  d.FLDef = 297;
  d.MSrcAv = 1;
  d.DefFoldBEdg = kNoDefault;
  d.DefPunchBEdg = kNoDefault;
  d.DefFoldMet = kNoDefault;
  d.Iso = d.Ansi = d.Archi = d.Jis = d.IsoA = d.IsoB = 1;
  d.MixData = 1;
  d.DefMask = 1;
  d.ShiftHMin = -914;
  d.ShiftHMax = 914;
  d.ShiftVMin = -1219;
  d.ShiftVMax = 1219;
  d.MirDef = kNoDefault;
  d.TickType = 2;
  d.DefColFeel = d.DefRgbInput = d.DefRenderIntent = d.PosterDef = kNoDefault;
  d.ParkboxDefault = 2;
  d.ParkboxState = 3;
  d.StampPosDef = d.StampFontSizeDef = d.StampGreyDef = kNoDefault;
  d.StampNumberDef = 1;
  d.StampingDef = kNoDefault;
  d.FinishOptPDefAdd = 1;
  d.AcqPrinterFlag = 1;
  d.ScaleToMediaAv = 1;
  d.SFisrst = 1;
  d.AutoShortEdgeFirstAv = 1;
  d.Extra180Av = 1;
  d.MaxPlotWidth = IsWidePlotModel(d.DrVer) ? 10670 : 9144;
  d.PaperNum = 25;
  d.UsePref = 1;
  d.ShowThLines = 1;
  d.FolderFlavor = (d.DrVer == 28 || d.DrVer == 30) ? 7 : 0;
}

}  // namespace

std::int32_t GeneralModelCode(std::int32_t modelCode) {
  return (modelCode > 29 || modelCode == 12 || modelCode == 14) ? 18 : modelCode;
}

void ApplyGeneralModelDefaults(PrinterDescription& d) {
  ClearKeepingModelCode(d, GeneralModelCode(d.DrVer));
  WriteCommonDefaults(d);
  d.CusCutMin = 210;
  d.CusCutMax = 15000;
  d.CusCutDef = 83;
  d.QueueDef = kPrinterDefaultTextId;
  d.MedName = kPrinterDefaultTextId;
  d.InkLevLow = 5;
  d.VondaVerMaj = 10;
  d.VondaVerMin = 10;
  d.DefUnits = IsMetricLocale() ? 1 : 0;
  BuildDeliveryOptionList(d, FALSE);
}

void ApplyAlternateModelDefaults(PrinterDescription& d, BOOL clear) {
  if (clear) ClearKeepingModelCode(d, d.DrVer);
  WriteCommonDefaults(d);
  d.DuplexShow = 2;
  d.ProfilShow = 1;
  d.FWMax = 2591;
  d.FWMin = d.FWDef = 595;
  d.FLMax = 42520;
  d.FLMin = d.FLDef = 842;
  d.PaperDef = 4;
  d.Media = 1;
  d.TMar = d.LMar = d.RMar = d.BMar = 14;
  d.ScalMin = 0.1;
  d.MSrcAv = 0;
  d.DefInkedArea = 0;
  d.LEdgMax = d.TEdgMax = 1134;
  d.ShiftHMin = -25908;
  d.ShiftHMax = 25908;
  d.ShiftVMin = -34554;
  d.ShiftVMax = 34554;
  BuildDeliveryOptionList(d, TRUE);
  d.KeepMediaSourceList = 1;
  d.AcqPrinterFlag = 0;
  d.AutoShortEdgeFirstAv = 0;
}
