// Reading a profile file of any layout: the current one ("MC" and a scrambled text), "DP16" with its
// directory, and the oldest one without a header. Every offset and size a file names is checked against its
// length before it is used.

#include <array>
#include <cstddef>
#include <cstring>
#include <memory>

#include "profiles/legacy_profile.h"
#include "profiles/profile_file.h"
#include "profiles/settings_file_transfer.h"

namespace {

constexpr std::size_t kDp16CountByte = 21;
constexpr std::size_t kDp16DirectoryStart = 22;
constexpr std::size_t kDp16RecordBytes = kLegacyRecordSize + 2;  // the record and the file's model code
constexpr std::uint16_t kDp16PresenceEntry = 0;
constexpr std::uint16_t kDp16RecordEntry = 1;

constexpr std::size_t kOldestRecordStart = 108;
constexpr std::size_t kOldestRecordBytes = 844;
constexpr std::size_t kOldestFileBytes = kOldestRecordStart + kOldestRecordBytes;
constexpr std::size_t kLayoutVersionByte = offsetof(LegacySettingsRecord, layoutVersion);
constexpr std::size_t kOldestModelByte = offsetof(LegacySettingsRecord, foldPackSize);
constexpr std::uint16_t kNewestOldLayoutVersion = 7;
static_assert(kLayoutVersionByte == 738 && kOldestModelByte == 840);

// The model the current settings name, and the older model code that such files of it carry too.
constexpr std::int32_t kModelTakingOlderFiles = 4;
constexpr std::int32_t kOlderFileModel = 1;

template <typename T>
T Load(std::span<const BYTE> bytes, std::size_t at) {
  T value;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

// Whether the file begins with these UTF-16LE units.
bool StartsWithUnits(std::span<const BYTE> file, std::u16string_view units) {
  if (file.size() < units.size() * 2) return false;
  for (std::size_t i = 0; i < units.size(); ++i)
    if (Load<std::uint16_t>(file, i * 2) != units[i]) return false;
  return true;
}

ProfileImportResult Refused(std::int32_t code) { return {ProfileImportOutcome::Refused, code}; }

ProfileImportResult ImportCurrentLayout(std::span<const BYTE> file, const ProfileReadEnvironment& environment,
                                        DriverDevMode& settings, StampSettings& stamp) {
  std::vector<BYTE> bytes(file.begin(), file.end());
  ScrambleFrom(bytes, kProfileHeaderBytes);
  const std::u16string text =
      bytes.size() > kProfileHeaderBytes ? TransferBytesToText(std::span(bytes).subspan(kProfileHeaderBytes)) : u"";
  if (text.find(u"</") == std::u16string::npos) return Refused(kProfileInvalidError);
  const std::int32_t error = ParseProfileText(text, environment, settings, stamp);
  return error == 0 ? ProfileImportResult{ProfileImportOutcome::Imported, 0} : Refused(error);
}

// The old record keeps these numbers unsigned, and each also fills a signed field of the public part, where a
// large one would be stored as another number: each is held to what the current layout takes for its element.
bool NumbersFitTheCurrentLayout(const BYTE* bytes) {
  LegacySettingsRecord record;
  std::memcpy(&record, bytes, sizeof record);
  return IsAcceptedProfileNumber(u"Copy", record.copies) &&
         IsAcceptedProfileNumber(u"PaperList", LegacyPaperList(record.paperList)) &&
         IsAcceptedProfileNumber(u"Resolution", record.resolution) &&
         IsAcceptedProfileNumber(u"Collate", record.collate);
}

ProfileImportResult ConvertRecord(const BYTE* record, const ProfileReadEnvironment& environment, HANDLE printer,
                                  DriverDevMode& settings, StampSettings& stamp) {
  if (!NumbersFitTheCurrentLayout(record)) return Refused(kProfileInvalidError);
  auto converted = std::make_unique<DriverDevMode>(settings);
  ConvertLegacyProfile(record, converted.get(), environment.description);
  settings = *converted;
  InitStampSettings(printer, &stamp);
  return {ProfileImportOutcome::Imported, 0};
}

ProfileImportResult ImportDp16Layout(std::span<const BYTE> file, const ProfileReadEnvironment& environment,
                                     HANDLE printer, DriverDevMode& settings, StampSettings& stamp) {
  if (file.size() <= kDp16CountByte) return Refused(kProfileInvalidError);
  const std::size_t count = file[kDp16CountByte];
  std::size_t at = kDp16DirectoryStart;
  bool present = false;
  bool located = false;
  std::uint32_t recordOffset = 0;
  std::uint32_t recordSize = 0;
  for (std::size_t entry = 0; entry < count; ++entry) {
    if (file.size() < at + 2) return Refused(kProfileInvalidError);
    const auto type = Load<std::uint16_t>(file, at);
    at += 2;
    if (type != kDp16PresenceEntry && type != kDp16RecordEntry) continue;
    if (file.size() < at + 8) return Refused(kProfileInvalidError);
    if (type == kDp16PresenceEntry) {
      present = Load<std::uint32_t>(file, at) != 0;
    } else {
      located = true;
      recordOffset = Load<std::uint32_t>(file, at);
      recordSize = Load<std::uint32_t>(file, at + 4);
    }
    at += 8;
  }
  if (count == 0 || !present) return {ProfileImportOutcome::Ignored, 0};
  // A record that is not there, or shorter than the converter reads, is no profile; a longer one is read
  // for the bytes that have a meaning.
  if (!located || recordSize < kDp16RecordBytes || recordOffset > file.size() ||
      file.size() - recordOffset < recordSize)
    return Refused(kProfileInvalidError);
  const std::span<const BYTE> record = file.subspan(recordOffset, kDp16RecordBytes);
  const std::int32_t fileModel = Load<std::uint16_t>(record, kLegacyRecordSize);
  const std::int32_t model = settings.StrVerM;
  if (fileModel != model && !(model == kModelTakingOlderFiles && fileModel == kOlderFileModel))
    return Refused(kProfileModelError);
  return ConvertRecord(record.data(), environment, printer, settings, stamp);
}

ProfileImportResult ImportOldestLayout(std::span<const BYTE> file, const ProfileReadEnvironment& environment,
                                       HANDLE printer, DriverDevMode& settings, StampSettings& stamp) {
  if (file.size() < kOldestFileBytes) return Refused(kProfileInvalidError);
  // The later bytes of the record were never in these files; the converter reads some of them as 0.
  std::array<BYTE, kLegacyRecordSize> record{};
  std::memcpy(record.data(), file.data() + kOldestRecordStart, kOldestRecordBytes);
  if (Load<std::uint16_t>(record, kLayoutVersionByte) > kNewestOldLayoutVersion) return Refused(kProfileInvalidError);
  if (Load<std::uint16_t>(record, kOldestModelByte) != settings.StrVerM) return Refused(kProfileInvalidError);
  return ConvertRecord(record.data(), environment, printer, settings, stamp);
}

}  // namespace

ProfileImportResult ImportProfileBytes(std::span<const BYTE> file, const ProfileReadEnvironment& environment,
                                       HANDLE printer, DriverDevMode& settings, StampSettings& stamp) {
  if (StartsWithUnits(file, std::u16string_view(u"MC\0", 3)))
    return ImportCurrentLayout(file, environment, settings, stamp);
  if (StartsWithUnits(file, std::u16string_view(u"DP16\0", 5)))
    return ImportDp16Layout(file, environment, printer, settings, stamp);
  return ImportOldestLayout(file, environment, printer, settings, stamp);
}
