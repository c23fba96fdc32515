#include "settings/queue_caps_parser.h"

#include <algorithm>
#include <optional>
#include <type_traits>

#include "entry/media_type_table.h"
#include "entry/translated_string.h"
#include "settings/description_appends.h"
#include "settings/number_text.h"
#include "sheet/property_sheet_context.h"

namespace {

namespace control = option_control;

constexpr std::int32_t kPrinterDefault = 9999;
constexpr std::int32_t kNoText = -1;
constexpr std::int32_t kFoldConfigurationRoom = 5;  // FoldConfigVal and the four values after it

// The print-content texts that some models show for their values 0 and 3.
constexpr std::int32_t kLinesTextModels[] = {4, 5, 6, 13, 16, 17, 22, 24, 25, 27};
constexpr std::int32_t kLinesText = 7302;
constexpr std::int32_t kPhotoOrPosterText = 6601;
constexpr std::int32_t kPhotoOrPosterModel = 25;

// The fold-configuration count by the caller's kind.
constexpr std::int32_t kFoldConfigurationKind = 24;
constexpr std::int32_t kFoldMethodKind = 5;

// One control's list in the description: its count (within the list's room), default and values.
struct ControlList {
  std::int32_t count;
  std::int32_t defaultValue;
  std::int32_t room;
  std::int32_t (*valueAt)(const PrinterDescription&, std::int32_t index);
};

template <auto Member>
ControlList ListOf(std::int32_t count, std::int32_t defaultValue) {
  using Array = std::remove_reference_t<decltype(std::declval<PrinterDescription&>().*Member)>;
  constexpr auto room = static_cast<std::int32_t>(std::extent_v<Array>);
  return {std::clamp(count, 0, room), defaultValue, room,
          [](const PrinterDescription& d, std::int32_t index) { return (d.*Member)[index]; }};
}

std::int32_t FoldConfigurationAt(const PrinterDescription& d, std::int32_t index) {
  return index == 0 ? d.FoldConfigVal : d.FoldConfigValMore[index - 1];
}

// The lists of the controls that read a value list of the description (not the media sources, the fold
// options and the pseudo control).
std::optional<ControlList> ListFor(std::int32_t id, const PrinterDescription& d, std::int32_t kind) {
  switch (id) {
    case control::kResolution:
    case control::kResolutionAlt:
      return ListOf<&PrinterDescription::ResVal>(d.ResNum, 0);
    case control::kColour:
      return ControlList{std::clamp(d.ColNum, 0, kColourModeRoom), d.ColDef, kColourModeRoom, ColourModeAt};
    case control::kPrintContent:
      return ListOf<&PrinterDescription::ContVal>(d.ContNum, d.ContDef);
    case control::kQuality:
      return ListOf<&PrinterDescription::QualVal>(d.QualListSize, d.DefQual);
    case control::kRotation:
      return ListOf<&PrinterDescription::RotVal>(d.RotNum, d.RotDef);
    case control::kAlignment:
      return ListOf<&PrinterDescription::AligVal>(d.AligNum, d.AligDef);
    case control::kDuplex:
      return ListOf<&PrinterDescription::List1087Val>(d.List1087Num, d.List1087Def);
    case control::kFoldMethod:
      return ListOf<&PrinterDescription::FoldMetVal>(d.FoldMethSize, d.DefFoldMet);
    case control::kMirror:
      return ListOf<&PrinterDescription::MirVal>(d.MirNum, d.MirDef);
    case control::kCutSize:
      return ListOf<&PrinterDescription::CutVal>(d.CutNum, d.CutDef);
    case control::kFoldOrientation:
      return ListOf<&PrinterDescription::FoldOrientVal>(d.FoldOrientNum, d.FoldOrientDef);
    case control::kFinisher:
      return ListOf<&PrinterDescription::FinisherVal>(d.FinisherListSize, d.DefFinisher);
    case control::kFinisherFoldConfiguration:
      return ListOf<&PrinterDescription::FinisherVal>(d.FinisherListSize, d.FoldConfigDef);
    case control::kFinisherAlt:
      return ListOf<&PrinterDescription::FinisherVal>(d.FinisherListSize, 0);
    case control::kColourFeel:
      return ListOf<&PrinterDescription::ColFeelVal>(d.ColFeelListSize, d.DefColFeel);
    case control::kRgbInput:
      return ListOf<&PrinterDescription::RgbInputVal>(d.RgbInputListSize, d.DefRgbInput);
    case control::kRenderingIntent:
      return ListOf<&PrinterDescription::RenderIntentVal>(d.RenderIntentListSize, d.DefRenderIntent);
    case control::kPoster:
      return ListOf<&PrinterDescription::PosterVal>(d.PosterNum, d.PosterDef);
    case control::kStampPosition:
      return ListOf<&PrinterDescription::StampPosVal>(d.StampPosNum, d.StampPosDef);
    case control::kStampFontSize:
      return ListOf<&PrinterDescription::StampFontSizeVal>(d.StampFontSizeNum, d.StampFontSizeDef);
    case control::kStampGrey:
      return ListOf<&PrinterDescription::StampGreyVal>(d.StampGreyNum, d.StampGreyDef);
    case control::kFoldConfiguration: {
      const std::int32_t count = kind == kFoldConfigurationKind ? d.FoldConfigNum
                                 : kind == kFoldMethodKind      ? d.FoldMethSize
                                                                : 0;
      return ControlList{std::clamp(count, 0, kFoldConfigurationRoom), d.FoldConfigDef, kFoldConfigurationRoom,
                         FoldConfigurationAt};
    }
    case control::kPageCorner:
    case control::kPageCornerAlt:
      return ListOf<&PrinterDescription::PageCornerVal>(d.PageCornerNum, d.PageCornerDef);
    default:
      return std::nullopt;
  }
}

// The fold options come from the folder's flavour bits: bit 0 offers them at all, bit 1 the first fold
// only, bit 2 the full fold and, with it, bit 3 fold and reinforce.
bool Bit(std::int32_t word, int bit) { return ((word >> bit) & 1) != 0; }

std::int32_t FoldOptionCount(std::int32_t flavour) {
  if (!Bit(flavour, 0)) return 0;
  return (Bit(flavour, 1) ? 1 : 0) + (Bit(flavour, 2) ? 1 : 0) + (Bit(flavour, 2) && Bit(flavour, 3) ? 1 : 0);
}

// The fold option that an index read as a bit set names; the last match wins.
std::optional<std::int32_t> FoldOptionOfBits(std::int32_t bits) {
  std::optional<std::int32_t> value;
  if (Bit(bits, 1)) value = 0;
  if (Bit(bits, 2)) value = 1;
  if (Bit(bits, 2) && Bit(bits, 3)) value = 2;
  return value;
}

bool IsLinesTextModel(std::int32_t modelCode) {
  return std::find(std::begin(kLinesTextModels), std::end(kLinesTextModels), modelCode) != std::end(kLinesTextModels);
}

// The text id of the value's row, -1 without one.
std::int32_t TextOfValue(std::span<const OptionRow> rows, std::int32_t value) {
  const OptionRow* row = FindOptionRow(rows, value);
  return row != nullptr ? row->textId : kNoText;
}

// The media-source number that an entry's name carries.
std::int32_t SourceNumber(const MediaDefinition& entry) {
  const auto* end = std::find(std::begin(entry.Name), std::end(entry.Name), u'\0');
  return TextToInt(std::u16string_view(entry.Name, static_cast<std::size_t>(end - std::begin(entry.Name))), 10);
}

}  // namespace

std::int32_t CQueueCapsParser::GetOptionCount(std::int32_t id, std::int32_t kind) const {
  if (id == control::kFoldmate) return 1;
  const PrinterDescription* d = context_ != nullptr ? context_->description : nullptr;
  if (d == nullptr) return 0;
  if (id == control::kMediaSource) return std::max(d->MSrcNum, 0);
  if (id == control::kFoldOptions) return FoldOptionCount(d->FolderFlavor);
  const auto list = ListFor(id, *d, kind);
  return list ? list->count : 0;
}

std::int32_t CQueueCapsParser::GetOptionAt(std::int32_t id, std::int32_t index, std::int32_t* value) const {
  if (id == control::kFoldmate) return kFoldmateText;
  const PrinterDescription* d = context_ != nullptr ? context_->description : nullptr;
  if (d == nullptr) return 0;
  const DriverDevMode* devMode = context_->devMode;
  const bool landscape = devMode != nullptr && devMode->dmPublic.dmOrientation != DMORIENT_PORTRAIT;
  const std::span<const OptionRow> rows = OptionTableFor(id, d->DrVer, landscape);

  if (id == control::kMediaSource) {
    if (d->MediaList == nullptr || index < 0 || index >= d->MSrcNum) return 0;
    const std::int32_t number = SourceNumber(d->MediaList[index]);
    if (value != nullptr) *value = number;
    const MediaNameRow* row = FindMediaNameRow(MediaSourceNameTable(), number);
    return row != nullptr ? row->textId : kNoText;
  }
  if (id == control::kFoldOptions) {
    const std::optional<std::int32_t> option = FoldOptionOfBits(index);
    if (option && value != nullptr) *value = *option;
    if (option) return TextOfValue(rows, *option);
    return value != nullptr ? TextOfValue(rows, *value) : kNoText;
  }
  const auto list = ListFor(id, *d, 0);
  if (!list || index < 0 || index >= list->room) return 0;
  const std::int32_t entry = list->valueAt(*d, index);
  if (value != nullptr) *value = entry;
  if (id == control::kPrintContent) {
    if (entry == 0 && IsLinesTextModel(d->DrVer)) return kLinesText;
    if (entry == 3 && d->DrVer == kPhotoOrPosterModel) return kPhotoOrPosterText;
  }
  return TextOfValue(rows, entry);
}

std::int32_t CQueueCapsParser::GetDefaultOption(std::int32_t id) const {
  if (id == control::kFoldmate || id == control::kFoldOptions) return 1;
  const PrinterDescription* d = context_ != nullptr ? context_->description : nullptr;
  if (d == nullptr) return 0;
  if (id == control::kMediaSource) return d->MSrcDef;
  const auto list = ListFor(id, *d, 0);
  return list ? list->defaultValue : 0;
}

BOOL CQueueCapsParser::HasPrinterDefaultValue(std::int32_t id) const {
  const PrinterDescription* d = context_ != nullptr ? context_->description : nullptr;
  if (d == nullptr) return FALSE;
  switch (id) {
    case control::kFoldOptions:
      return Bit(d->FolderFlavor, 2) ? TRUE : FALSE;
    // Lists whose printer-default row the pages never add.
    case control::kResolution:
    case control::kResolutionAlt:
    case control::kFoldConfiguration:
    case control::kFinisherFoldConfiguration:
    case control::kPageCorner:
    case control::kFinisherAlt:
    case control::kPageCornerAlt:
      return FALSE;
    default:
      break;
  }
  const auto list = ListFor(id, *d, 0);
  if (!list) return FALSE;
  for (std::int32_t i = 0; i < list->count; ++i) {
    if (list->valueAt(*d, i) == kPrinterDefault) return TRUE;
  }
  return FALSE;
}

std::int32_t CQueueCapsParser::GetOptionIcon(std::int32_t id, std::int32_t value) const {
  if (id == control::kFoldmate) return kPrinterDefaultIcon;
  const PrinterDescription* d = context_ != nullptr ? context_->description : nullptr;
  const DriverDevMode* devMode = context_ != nullptr ? context_->devMode : nullptr;
  const bool landscape = devMode != nullptr && devMode->dmPublic.dmOrientation != DMORIENT_PORTRAIT;
  const std::span<const OptionRow> rows = OptionTableFor(id, d != nullptr ? d->DrVer : 0, landscape);
  if (rows.empty()) return 0;
  const OptionRow* row = FindOptionRow(rows, value);
  if (row == nullptr) return kUnknownOptionIcon;
  const bool grey = devMode != nullptr && devMode->Color == 1;
  return grey ? row->greyIcon : row->colourIcon;
}

CString CQueueCapsParser::Translated(std::int32_t textId) {
  CString text;
  if (context_ == nullptr) {
    LoadTranslatedStringOnce(text, static_cast<UINT>(textId), 0, nullptr);
    return text;
  }
  const std::int32_t language = context_->devMode != nullptr ? context_->devMode->LanguageIndex : 0;
  LoadTranslatedString(text, static_cast<UINT>(textId), language, context_->printer, &context_->languageModule);
  return text;
}

CString CQueueCapsParser::GetMediaSourceText(std::int32_t index) {
  const PrinterDescription* d = context_ != nullptr ? context_->description : nullptr;
  if (d == nullptr || d->MediaList == nullptr || index < 0 || index >= d->MSrcNum) return {};
  const MediaNameRow* row = FindMediaNameRow(MediaSourceNameTable(), SourceNumber(d->MediaList[index]));
  return row != nullptr ? Translated(row->textId) : CString();
}

std::int32_t CQueueCapsParser::GetMediaSourceTableCount() {
  return static_cast<std::int32_t>(MediaSourceNameTable().size());
}

bool CQueueCapsParser::MediaTypeValue(std::int32_t index, std::int32_t& value) const {
  const PrinterDescription* d = context_ != nullptr ? context_->description : nullptr;
  if (d == nullptr || index < 0 || index >= static_cast<std::int32_t>(std::size(d->MTypeVal))) return false;
  value = d->MTypeVal[index];
  return true;
}

CString CQueueCapsParser::GetMediaTypeText(std::int32_t index, std::int32_t* flag) {
  if (flag != nullptr) *flag = 0;
  std::int32_t value = 0;
  return MediaTypeValue(index, value) ? GetMediaTypeTextById(value) : CString();
}

CString CQueueCapsParser::MediaTypeTextOfModel(std::span<const MediaNameRow> rows, std::int32_t index,
                                               std::int32_t* flag) {
  if (flag != nullptr) *flag = 0;
  std::int32_t value = 0;
  if (!MediaTypeValue(index, value)) return {};
  const MediaNameRow* row = FindMediaNameRow(rows, value);
  return row != nullptr ? Translated(row->textId) : CString();
}

CString CQueueCapsParser::GetMediaTypeTextModel22(std::int32_t index, std::int32_t* flag) {
  return MediaTypeTextOfModel(MediaTypesOfModel22(), index, flag);
}

CString CQueueCapsParser::GetMediaTypeTextModel23(std::int32_t index, std::int32_t* flag) {
  return MediaTypeTextOfModel(MediaTypesOfModel23(), index, flag);
}

CString CQueueCapsParser::GetMediaTypeTextModel25(std::int32_t index, std::int32_t* flag) {
  return MediaTypeTextOfModel(MediaTypesOfModel25(), index, flag);
}

CString CQueueCapsParser::GetMediaTypeTextById(std::int32_t mediaId) {
  const MediaTypeEntry* entry = FindMediaTypeById(mediaId);
  return entry != nullptr ? Translated(entry->textId) : CString();
}

CString CQueueCapsParser::FindMediaTypeKey(std::int32_t mediaId) {
  const MediaTypeEntry* entry = FindMediaTypeById(mediaId);
  return entry != nullptr && entry->printerKey != nullptr ? CString(entry->printerKey) : CString();
}
