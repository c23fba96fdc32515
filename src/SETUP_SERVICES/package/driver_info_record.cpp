/*
 * Builds the spooler's DRIVER_INFO_6W from owned texts, and turns a package's DriverVer date and
 * version into the record's FILETIME and packed 64-bit forms. The constructor moves the texts into
 * the object before pointing the record's fields at them, so every pointer aims into storage that
 * lives as long as the object. Copying is deleted for the same reason. DecimalPart parses both the
 * date parts and the version parts.
 */
#include "package/driver_info_record.h"

#include "base/time.h"
#include "package/inf_texts.h"
#include "version_text.h"

namespace {

// The pointer aims into the string's own buffer and stays valid only while that string is neither
// resized nor moved; the constructor takes it after texts_ is final.
LPWSTR TextOf(std::u16string& text) { return text.data(); }

// A decimal number of at most five digits (enough for any year a file time holds); nothing otherwise.
std::optional<WORD> DecimalPart(std::u16string_view text) {
  // At most five digits keeps the running number below 100000, so the 32-bit sum cannot overflow
  // before the range check; "2023" gives 2023, "123456" gives nothing.
  if (text.empty() || text.size() > 5) return std::nullopt;
  std::uint32_t number = 0;
  for (const char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    number = number * 10 + static_cast<std::uint32_t>(c - u'0');
  }
  // "65536" has five digits but does not fit a WORD, so it is refused here.
  if (number > 0xFFFF) return std::nullopt;
  return static_cast<WORD>(number);
}

}  // namespace

DriverInfoRecord::DriverInfoRecord(DriverInfoTexts texts, const FILETIME& driverDate, DWORDLONG driverVersion)
    : texts_(std::move(texts)) {
  // Example: "a.dll" and "b.hlp" become "a.dll\0b.hlp\0" before the closing NUL below.
  for (const std::u16string& file : texts_.dependentFiles) {
    dependentFiles_ += file;
    dependentFiles_ += u'\0';
  }
  dependentFiles_ += u'\0';  // with the string's own terminator, an empty list is two NULs too
  info_.cVersion = 3;
  info_.pName = TextOf(texts_.name);
  info_.pEnvironment = TextOf(texts_.environment);
  info_.pDriverPath = TextOf(texts_.driverPath);
  info_.pDataFile = TextOf(texts_.dataFile);
  info_.pConfigFile = TextOf(texts_.configFile);
  info_.pHelpFile = TextOf(texts_.helpFile);
  info_.pDependentFiles = TextOf(dependentFiles_);
  info_.ftDriverDate = driverDate;
  info_.dwlDriverVersion = driverVersion;
  info_.pszMfgName = TextOf(texts_.manufacturer);
  info_.pszOEMUrl = TextOf(texts_.oemUrl);
  info_.pszHardwareID = TextOf(texts_.hardwareId);
  info_.pszProvider = TextOf(texts_.provider);
}

const char16_t* DriverEnvironment(std::int32_t architecture) {
  // Any value other than kX86, including 0, gives the x64 name.
  return architecture == kX86 ? u"Windows NT x86" : u"Windows x64";
}

FILETIME DriverDateTime(std::u16string_view dateText) {
  FILETIME time{};
  const std::vector<std::u16string_view> parts = SplitAt(dateText, u'/');
  // "12/31" or "1/2/3/4" gives a zero time.
  if (parts.size() != 3) return time;
  const auto month = DecimalPart(parts[0]);
  const auto day = DecimalPart(parts[1]);
  const auto year = DecimalPart(parts[2]);
  if (!month || !day || !year) return time;
  SYSTEMTIME midnight{};
  midnight.wYear = *year;
  midnight.wMonth = *month;
  midnight.wDay = *day;
  // Hour, minute and second stay 0, which gives midnight; an impossible date such as month 13
  // makes the conversion fail, and the answer is then zero.
  if (!SystemTimeToFileTime(&midnight, &time)) return FILETIME{};
  return time;
}

DWORDLONG DriverVersionNumber(const VersionRecord& version) {
  // The short text form decides which parts count (none after the first 0; a part of 1000 or more is 0).
  const std::u16string text = VersionRecordText(version);
  if (text.empty()) return 0;
  DWORDLONG number = 0;
  int shift = 48;
  for (const std::u16string_view part : SplitAt(text, u'.')) {
    // A part that is not a number of at most five digits counts as 0 rather than failing the whole
    // version.
    number |= static_cast<DWORDLONG>(DecimalPart(part).value_or(0)) << shift;
    shift -= 16;
  }
  return number;
}
