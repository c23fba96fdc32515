#include "settings/description_parse.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "base/memory.h"
#include "settings/devmode_numbers.h"
#include "settings/number_text.h"
#include "settings/indexed_values.h"

namespace {

constexpr std::int32_t kNoDefault = 9999;

template <std::size_t N>
constexpr std::int32_t Capacity(const std::int32_t (&)[N]) {
  return static_cast<std::int32_t>(N);
}

std::u16string Numbered(std::u16string_view key, std::int32_t number) {
  return std::u16string(key) + IntToDecimalText(number);
}

// One pass over the keys, with the three reading rules and the list readers (element 0 under the bare
// key, element k under the key followed by k).
class DescriptionReader {
 public:
  explicit DescriptionReader(std::u16string_view text) : reader_(text) {}

  // Rule "keep": the field changes only when the key is present.
  bool Keep(std::u16string_view key, std::int32_t& field) {
    std::int32_t value = 0;
    if (!reader_.GetInt(key, value)) return false;
    field = value;
    return true;
  }
  // Rule "zero": an absent key gives 0.
  void Zero(std::u16string_view key, std::int32_t& field) { field = reader_.GetIntValue(key); }
  void Zero(std::initializer_list<std::pair<std::u16string_view, std::int32_t*>> keys) {
    for (const auto& [key, field] : keys) Zero(key, *field);
  }
  void Keep(std::initializer_list<std::pair<std::u16string_view, std::int32_t*>> keys) {
    for (const auto& [key, field] : keys) Keep(key, *field);
  }
  // Rule "real".
  bool Real(std::u16string_view key, double& field) {
    double value = 0.0;
    if (!reader_.FindDouble(key, value)) return false;
    field = value;
    return true;
  }
  bool Present(std::u16string_view key) {
    std::int32_t ignored = 0;
    return reader_.GetInt(key, ignored) != FALSE;
  }

  // A numbered list: the count is clamped to 0..capacity, then the first value comes from the bare key
  // and the others from the key numbered 1, 2 ...
  template <std::size_t N>
  void List(std::u16string_view key, std::int32_t& count, std::int32_t (&values)[N]) {
    count = std::clamp(count, 0, Capacity(values));
    values[0] = Value(key);
    for (std::int32_t i = 1; i < count; ++i) values[i] = Value(Numbered(key, i));
  }

  // Two parallel lists with one running number per element.
  template <std::size_t N>
  void PairList(std::u16string_view firstKey, std::u16string_view secondKey, std::int32_t& count,
                std::int32_t (&first)[N], std::int32_t (&second)[N]) {
    count = std::clamp(count, 0, Capacity(first));
    second[0] = Value(secondKey);
    first[0] = Value(firstKey);
    for (std::int32_t i = 1; i < count; ++i) {
      second[i] = Value(Numbered(secondKey, i));
      first[i] = Value(Numbered(firstKey, i));
    }
  }

  std::int32_t Value(std::u16string_view key) { return reader_.GetIntValue(key); }

 private:
  // Hundreds of keys are read from one text: its tags are indexed once.
  IndexedValues reader_;
};

void ReadGeneralKeys(DescriptionReader& r, PrinterDescription& d) {
  if (r.Keep(u"DrVer", d.DrVer)) d.DrVerCopy = d.DrVer;
  r.Keep({{u"DuplexShow", &d.DuplexShow},
          {u"BannerShow", &d.BannerShow},
          {u"ProfilShow", &d.ProfilShow},
          {u"CaldraShow", &d.CaldraShow},
          {u"FWMax", &d.FWMax},
          {u"FWMin", &d.FWMin},
          {u"FWDef", &d.FWDef},
          {u"FLMax", &d.FLMax},
          {u"FLMin", &d.FLMin},
          {u"FLDef", &d.FLDef},
          {u"MarAvail", &d.MarAvail},
          {u"PaperDef", &d.PaperDef},
          {u"Iso", &d.Iso},
          {u"IsoA", &d.IsoA},
          {u"IsoB", &d.IsoB},
          {u"Ansi", &d.Ansi},
          {u"Archi", &d.Archi},
          {u"Jis", &d.Jis},
          {u"Japan", &d.Japan},
          {u"Media", &d.Media},
          {u"DefUnits", &d.DefUnits},
          {u"DefMask", &d.DefMask}});
}

void ReadLanguage(DescriptionReader& r, PrinterDescription& d, HANDLE printer, const StoredLanguageSource* languages) {
  if (!r.Keep(u"DefLang", d.DefLang)) d.DefLang = languages != nullptr ? languages->GetLanguageIndex(printer) : 0;
  d.NoDefaultSelect = 1;
}

void ReadFeatureKeys(DescriptionReader& r, PrinterDescription& d) {
  r.Keep({{u"CopMax", &d.CopMax},
          {u"InkedArea", &d.InkedArea},
          {u"DefInkedArea", &d.DefInkedArea},
          {u"AdvAccAv", &d.AdvAccAvFirst},
          {u"MixData", &d.MixData},
          {u"BannerAv", &d.BannerAv},
          {u"StampAv", &d.StampAv},
          {u"BasicAccAv", &d.BasicAccAv},
          {u"JobInfInDM", &d.JobInfInDM},
          {u"TickType", &d.TickType},
          {u"SFisrst", &d.SFisrst},
          {u"ShowConfl", &d.ShowConfl},
          {u"TMar", &d.TMar},
          {u"LMar", &d.LMar},
          {u"RMar", &d.RMar},
          {u"BMar", &d.BMar},
          {u"CollateAvail", &d.CollateAvail},
          {u"RotAv", &d.RotAv}});
}

void ReadLayoutOptions(DescriptionReader& r, PrinterDescription& d) {
  if (d.RotAv == 1) {
    r.Keep({{u"RotDef", &d.RotDef}, {u"RotNum", &d.RotNum}});
    r.List(u"RotVal", d.RotNum, d.RotVal);
  }
  r.Keep(u"ScalAv", d.ScalAv);
  r.Real(u"ScalDef", d.ScalDef);
  r.Real(u"ScalMin", d.ScalMin);
  r.Real(u"ScalMax", d.ScalMax);
  if (double mode = 0.0; r.Real(u"ScalMode", mode)) d.ScalMode = TruncateToInt32(mode);
  if (r.Keep(u"AligAv", d.AligAv)) {
    r.Zero({{u"AligDef", &d.AligDef}, {u"AligNum", &d.AligNum}});
    r.List(u"AligVal", d.AligNum, d.AligVal);
  }
  r.Keep(u"ColAv", d.ColAv);
  d.ColAvCopy = d.ColAv;
  if (r.Keep(u"ColNum", d.ColNum)) {
    // Only two colour values are read, so the count never claims more.
    d.ColNum = std::clamp(d.ColNum, 0, Capacity(d.ColVal));
    std::int32_t toRead = std::max(d.ColNum, 1);  // the first value is read whatever the count
    r.List(u"ColVal", toRead, d.ColVal);
  }
  r.Keep(u"ContAv", d.ContAv);
  if (d.ContAv != 0) {
    r.Zero({{u"ContDef", &d.ContDef}, {u"ContNum", &d.ContNum}});
    r.List(u"ContVal", d.ContNum, d.ContVal);
  } else {
    d.ContDef = kNoDefault;
  }
  if (r.Keep(u"CutAv", d.CutAv)) {
    r.Zero({{u"CutDef", &d.CutDef}, {u"CutNum", &d.CutNum}});
    r.List(u"CutVal", d.CutNum, d.CutVal);
  }
  r.Keep({{u"CusCutDef", &d.CusCutDef}, {u"CusCutMin", &d.CusCutMin}, {u"CusCutMax", &d.CusCutMax}});
  r.Zero(u"CusCutMinInc", d.CusCutMinInc);
  r.Keep(u"CusCutMaxInc", d.CusCutMaxInc);
  if (r.Keep(u"LEdgAv", d.LEdgAv)) {
    r.Zero(
        {{u"LEdgMin", &d.LEdgMin}, {u"LEdgMax", &d.LEdgMax}, {u"LEdgMaxInc", &d.LEdgMaxInc}, {u"LEdgDef", &d.LEdgDef}});
  }
  if (r.Keep(u"TEdgAv", d.TEdgAv)) {
    r.Zero(
        {{u"TEdgMin", &d.TEdgMin}, {u"TEdgMax", &d.TEdgMax}, {u"TEdgMaxInc", &d.TEdgMaxInc}, {u"TEdgDef", &d.TEdgDef}});
  }
}

void ReadMediaTypes(DescriptionReader& r, PrinterDescription& d) {
  if (!r.Keep(u"MTypeAv", d.MTypeAv)) return;
  r.Zero({{u"MediaDyn", &d.MediaDyn}, {u"MTypeDef", &d.MTypeDef}, {u"MTypeNum", &d.MTypeNum}});
  std::fill(std::begin(d.MTypeVal), std::end(d.MTypeVal), 0);
  if (d.MediaDyn != 1) r.PairList(u"MTypeVal", u"MediaFold", d.MTypeNum, d.MTypeVal, d.MediaFold);
}

void ReadMediaSources(DescriptionReader& r, PrinterDescription& d, BOOL withMedia) {
  if (!r.Keep(u"MSrcAv", d.MSrcAv)) {
    d.MediaList = nullptr;
    return;
  }
  r.Zero({{u"MSrcDef", &d.MSrcDef}, {u"MSrcNum", &d.MSrcNum}});
  d.MSrcNum = std::min(d.MSrcNum, kMaxMediaSources);
  if (d.MSrcNum <= 0 || withMedia != TRUE) return;
  const auto count = static_cast<std::size_t>(d.MSrcNum);
  d.MediaList = static_cast<MediaDefinition*>(LocalAlloc(LPTR, count * sizeof(MediaDefinition)));
  if (d.MediaList == nullptr) return;
  // Entry 0 reads the bare keys; entry i reads name and type numbered 2i - 1 and the constraint 2i.
  for (std::size_t i = 0; i < count; ++i) {
    MediaDefinition& entry = d.MediaList[i];
    const auto number = static_cast<std::int32_t>(2 * i);
    const std::u16string nameKey = i == 0 ? u"MSrcVal" : Numbered(u"MSrcVal", number - 1);
    const std::u16string typeKey = i == 0 ? u"MSrcType" : Numbered(u"MSrcType", number - 1);
    const std::u16string constraintKey = i == 0 ? u"MSrcConstraint" : Numbered(u"MSrcConstraint", number);
    const std::u16string name = IntToDecimalText(r.Value(nameKey));
    std::copy_n(name.begin(), std::min(name.size(), std::size(entry.Name) - 1), entry.Name);
    entry.MSrcType = r.Value(typeKey);
    entry.MSrcConstraint = r.Value(constraintKey);
  }
}

void ReadShiftMirrorResolution(DescriptionReader& r, PrinterDescription& d) {
  if (r.Keep(u"ShiftAv", d.ShiftAv)) {
    r.Zero({{u"ShiftHMin", &d.ShiftHMin},
            {u"ShiftHMax", &d.ShiftHMax},
            {u"ShiftHDef", &d.ShiftHDef},
            {u"ShiftHMinInc", &d.ShiftHMinInc},
            {u"ShiftHMaxInc", &d.ShiftHMaxInc}});
  }
  if (r.Keep(u"ShiftVMin", d.ShiftVMin)) {
    r.Zero({{u"ShiftVMax", &d.ShiftVMax},
            {u"ShiftVDef", &d.ShiftVDef},
            {u"ShiftVMinInc", &d.ShiftVMinInc},
            {u"ShiftVMaxInc", &d.ShiftVMaxInc}});
  }
  if (r.Keep(u"MirAv", d.MirAv)) {
    r.Zero({{u"MirDef", &d.MirDef}, {u"MirNum", &d.MirNum}});
    r.List(u"MirVal", d.MirNum, d.MirVal);
  }
  r.Zero({{u"ResAv", &d.ResAv}, {u"ResNum", &d.ResNum}, {u"ResDef", &d.ResDef}});
  r.List(u"ResVal", d.ResNum, d.ResVal);
}

void ReadFeedsAndFinishers(DescriptionReader& r, PrinterDescription& d) {
  r.Zero({{u"DefConfig", &d.DefConfig}, {u"MaxNbOfFeeds", &d.MaxNbOfFeeds}});
  std::fill(std::begin(d.FeedConfiguration), std::end(d.FeedConfiguration), 0);
  if (d.MaxNbOfFeeds > 0) {
    std::int32_t count = d.MaxNbOfFeeds;
    r.List(u"FeedConfiguration", count, d.FeedConfiguration);
  }
  r.Zero({{u"FinAv", &d.FinAv},
          {u"FinisherAvailabilty", &d.FinisherAvailabilty},
          {u"FinisherAlwaysPresent", &d.FinisherAlwaysPresent},
          {u"FinisherDependencies", &d.FinisherDependencies},
          {u"FisnisherExclusivities", &d.FisnisherExclusivities},
          {u"FinisherDefault", &d.FinisherDefault}});
  const auto bit = [&](int b) { return (d.FinisherAlwaysPresent >> b) & 1; };
  d.FinisherAlwaysPresentBit0 = bit(0);
  d.FinisherAlwaysPresentBit2 = bit(2);
  d.FinisherAlwaysPresentBit3 = bit(3);
  d.FinisherAlwaysPresentBit4 = bit(4);
  d.FinisherAlwaysPresentBit1 = bit(1);
}

void ReadFolder(DescriptionReader& r, PrinterDescription& d) {
  r.Zero({{u"FolderType", &d.FolderType}, {u"FolderFlavor", &d.FolderFlavor}});
  if (d.DrVer == 28 || d.DrVer == 30) {
    r.Zero({{u"DefBindingStripMM", &d.DefBindingStripMM},
            {u"DefPacketWidthFoldReinforceMM", &d.DefPacketWidthFoldReinforceMM},
            {u"DefPacketWidthNoReinforceMM", &d.DefPacketWidthNoReinforceMM},
            {u"DefPacketHeightMM", &d.DefPacketHeightMM},
            {u"MinBindingStripMM", &d.MinBindingStripMM},
            {u"MinBindingStripIN", &d.MinBindingStripIN},
            {u"MaxBindingStripMM", &d.MaxBindingStripMM},
            {u"MaxDefBindingStripIN", &d.MaxDefBindingStripIN},
            {u"MinPacketWidthFoldReinforceMM", &d.MinPacketWidthFoldReinforceMM},
            {u"MinPacketWidthFoldReinforceIN", &d.MinPacketWidthFoldReinforceIN},
            {u"MaxPacketWidthFoldReinforceMM", &d.MaxPacketWidthFoldReinforceMM},
            {u"MaxPacketWidthFoldReinforceIN", &d.MaxPacketWidthFoldReinforceIN},
            {u"MinPacketWidthNoReinforceMM", &d.MinPacketWidthNoReinforceMM},
            {u"MinPacketWidthNoReinforceIN", &d.MinPacketWidthNoReinforceIN},
            {u"MaxPacketWidthNoReinforceMM", &d.MaxPacketWidthNoReinforceMM},
            {u"MaxPacketWidthNoReinforceIN", &d.MaxPacketWidthNoReinforceIN},
            {u"DefPacketWidthNoReinforceFullFoldMM", &d.DefPacketWidthNoReinforceFullFoldMM},
            {u"MinPacketWidthNoReinforceFullFoldMM", &d.MinPacketWidthNoReinforceFullFoldMM},
            {u"MinPacketWidthNoReinforceFullFoldIN", &d.MinPacketWidthNoReinforceFullFoldIN},
            {u"MaxPacketWidthNoReinforceFullFoldMM", &d.MaxPacketWidthNoReinforceFullFoldMM},
            {u"MaxPacketWidthNoReinforceFullFoldIN", &d.MaxPacketWidthNoReinforceFullFoldIN},
            {u"DefPacketWidthCompactFoldMM", &d.DefPacketWidthCompactFoldMM},
            {u"MinPacketWidthCompactFoldNarrowMM", &d.MinPacketWidthCompactFoldNarrowMM},
            {u"MinPacketWidthCompactFoldNarrowIN", &d.MinPacketWidthCompactFoldNarrowIN},
            {u"MinPacketWidthCompactFoldMM", &d.MinPacketWidthCompactFoldMM},
            {u"MinPacketWidthCompactFoldIN", &d.MinPacketWidthCompactFoldIN},
            {u"MaxPacketWidthCompactFoldMM", &d.MaxPacketWidthCompactFoldMM},
            {u"MaxPacketWidthCompactFoldIN", &d.MaxPacketWidthCompactFoldIN},
            {u"MinPacketHeightMM", &d.MinPacketHeightMM},
            {u"MinPacketHeightIN", &d.MinPacketHeightIN},
            {u"MaxPacketHeightMM", &d.MaxPacketHeightMM},
            {u"MaxPacketHeightIN", &d.MaxPacketHeightIN}});
  }
  d.Model8Flag = d.DrVer == 8 ? 2 : 0;
  r.Zero({{u"PunchAv", &d.PunchAv}, {u"ReinfAv", &d.ReinfAv}, {u"BeltNum", &d.BeltNum}});
  d.BeltState = 0;
  d.FinisherStateA = 0;
  d.FinisherStateB = 0;
  d.FinisherStateC = 0;
  r.Zero({{u"BEdgAv", &d.BEdgAv},
          {u"DefRadioBEdg", &d.DefRadioBEdg},
          {u"DefFoldBEdg", &d.DefFoldBEdg},
          {u"MinFoldBEdg", &d.MinFoldBEdg},
          {u"MaxFoldBEdg", &d.MaxFoldBEdg},
          {u"DefPunchBEdg", &d.DefPunchBEdg},
          {u"MinPunchBEdg", &d.MinPunchBEdg},
          {u"MaxPunchBEdg", &d.MaxPunchBEdg},
          {u"FoldPacAv", &d.FoldPacAv},
          {u"DefPackL", &d.DefPackL},
          {u"MinPacL", &d.MinPacL},
          {u"MaxPackL", &d.MaxPackL},
          {u"DefPacW", &d.DefPacW},
          {u"MinPacW", &d.MinPacW},
          {u"MaxPacW", &d.MaxPacW},
          {u"FoldMetAv", &d.FoldMetAv},
          {u"DefFoldMet", &d.DefFoldMet},
          {u"FoldMethSize", &d.FoldMethSize}});
  r.List(u"FoldMetVal", d.FoldMethSize, d.FoldMetVal);
  d.FoldConfigDef = kNoDefault;
  d.FoldConfigNum = 1;
  d.FoldConfigVal = 1;
  d.PageCornerDef = kNoDefault;
  d.PageCornerNum = 5;
  for (std::int32_t i = 0; i < 5; ++i) d.PageCornerVal[i] = i;
  r.Zero(u"SupJFM", d.SupJFM);
}

// An option group read only when its availability key is 1; the availability is stored in every case.
template <std::size_t N>
void ReadOptionGroup(DescriptionReader& r, std::u16string_view availabilityKey, std::int32_t& available,
                     std::u16string_view defaultKey, std::int32_t& defaultValue, std::u16string_view countKey,
                     std::int32_t& count, std::u16string_view listKey, std::int32_t (&values)[N]) {
  r.Zero(availabilityKey, available);
  if (available != 1) return;
  r.Zero(defaultKey, defaultValue);
  r.Zero(countKey, count);
  r.List(listKey, count, values);
}

void ReadQualityAndGroups(DescriptionReader& r, PrinterDescription& d) {
  r.Zero(u"QualAv", d.QualAv);
  if (d.QualAv == 1) {
    r.Zero({{u"DefQual", &d.DefQual}, {u"QualListSize", &d.QualListSize}});
    r.List(u"QualVal", d.QualListSize, d.QualVal);
  } else {
    d.DefQual = kNoDefault;
  }
  r.Zero({{u"BackChAv", &d.BackChAv},
          {u"IsKmiSupported", &d.IsKmiSupported},
          {u"IsUlvoSupported", &d.IsUlvoSupported},
          {u"HasMediaCatalog", &d.HasMediaCatalog},
          {u"HasPaperSeriesCatalog", &d.HasPaperSeriesCatalog},
          {u"AdvAccAv", &d.AdvAccAv}});
  ReadOptionGroup(r, u"FinisherAv", d.FinisherAv, u"DefFinisher", d.DefFinisher, u"FinisherListSize",
                  d.FinisherListSize, u"FinisherVal", d.FinisherVal);
  if (d.FinisherAv == 1) d.FinisherValCount = d.FinisherListSize;
  ReadOptionGroup(r, u"ColFeelAv", d.ColFeelAv, u"DefColFeel", d.DefColFeel, u"ColFeelListSize", d.ColFeelListSize,
                  u"ColFeelVal", d.ColFeelVal);
  ReadOptionGroup(r, u"RgbInputAv", d.RgbInputAv, u"DefRgbInput", d.DefRgbInput, u"RgbInputListSize",
                  d.RgbInputListSize, u"RgbInputVal", d.RgbInputVal);
  ReadOptionGroup(r, u"RenderIntentAv", d.RenderIntentAv, u"DefRenderIntent", d.DefRenderIntent,
                  u"RenderIntentListSize", d.RenderIntentListSize, u"RenderIntentVal", d.RenderIntentVal);
  ReadOptionGroup(r, u"PosterAv", d.PosterAv, u"PosterDef", d.PosterDef, u"PosterNum", d.PosterNum, u"PosterVal",
                  d.PosterVal);
}

void ReadParkboxAndStamps(DescriptionReader& r, PrinterDescription& d) {
  r.Zero({{u"ToInboxAv", &d.ToInboxAv}, {u"InboxFromBackCh", &d.InboxFromBackCh}});
  r.Keep({{u"InboxCtrlID", &d.InboxCtrlID}, {u"InboxTradID", &d.InboxTradID}});
  r.Zero({{u"ParkSupp", &d.ParkSupp}, {u"BlankPtsAv", &d.BlankPtsAv}});
  ReadOptionGroup(r, u"StampPosAv", d.StampPosAv, u"StampPosDef", d.StampPosDef, u"StampPosNum", d.StampPosNum,
                  u"StampPosVal", d.StampPosVal);
  r.Zero(u"StampFontSizeAv", d.StampFontSizeAv);
  if (d.StampFontSizeAv == 1) {
    r.Zero({{u"StampFontSizeDef", &d.StampFontSizeDef}, {u"StampFontSizeNum", &d.StampFontSizeNum}});
    // Exactly two sizes are read, so the count never claims more.
    d.StampFontSizeNum = std::clamp(d.StampFontSizeNum, 0, Capacity(d.StampFontSizeVal));
    std::int32_t two = 2;
    r.List(u"StampFontSizeVal", two, d.StampFontSizeVal);
  }
  ReadOptionGroup(r, u"StampGreyAv", d.StampGreyAv, u"StampGreyDef", d.StampGreyDef, u"StampGreyNum", d.StampGreyNum,
                  u"StampGreyVal", d.StampGreyVal);
  r.Zero(u"StampNumberAv", d.StampNumberAv);
  if (d.StampNumberAv == 1) {
    r.Zero({{u"StampNumberMin", &d.StampNumberMin},
            {u"StampNumberMax", &d.StampNumberMax},
            {u"StampNumberDef", &d.StampNumberDef}});
  }
  r.Zero(u"StampingDef", d.StampingDef);
  r.Keep({{u"FinishOptPDefAdd", &d.FinishOptPDefAdd},
          {u"ScaleToMediaAv", &d.ScaleToMediaAv},
          {u"AutoShortEdgeFirstAv", &d.AutoShortEdgeFirstAv},
          {u"Extra180Av", &d.Extra180Av},
          {u"MaxPlotWidth", &d.MaxPlotWidth}});
  r.Zero({{u"ImageAbout", &d.ImageAbout},
          {u"StampExist", &d.StampExist},
          {u"DynStampSup", &d.DynStampSup},
          {u"StDefSize", &d.StDefSize},
          {u"StDefDef", &d.StDefDef}});
  r.List(u"StDefList", d.StDefSize, d.StDefList);
  r.Zero({{u"StPosSize", &d.StPosSize}, {u"StPosDef", &d.StPosDef}});
  r.List(u"StampPos", d.StPosSize, d.StampPos);
  r.Zero({{u"StFontNS", &d.StFontNS}, {u"StFontND", &d.StFontND}, {u"StFontIndex", &d.StFontIndex}});
  r.List(u"StFontNList", d.StFontNS, d.StFontNList);
}

void ReadRemainingKeys(DescriptionReader& r, PrinterDescription& d) {
  r.Zero({{u"StFontMin", &d.StFontMin},
          {u"StFontMax", &d.StFontMax},
          {u"StFontDef", &d.StFontDef},
          {u"CalRes", &d.CalRes},
          {u"ValidDev", &d.ValidDev},
          {u"UseDefL", &d.UseDefL},
          {u"XDouble", &d.XDouble},
          {u"SDefIcon", &d.SDefIcon},
          {u"GetMedDyn", &d.GetMedDyn},
          {u"UpPos", &d.UpPos},
          {u"CustCut", &d.CustCut},
          {u"FByType", &d.FByType},
          {u"MedSource", &d.MedSource},
          {u"UsePoint", &d.UsePoint},
          {u"FromMedia", &d.FromMedia},
          {u"TicDis", &d.TicDis},
          {u"LowRes", &d.LowRes},
          {u"FAdvFin", &d.FAdvFin}});
  r.Keep({{u"QueueDef", &d.QueueDef}, {u"MedName", &d.MedName}, {u"PaperNum", &d.PaperNum}, {u"UsePref", &d.UsePref}});
  r.Zero({{u"FAdvLay", &d.FAdvLay},
          {u"OldFDef", &d.OldFDef},
          {u"BindDep", &d.BindDep},
          {u"SAccCon", &d.SAccCon},
          {u"ShowHypLink", &d.ShowHypLink},
          {u"ShowLic", &d.ShowLic},
          {u"DefGrey", &d.DefGrey},
          {u"FolderType", &d.FolderType},
          {u"NoEricssonCompensation", &d.NoEricssonCompensation},
          {u"NoShortEdgeFirstCompensation", &d.NoShortEdgeFirstCompensation},
          {u"NewMarg", &d.NewMarg},
          {u"PresBord", &d.PresBord},
          {u"InkLevLow", &d.InkLevLow}});
  r.Keep({{u"ThickLines", &d.ThickLines},
          {u"ShowThLines", &d.ShowThLines},
          {u"VondaVerMaj", &d.VondaVerMaj},
          {u"VondaVerMin", &d.VondaVerMin}});
}

}  // namespace

void ParsePrinterDescription(PrinterDescription& description, std::u16string_view definitionText, HANDLE printer,
                             BOOL withMedia, const StoredLanguageSource* languages) {
  DescriptionReader reader(definitionText);
  ReadGeneralKeys(reader, description);
  ReadLanguage(reader, description, printer, languages);
  ReadFeatureKeys(reader, description);
  ReadLayoutOptions(reader, description);
  ReadMediaTypes(reader, description);
  ReadMediaSources(reader, description, withMedia);
  ReadShiftMirrorResolution(reader, description);
  ReadFeedsAndFinishers(reader, description);
  ReadFolder(reader, description);
  ReadQualityAndGroups(reader, description);
  ReadParkboxAndStamps(reader, description);
  ReadRemainingKeys(reader, description);
}
