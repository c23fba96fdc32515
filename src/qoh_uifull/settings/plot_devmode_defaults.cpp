#include <cstring>
#include <memory>

#include "base/sysinfo.h"
#include "settings/devmode_numbers.h"
#include "settings/description_lists.h"
#include "settings/plot_devmode.h"
#include "settings/registry_operations.h"
#include "settings/ui_definition.h"
#include "settings/version_text.h"

namespace {

constexpr char16_t kInitialPaperName[] = u"Jiv A0 841x1189 mm";
constexpr std::int32_t kA0WidthUm = 841000;
constexpr std::int32_t kA0LengthUm = 1189000;
constexpr std::int32_t kFallbackWidthMm = 210;
constexpr std::int32_t kFallbackLengthMm = 297;
constexpr std::int32_t kPaperCodeBase = 258;
constexpr DWORD kDefaultFields =
    DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES | DM_COLOR | DM_COLLATE | DM_FORMNAME;
constexpr std::int32_t kNoDeliveryRequest = 0xFFFF;
constexpr WORD kNeutralGamma = 10000;

// A description this operation loads for itself; its lists are released with it.
struct OwnedDescription {
  OwnedDescription() : record(std::make_unique<PrinterDescription>()) { std::memset(record.get(), 0, sizeof *record); }
  ~OwnedDescription() { FreeDescriptionLists(*record); }
  OwnedDescription(const OwnedDescription&) = delete;
  OwnedDescription& operator=(const OwnedDescription&) = delete;
  std::unique_ptr<PrinterDescription> record;
};

void LoadDescription(HANDLE printer, BOOL loadFromModel, PrinterDescription& description) {
  if (loadFromModel) {
    CUiDefinition(printer, &description).LoadFromPrinterModel();
    return;
  }
  CRegistryOperations store(printer);
  ReadFullDescription(&store, &description, 0);
}

void WritePublicDefaults(DEVMODEW& dm) {
  SetTextField(dm.dmDeviceName, u"Fyk");
  dm.dmSpecVersion = DM_SPECVERSION;
  dm.dmDriverVersion = kDriverVersion;
  dm.dmSize = kPublicDevModeSize;
  dm.dmDriverExtra = kPrivateDevModeSize;
  dm.dmFields = kDefaultFields;
  dm.dmOrientation = DMORIENT_PORTRAIT;
  dm.dmPaperSize = kPaperCodeBase;
  dm.dmPaperLength = 2970;
  dm.dmPaperWidth = 2100;
  dm.dmScale = 100;
  dm.dmCopies = 1;
  dm.dmDefaultSource = DMBIN_USER;
  dm.dmPrintQuality = 300;
  dm.dmColor = DMCOLOR_MONOCHROME;
  dm.dmDuplex = 1;
  dm.dmYResolution = 300;
  dm.dmCollate = 1;
  SetTextField(dm.dmFormName, kInitialPaperName);
}

void WriteNeutralColorAdjustment(COLORADJUSTMENT& ca) {
  ca = COLORADJUSTMENT{};
  ca.caSize = sizeof(COLORADJUSTMENT);
  ca.caRedGamma = ca.caGreenGamma = ca.caBlueGamma = kNeutralGamma;
  ca.caReferenceWhite = 10000;
}

void WritePrivateDefaults(DriverDevMode& d) {
  d.Signature = kDevModeSignature;
  d.PrivateVersion = kDevModePrivateVersion;
  d.MergeFlags = 1;
  d.TicketAv = 1;
  d.Resolution = 300;
  d.Reserved242 = 1;
  d.Quality = kNotSet;
  d.PrintContent = kNotSet;
  d.CutMethod = kNotSet;
  d.Alignment = kNotSet;
  d.Rotation = kNotSet;
  d.Mirror = kNotSet;
  d.ScaleX = d.ScaleY = 100;
  d.ScaleMode = kNotSet;
  d.UseDevModeSize = kStoredPrivateSize;
  d.Reserved834 = 1;
  d.PaperNum = 26;
  d.Reserved840 = 1;
  d.UnitsMM = 1;
  d.PaperWidthUm = kA0WidthUm;
  d.PaperLengthUm = kA0LengthUm;
  d.Copy = 1;
  WriteNeutralColorAdjustment(d.ColorAdjustment);
  d.DeliveryRequest = kNoDeliveryRequest;
  d.FoldMethod = kNotSet;
  d.FoldOption = 4;
  d.DeliveryOption = 8;
  d.BindingEdgeValue = kNotSet;
  d.WPack = 186;
  d.LPack = 276;
  d.Iso = d.Ansi = d.Archi = d.Jis = 1;
  SetTextField(d.AccountID, u"0");
  SetTextField(d.UserID, u"0");
  d.InkedArea = 1;
  d.CurMediaKind = 1;
  d.StrVerM = 12;
  d.DuplexPos = kNotSet;
  d.ShowConflicts = 1;
  d.DoubleScale = 100.0;
  SetTextField(d.CpszName, kInitialPaperName);
  d.CpszWidth = kA0WidthUm;
  d.CpszLength = kA0LengthUm;
  d.Reserved2996 = 0xF00000;
  d.FoldPack = kNotSet;
  d.IsoA = d.IsoB = 1;
  d.VornFoldProgram_bUseDefault = 1;
  d.VornFoldProgram_eFoldAction = kNotSet;
  d.VornFoldProgram_eFoldMethod = kNotSet;
  d.VornFoldProgram_bUseDefaultPacketSize = 1;
}

void ApplyScaleAndPaper(DriverDevMode& d, const PrinterDescription& p) {
  if (p.ScalAv) {
    d.DoubleScale = p.ScalDef * 100.0;
    d.ScaleX = d.ScaleY = static_cast<std::uint16_t>(TruncateToInt32(d.DoubleScale));
  }
  if (!p.XDouble) d.ScaleMode = p.ScalMode;
  if (p.CollateAvail) {
    d.dmPublic.dmFields |= DM_COLLATE;
  } else {
    d.dmPublic.dmFields &= ~DM_COLLATE;
  }
  d.PageOrder = 0;
  const std::int32_t widthMm = p.SizeDefaultsAv ? p.FWDef : kFallbackWidthMm;
  const std::int32_t lengthMm = p.SizeDefaultsAv ? p.FLDef : kFallbackLengthMm;
  d.dmPublic.dmPaperSize = ClampToShort(std::int64_t{p.PaperDef} + kPaperCodeBase);
  d.dmPublic.dmPaperLength = ClampToShort(std::int64_t{lengthMm} * 10);
  d.dmPublic.dmPaperWidth = ClampToShort(std::int64_t{widthMm} * 10);
  d.dmPublic.dmDefaultSource = ClampToShort(p.MSrcDef == kNotSet ? DMBIN_USER : std::int64_t{p.MSrcDef} + DMBIN_USER);
  if (p.MedSource) d.dmPublic.dmFields |= DM_DEFAULTSOURCE;
  d.dmPublic.dmColor = static_cast<SHORT>(p.ColAvCopy ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME);
}

void ApplyQualityAndResolution(DriverDevMode& d, const PrinterDescription& p) {
  if (!p.ValidDev) {
    d.Quality = p.DefQual;
    d.PrintContent = p.ContDef;
  }
  d.Resolution = static_cast<std::uint16_t>(p.ResDef);
  SHORT quality = static_cast<SHORT>(d.Resolution);
  if (d.Resolution == kNotSet) quality = (d.Quality == 5 || d.Quality == 2) ? 600 : 300;
  d.dmPublic.dmPrintQuality = d.dmPublic.dmYResolution = quality;
  d.Reserved242 = 1;
  SetTextField(d.CurMediaName, u"");
  d.CurMediaKind = 1;
  if (p.FByType) d.MediaType = p.MTypeDef;
}

void ApplyMarginsTo(DriverDevMode& d, const PrinterDescription& p) {
  const bool use = d.UseMargins != 0;
  d.TMar = use ? p.TMar * 1000 : 0;
  d.LMar = use ? p.LMar * 1000 : 0;
  d.RMar = use ? p.RMar * 1000 : 0;
  d.BMar = use ? p.BMar * 1000 : 0;
}

void ApplyLayoutDefaults(HANDLE printer, DriverDevMode& d, const PrinterDescription& p) {
  d.PaperNum = ClampToShort(p.PaperNum);
  d.PaperList = ClampToWord(p.PaperDef);
  d.Reserved840 = 1;
  d.UseMargins = p.MarAvail;
  d.HShiftAv = d.VShiftAv = d.LEdgeAv = d.TEdgeAv = 0;
  d.LanguageIndex = 0;
  CRegistryOperations store(printer);
  std::int32_t language = 0;
  if (store.GetLanguageIndex(&language)) d.LanguageIndex = language;
  d.Color = (p.DefGrey && d.dmPublic.dmColor == DMCOLOR_MONOCHROME) ? 1 : 0;
  d.PaperWidthUm = kA0WidthUm;
  d.PaperLengthUm = kA0LengthUm;
  d.KeepRatio = 0;
  d.ColorAdjustment.caRedGamma = d.ColorAdjustment.caGreenGamma = d.ColorAdjustment.caBlueGamma = kNeutralGamma;
}

void ApplyFeatureDefaults(DriverDevMode& d, const PrinterDescription& p) {
  const bool fixedByPrinter = p.ValidDev != 0;
  if (p.RotAv && !fixedByPrinter) d.Rotation = p.RotDef;
  d.Mirror = p.MirDef;
  if (p.AdvAccAv && p.JobInfInDM) d.NumJobs = 1;
  if (p.AligAv && !fixedByPrinter) d.Alignment = p.AligDef;
  if (p.CutAv && !fixedByPrinter) d.CutMethod = p.CutDef;
}

void ApplyDeliveryDefaults(DriverDevMode& d, const PrinterDescription& p) {
  d.EdgeLeadVal = d.EdgeTrailVal = 0;
  d.FoldedAv = d.CDTAv = d.IRTAv = d.LOTAv = d.FinNon = 0;
  if (p.OldFDef) {
    if (std::int32_t* flag = DeliveryFlag(d, p.DefFinisher)) *flag = 1;
  }
  if (p.FolderType == 2) d.FinVal = p.DefFinisher;
  if (p.SupJFM > 0) d.SupJFM = 1;
  d.DeliveryRequest = kNoDeliveryRequest;
  d.FoldMethod = p.DefFoldMet;
  d.BindingEdge = p.UsePoint ? p.BEdgAv : p.DefRadioBEdg;
  d.BindingEdgeValue = p.DefFoldBEdg;
  d.FoldPackSize = p.FoldPacAv;
  d.WPack = p.DefPacW;
  d.LPack = p.DefPackL;
}

void ApplySeriesAndUserSettings(HANDLE printer, DriverDevMode& d, const PrinterDescription& p) {
  d.StrVerM = p.DrVerCopy;
  if (p.InkedArea) d.InkedArea = p.DefInkedArea;
  d.Iso = p.Iso;
  d.Ansi = p.Ansi;
  d.Archi = p.Archi;
  d.Jis = p.Jis;
  d.Japan = p.Japan;
  d.IsoA = p.IsoA;
  d.IsoB = p.IsoB;
  d.Media = p.Media;
  d.ShowConflicts = p.ShowConfl;
  d.JobValue4 = 0;

  CRegistryOperations store(printer);
  std::int32_t filter[7] = {};
  DWORD size = sizeof filter;
  if (store.ReadPaperFilter(filter, &size)) {
    d.Iso = filter[0];
    d.Ansi = filter[1];
    d.Jis = filter[2];
    d.Archi = filter[3];
    d.Japan = filter[4];
    d.IsoA = filter[5];
    d.IsoB = filter[6];
  }
  std::int32_t user[3] = {};
  if (store.ReadUserSettings(user) == ERROR_SUCCESS) {
    d.LanguageIndex = user[0];
    d.UnitsMM = user[1];
    d.ShowConflicts = user[2];
    std::int32_t units = 0;
    if (store.ReadUnitsFlag(&units)) d.UnitsMM = units;
  }
}

void ApplyColourAndStampDefaults(DriverDevMode& d, const PrinterDescription& p) {
  d.ColorFeel = p.DefColFeel;
  d.RGBInputData = p.DefRgbInput;
  d.RenderingIntent = p.DefRenderIntent;
  d.ColFeelAv = d.JobValue9 = p.ColFeelAv;
  d.PosterMode = p.PosterDef;
  d.BlankPtsAv = p.BlankPtsAv;
  d.Stamping = p.StampingDef;
  d.StampNum = ClampToWord(p.StampNumberDef);
  d.StampPos = p.StampPosDef;
  d.StampFont = p.StampFontSizeDef;
  d.StampGrey = p.StampGreyDef;
  d.AutoShortEdgeFirstAv = p.AutoShortEdgeFirstAv;
  d.MaxPlotWidth = p.MaxPlotWidth;
  d.NoEricssonCompensation = p.NoEricssonCompensation;
  d.NoShortEdgeFirstCompensation = p.NoShortEdgeFirstCompensation;
  d.Extra180 = 0;
}

void ApplyParkboxAndLines(HANDLE printer, DriverDevMode& d, const PrinterDescription& p) {
  if (p.ParkSupp) {
    WCHAR user[257] = {};
    DWORD size = 256;
    if (GetUserNameW(user, &size)) SetTextField(d.ParkName, user);
    d.DirPrint = d.LogUser = 1;
  }
  d.ThickLines = p.ThickLines;
  if (p.DrVer == 5 || p.DrVer == 6) {
    CRegistryOperations store(printer);
    const std::u16string version = store.ReadControllerVersion();
    if (!version.empty()) d.ThickLines = IsVersionBelow(version, p.VondaVerMaj, p.VondaVerMin);
  }
  d.TonerSaving = 0;
  d.FoldProgramFlags = 0;
  d.VornFoldProgram_bUseDefault = 1;
  d.VornFoldProgram_eFoldAction = kNotSet;
  d.VornFoldProgram_eFoldMethod = kNotSet;
  d.VornFoldProgram_bUseDefaultPacketSize = 1;
  d.VornFoldProgram_iWidth = d.VornFoldProgram_iHeight = d.VornFoldProgram_iBindingStrip = 0;
}

}  // namespace

void CPlotDevMode::FillDefaults(HANDLE printer, DriverDevMode* devMode, BOOL loadFromModel,
                                const PrinterDescription* description, std::int32_t /*mode*/) {
  if (!printer || !devMode) return;
  // The caller's description is only read; one loaded here is released on the way out.
  std::unique_ptr<OwnedDescription> owned;
  if (!description) {
    owned = std::make_unique<OwnedDescription>();
    LoadDescription(printer, loadFromModel, *owned->record);
    description = owned->record.get();
  }
  const PrinterDescription& p = *description;
  DriverDevMode& d = *devMode;

  std::memset(&d, 0, kStoredDevModeSize);
  WritePublicDefaults(d.dmPublic);
  WritePrivateDefaults(d);
  ApplyScaleAndPaper(d, p);
  ApplyQualityAndResolution(d, p);
  ApplyLayoutDefaults(printer, d, p);
  if (p.CalRes) ApplyResolutionTable(printer, &d, &p);
  ApplyFeatureDefaults(d, p);
  ApplyDeliveryDefaults(d, p);
  ApplyMarginsTo(d, p);
  ApplySeriesAndUserSettings(printer, d, p);
  ApplyColourAndStampDefaults(d, p);
  ApplyParkboxAndLines(printer, d, p);
}

void CPlotDevMode::FillDefaultsWithGeometry(HANDLE printer, DriverDevMode* devMode, PageGeometry* geometry,
                                            const PrinterDescription* description) {
  FillDefaults(printer, devMode, FALSE, description, 0);
  if (printer && devMode && geometry) FillPageGeometry(*devMode, *geometry);
}

void FillPageGeometry(const DriverDevMode& devMode, PageGeometry& geometry) {
  geometry.PaperWidth = devMode.dmPublic.dmPaperWidth * 100;
  geometry.PaperLength = devMode.dmPublic.dmPaperLength * 100;
  geometry.PrintLeft = devMode.LMar;
  geometry.PrintTop = devMode.TMar;
  geometry.PrintRight = geometry.PaperWidth - devMode.RMar;
  geometry.PrintBottom = geometry.PaperLength - devMode.BMar;
}
