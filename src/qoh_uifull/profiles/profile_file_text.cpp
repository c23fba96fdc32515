// The profile text of the current file layout: writing it from the settings and the stamp record, and
// reading it back with the checks, the printer's own unit and page-size filter, and the stamp rule.

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "profiles/profile_file.h"
#include "profiles/profile_file_elements.h"
#include "profiles/settings_file_transfer.h"
#include "settings/number_text.h"
#include "settings/registry_operations.h"
#include "settings/xml_managment.h"

namespace {

constexpr std::u16string_view kDeclaration = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
constexpr std::u16string_view kRootElement = u"Template";
constexpr std::u16string_view kModelElement = u"Model";

constexpr std::int16_t kStandardResolution = 300;
constexpr std::int16_t kFineResolution = 600;
constexpr std::int32_t kPaperSizeBase = 258;  // dmPaperSize of the first entry of the paper-size list

template <typename T>
T Load(const BYTE* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

template <typename T>
void Store(BYTE* at, T value) {
  std::memcpy(at, &value, sizeof value);
}

const BYTE* Bytes(const void* record) { return static_cast<const BYTE*>(record); }
BYTE* Bytes(void* record) { return static_cast<BYTE*>(record); }

bool IsStampField(const ProfileElement& element) {
  return element.kind == ProfileValueKind::kStampInt || element.kind == ProfileValueKind::kStampText;
}

// The text of a field of `chars` units: up to its terminator, or all of it when it has none.
std::u16string FieldText(const BYTE* at, std::size_t chars) {
  std::u16string text;
  for (std::size_t i = 0; i < chars; ++i) {
    const auto unit = Load<char16_t>(at + i * sizeof(char16_t));
    if (unit == u'\0') break;
    text.push_back(unit);
  }
  return text;
}

// The text cut to what the field holds with its terminator; the rest of the field is cleared.
void StoreFieldText(BYTE* at, std::size_t chars, std::u16string_view text) {
  std::memset(at, 0, chars * sizeof(char16_t));
  const std::size_t kept = std::min(text.size(), chars - 1);
  std::memcpy(at, text.data(), kept * sizeof(char16_t));
}

// The reader unescapes every value once (entities, then backslashes): escaped so, a text comes back as it was.
std::u16string EscapedText(std::u16string text) {
  CXMLString::EscapeEntities(text);
  CXMLString::EscapeBackslashes(text);
  return text;
}

// "%f": six decimals and "." whatever the locale.
std::u16string FixedDecimalText(double value) {
  char buffer[400];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6).ptr;
  return std::u16string(buffer, end);
}

std::u16string ElementValue(const ProfileElement& element, const BYTE* record, const BYTE* stamp,
                            std::int32_t model) {
  const BYTE* at = (IsStampField(element) ? stamp : record) + element.offset;
  switch (element.kind) {
    case ProfileValueKind::kModel:
      return CXMLManagment::IntToString(model);
    case ProfileValueKind::kInt16:
      return CXMLManagment::IntToString(Load<std::int16_t>(at));
    case ProfileValueKind::kUInt16:
      return CXMLManagment::IntToString(Load<std::uint16_t>(at));
    case ProfileValueKind::kDouble:
      return FixedDecimalText(Load<double>(at));
    case ProfileValueKind::kText:
    case ProfileValueKind::kStampText:
      return EscapedText(FieldText(at, element.chars));
    case ProfileValueKind::kInt32:
    case ProfileValueKind::kStampInt:
      break;
  }
  return CXMLManagment::IntToString(Load<std::int32_t>(at));
}

void StoreInteger(BYTE* at, ProfileValueKind kind, std::int32_t value) {
  if (kind == ProfileValueKind::kInt16 || kind == ProfileValueKind::kUInt16)
    Store(at, static_cast<std::uint16_t>(value));
  else
    Store(at, value);
}

// Whether the value passes the element's own check, beyond fitting its fields.
bool PassesCheck(const ProfileElement& element, std::int64_t value) {
  switch (element.rule) {
    case ProfileReadRule::kOneOf:
      return value == element.first || value == element.second;
    case ProfileReadRule::kRange:
    case ProfileReadRule::kResolution:
      return value >= element.first && value <= element.second;
    default:
      return true;
  }
}

// Stores one integer element by its rule; false when its check fails.
bool ReadInteger(const CXMLManagment& text, const ProfileElement& element, std::int32_t qualityBefore,
                 DriverDevMode& settings) {
  std::int32_t value = 0;
  if (!text.GetInt(element.name, value)) {
    if (element.rule == ProfileReadRule::kKeepWhenAbsent) return true;
    if (element.rule == ProfileReadRule::kMinusOneWhenAbsent) value = -1;
  }
  StoreInteger(Bytes(&settings) + element.offset, element.kind, value);
  switch (element.rule) {
    case ProfileReadRule::kResolution: {
      const bool fromQuality = value == kNotSet;
      const bool fine = qualityBefore == 5 || qualityBefore == 2;
      const auto dpi = fromQuality ? (fine ? kFineResolution : kStandardResolution) : static_cast<std::int16_t>(value);
      settings.dmPublic.dmPrintQuality = dpi;
      settings.dmPublic.dmYResolution = dpi;
      break;
    }
    case ProfileReadRule::kPaperSize:
      settings.dmPublic.dmPaperSize = static_cast<std::int16_t>(value + kPaperSizeBase);
      break;
    case ProfileReadRule::kCopies:
      settings.dmPublic.dmCopies = static_cast<std::int16_t>(value);
      break;
    default:
      break;
  }
  return PassesCheck(element, value);
}

void ReadText(const CXMLManagment& text, const ProfileElement& element, DriverDevMode& settings) {
  std::u16string value;
  if (!text.GetValue(element.name, value) || value.empty()) return;
  StoreFieldText(Bytes(&settings) + element.offset, element.chars, value);
}

void ApplyPrinterSettings(const ProfileReadEnvironment& environment, DriverDevMode& settings) {
  if (environment.unitsMM) settings.UnitsMM = *environment.unitsMM;
  if (!environment.paperFilter) return;
  const std::array<std::int32_t, 7>& filter = *environment.paperFilter;
  settings.Iso = filter[0];
  settings.Ansi = filter[1];
  settings.Jis = filter[2];
  settings.Archi = filter[3];
  settings.Japan = filter[4];
  settings.IsoA = filter[5];
  settings.IsoB = filter[6];
}

// The file's stamp values when its settings carry a stamp, else the printer's defaults.
StampSettings ReadStamp(const CXMLManagment& text, const PrinterDescription& description,
                        const DriverDevMode& settings) {
  StampSettings stamp{};
  if (settings.StampExist == 0) {
    stamp.StDefDef = description.StDefDef;
    stamp.StPosDef = description.StPosDef;
    stamp.StFontNList = description.StFontND + description.StFontIndex;
    stamp.StFontDef = description.StFontDef;
    return stamp;
  }
  std::u16string value;
  if (text.GetValue(u"StText", value))
    StoreFieldText(Bytes(&stamp) + offsetof(StampSettings, StText), kStampTextChars, value);
  stamp.StDefDef = text.GetIntValue(u"StDefDef");
  stamp.StPosDef = text.GetIntValue(u"StPosDef");
  stamp.StFontNList = text.GetIntValue(u"StFontNList");
  stamp.StFontDef = text.GetIntValue(u"StFontDef");
  if (stamp.StFontDef < description.StFontMin || stamp.StFontDef > description.StFontMax)
    stamp.StFontDef = description.StFontDef;
  return stamp;
}

// Whether the text is a whole export: it ends with the root's closing tag, and every element the export always
// writes is there. Only the elements with a rule of their own for an absent value may be missing; a file cut
// short would otherwise store its missing values as 0.
bool IsWholeProfileText(std::u16string_view source, const CXMLManagment& text) {
  const std::u16string closing = u"</" + std::u16string(kRootElement) + u">";
  if (!source.ends_with(closing)) return false;
  std::u16string value;
  for (const ProfileElement& element : ProfileElements()) {
    const bool mayBeAbsent = element.kind == ProfileValueKind::kText || element.kind == ProfileValueKind::kStampText ||
                             element.rule == ProfileReadRule::kKeepWhenAbsent ||
                             element.rule == ProfileReadRule::kMinusOneWhenAbsent ||
                             element.rule == ProfileReadRule::kNotWritten;
    if (!mayBeAbsent && !text.GetValue(element.name, value)) return false;
  }
  return true;
}

// The values an integer element may take: those its field holds, and, where it also fills a 16-bit field of
// the public part, those that field holds.
std::pair<std::int64_t, std::int64_t> FieldLimits(const ProfileElement& element) {
  using Int16 = std::numeric_limits<std::int16_t>;
  switch (element.kind) {
    case ProfileValueKind::kInt16:
      return {Int16::min(), Int16::max()};
    case ProfileValueKind::kUInt16:
      if (element.rule == ProfileReadRule::kCopies) return {0, Int16::max()};
      if (element.rule == ProfileReadRule::kPaperSize) return {0, Int16::max() - kPaperSizeBase};
      return {0, std::numeric_limits<std::uint16_t>::max()};
    default:
      return {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
  }
}

bool IsIntegerElement(const ProfileElement& element) {
  switch (element.kind) {
    case ProfileValueKind::kInt32:
    case ProfileValueKind::kInt16:
    case ProfileValueKind::kUInt16:
    case ProfileValueKind::kStampInt:
      return element.rule != ProfileReadRule::kNotRead;
    default:
      return false;
  }
}

// Whether every integer the reader takes fits the fields it fills: a value cut to a field's width would be
// another value than the file's.
bool NumbersFitTheirFields(const CXMLManagment& text) {
  std::u16string value;
  for (const ProfileElement& element : ProfileElements()) {
    if (!IsIntegerElement(element) || !text.GetValue(element.name, value)) continue;
    const std::int64_t number = TextToInt64(value, 10);
    const auto [minimum, maximum] = FieldLimits(element);
    if (number < minimum || number > maximum) return false;
  }
  return true;
}

}  // namespace

bool IsAcceptedProfileNumber(std::u16string_view name, std::int64_t value) {
  const auto elements = ProfileElements();
  const auto element =
      std::find_if(elements.begin(), elements.end(), [name](const ProfileElement& e) { return e.name == name; });
  if (element == elements.end() || !IsIntegerElement(*element)) return false;
  const auto [minimum, maximum] = FieldLimits(*element);
  return value >= minimum && value <= maximum && PassesCheck(*element, value);
}

ProfileReadEnvironment ReadProfileEnvironment(HANDLE printer, const PrinterDescription* description) {
  ProfileReadEnvironment environment;
  environment.description = description;
  CRegistryOperations store(printer);
  std::int32_t units = 1;
  if (store.ReadUnitsFlag(&units)) environment.unitsMM = units;
  std::array<std::int32_t, 7> filter{};
  DWORD size = 0;
  if (store.ReadPaperFilter(filter.data(), &size)) environment.paperFilter = filter;
  return environment;
}

std::u16string BuildProfileText(const DriverDevMode& settings, const StampSettings& stamp, std::int32_t model) {
  CXMLManagment text;
  text.AppendText(kDeclaration);
  text.OpenElement(kRootElement);
  for (const ProfileElement& element : ProfileElements()) {
    if (element.rule == ProfileReadRule::kNotWritten) continue;
    text.AddElement(element.name, ElementValue(element, Bytes(&settings), Bytes(&stamp), model));
  }
  text.CloseElement(kRootElement);
  return text.GetText();
}

std::int32_t ParseProfileText(std::u16string_view source, const ProfileReadEnvironment& environment,
                              DriverDevMode& settings, StampSettings& stamp) {
  // Without the printer's description no model can be matched.
  if (environment.description == nullptr) return kProfileModelError;
  const CXMLManagment text(source);
  if (!IsWholeProfileText(source, text)) return kProfileInvalidError;
  if (text.GetIntValue(kModelElement) != environment.description->DrVer) return kProfileModelError;
  if (!NumbersFitTheirFields(text)) return kProfileInvalidError;
  // Read into a copy, so that a refused file leaves the caller's settings as they were.
  auto read = std::make_unique<DriverDevMode>(settings);
  const std::int32_t qualityBefore = settings.Quality;
  for (const ProfileElement& element : ProfileElements()) {
    switch (element.kind) {
      case ProfileValueKind::kModel:  // checked before anything is read
      case ProfileValueKind::kStampInt:
      case ProfileValueKind::kStampText:
        break;
      case ProfileValueKind::kText:
        ReadText(text, element, *read);
        break;
      case ProfileValueKind::kDouble:
        Store(Bytes(read.get()) + element.offset, text.GetDouble(element.name));
        break;
      case ProfileValueKind::kInt32:
      case ProfileValueKind::kInt16:
      case ProfileValueKind::kUInt16:
        if (element.rule == ProfileReadRule::kNotRead) break;
        if (!ReadInteger(text, element, qualityBefore, *read)) return kProfileInvalidError;
        break;
    }
  }
  ApplyPrinterSettings(environment, *read);
  stamp = ReadStamp(text, *environment.description, *read);
  settings = *read;
  return 0;
}

std::vector<BYTE> BuildProfileFile(const DriverDevMode& settings, const StampSettings& stamp, std::int32_t model) {
  const std::vector<BYTE> text = TextToTransferBytes(BuildProfileText(settings, stamp, model));
  std::vector<BYTE> file(kProfileHeaderBytes + text.size(), 0);
  file[0] = 'M';
  file[2] = 'C';
  std::copy(text.begin(), text.end(), file.begin() + kProfileHeaderBytes);
  return file;
}
