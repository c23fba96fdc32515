// The definition block: the built-in values for a printer without a definition record, or the record's
// graphics fields copied into the device's own block.

#include "definition/plotter_definition.h"

#include "ui_def_record.h"

void SetDefaultColorInfo(COLORINFO* colour_info) {
  *colour_info = COLORINFO{};
  colour_info->Red = {6810, 3050, 0};
  colour_info->Green = {2260, 6550, 0};
  colour_info->Blue = {1810, 500, 0};
  colour_info->Cyan = {2000, 2450, 0};
  colour_info->Magenta = {5210, 2100, 0};
  colour_info->Yellow = {4750, 5100, 0};
  colour_info->AlignmentWhite = {3324, 3474, 10000};
  colour_info->RedGamma = 10000;
  colour_info->GreenGamma = 10000;
  colour_info->BlueGamma = 10000;
  colour_info->MagentaInCyanDye = 1422;
  colour_info->YellowInCyanDye = 952;
  colour_info->CyanInMagentaDye = 787;
  colour_info->YellowInMagentaDye = 495;
  colour_info->CyanInYellowDye = 324;
  colour_info->MagentaInYellowDye = 248;
}

bool IsBackchannelModel(std::int32_t model_code) {
  switch (model_code) {
    case 18:
    case 26:
    case 28:
    case 29:
    case 30:
      return true;
    default:
      return false;
  }
}

namespace {

void SetBuiltInValues(PlotterDefinition* d) {
  d->PlotLanguage = 1;
  d->PFlags = kPlotPalettePush;
  d->MFlags = kModelPrinterScalesBitmaps;
  d->HalftoneStrength = 154;
  d->HalftoneMetricStrength = 1;
  d->TextMode = 4;
  d->ResolutionClass = 1;
  d->ScaleClass = 1;
  d->TicketKind = 1;
  d->TicketMajor = 2;
  d->TicketMinor = 1;
  d->MaxSubPolygons = 1024;
  d->MaxPolygonPoints = 17500;
  d->BitmapScaleNum = 100;
  d->BitmapScaleDen = 100;
  d->MinPenWidth = 30;
}

void CopyRecordValues(const UiDefRecord& r, PlotterDefinition* d) {
  d->PlotLanguage = r.MotLang;
  d->PFlags = r.MotPFlags;
  d->MFlags = r.MotMFlags;
  d->HalftoneStrength = r.MotHalfStr;
  d->HalftoneMetricStrength = r.MotHalfMetStr;
  d->TextMode = r.MotTextStr;
  d->ResolutionClass = r.MotResStr;
  d->ScaleClass = r.MotScaleStr;
  d->TicketKind = r.TickType;
  d->TicketMajor = r.MotTickMaj;
  d->TicketMinor = r.MotTickMin;
  d->MaxSubPolygons = r.MotMaxSubPol;
  d->MaxPolygonPoints = static_cast<std::uint32_t>(r.MotMaxPol);
  d->BitmapScaleNum = static_cast<std::uint32_t>(r.MotBmpScNum);
  d->BitmapScaleDen = r.MotBmpScDen;
  d->MaxQualityNumber = r.MotMaxQualNum;
  d->BandMemoryMegabytes = r.MotRasterBuffer;
  d->MinPenWidth = r.MotMinPenWidth;
  d->StampInHeader = r.Reserved152;
  d->JobInfoInDevMode = r.JobInfInDM;
  d->ModelCode = r.ModelCode;
  d->TopMargin = r.TMar;
  d->ParkboxSupport = r.ParkSupp;
  d->PresentBorder = r.PresBord;
  // The user-interface DLL leaves the backchannel values in the record's spare words.
  d->BackchannelValueA = static_cast<std::int32_t>(r.Reserved184[1]);
  d->BackchannelFlag = r.SupJFM;
}

}  // namespace

void LoadPlotterDefinition(const UiDefRecord* record, PlotterDefinition* definition) {
  *definition = PlotterDefinition{};
  SetDefaultColorInfo(&definition->ColorInfo);
  definition->DeclineRichPatterns = 1;
  if (record)
    CopyRecordValues(*record, definition);
  else
    SetBuiltInValues(definition);
}
