// Custom paper sizes in two lists of at most 100 entries (printer data for every user, the user key for
// one user) and the enumeration of the user's saved profiles.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "entry/measures.h"
#include "entry/value_names.h"
#include "settings/printer_description.h"
#include "settings/registry_operations.h"
#include "settings/registry_store_helpers.h"
#include "spooler/winspool.h"

namespace {

// Name of the value that holds how many entries a list has; both lists keep their count under this
// name, and entries beyond it are not read.
constexpr char16_t kCountName[] = u"DB2E";
constexpr std::int32_t kCapacity = kCustomSizeCapacity;

// "EB762_nn" for the entry of index nn (00 to 99).
std::u16string EntryName(int index) {
  std::u16string name = u"EB762_00";
  // SetValueNameIndex writes the two digits into the string's own buffer, replacing the "00" of
  // the template.
  SetValueNameIndex(index, name.data());
  return name;
}

std::int32_t MmToInch(std::int32_t value) {
  return static_cast<std::int32_t>(MmToHundredthsInch(static_cast<std::uint32_t>(value)));
}

std::int32_t TenthsMmToInch(std::int32_t value) {
  return static_cast<std::int32_t>(TenthsMmToHundredthsInch(static_cast<std::uint32_t>(value)));
}

// Stored numbers are whatever the store holds: a product beyond 32 bits stays at the nearest bound.
std::int32_t SaturatedProduct(std::int32_t value, std::int32_t factor) {
  // The product is formed in 64 bits so that it cannot wrap: 300000000 times 10 gives 3000000000,
  // which the clamp turns into 2147483647.
  const std::int64_t product = std::int64_t{value} * factor;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(product, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// Answers whether value times 10 fits in 32 bits, so the caller can multiply in 32 bits afterwards
// without overflow.
bool FitsTimesTen(std::int32_t value) {
  const std::int64_t product = std::int64_t{value} * 10;
  return product >= std::numeric_limits<std::int32_t>::min() && product <= std::numeric_limits<std::int32_t>::max();
}

void FillEntry(const CustomSizeRecord& record, std::int32_t scale, CustomSizeEntry* entry) {
  entry->flagWord = record.flagWord;
  entry->name = registry_store::TextFromBytes(reinterpret_cast<const BYTE*>(record.name), sizeof record.name,
                                              kCustomSizeNameChars);
  // Only the sizes are scaled by the caller's factor; the inch values are copied as stored.
  entry->length = SaturatedProduct(record.length, scale);
  entry->width = SaturatedProduct(record.width, scale);
  entry->lengthInch = record.lengthInch;
  entry->widthInch = record.widthInch;
}

// Clamps with unsigned comparisons, as the stored values are compared; answers whether it changed.
bool ClampUnsigned(std::int32_t* value, std::int32_t low, std::int32_t high) {
  // Negative values compare as large unsigned numbers: -1 with low 100 and high 900 becomes 900,
  // not 100, and the function answers true.
  const auto v = static_cast<std::uint32_t>(*value);
  std::uint32_t clamped = v;
  if (clamped < static_cast<std::uint32_t>(low)) clamped = static_cast<std::uint32_t>(low);
  if (clamped > static_cast<std::uint32_t>(high)) clamped = static_cast<std::uint32_t>(high);
  *value = static_cast<std::int32_t>(clamped);
  return clamped != v;
}

}  // namespace

std::int32_t CRegistryOperations::GetSharedCustomSizeCount() {
  std::int32_t count = 0;
  DWORD size = sizeof count;
  // 0 when the value cannot be read; a value that is read is returned as stored, which may be
  // negative or above 100.
  return ReadPrinterValue(kCountName, &count, REG_DWORD, &size) ? count : 0;
}

int CRegistryOperations::ReadSharedCustomSizes(std::int32_t scale, CustomSizeEntry* entries) {
  // A count beyond the callers' arrays is damage: at most 100 entries are named or read.
  const std::int32_t count = std::clamp(GetSharedCustomSizeCount(), 0, kCapacity);
  for (std::int32_t i = 0; i < count; ++i) {
    CustomSizeRecord record{};
    DWORD size = sizeof record;
    // A record that cannot be read leaves the caller's entry untouched, but its index still counts
    // in the returned number.
    if (!ReadPrinterValue(EntryName(i).c_str(), &record, REG_BINARY, &size)) continue;
    FillEntry(record, scale, &entries[i]);
    // A zero inch value is derived from the already scaled size.
    if (record.lengthInch == 0) entries[i].lengthInch = MmToInch(entries[i].length);
    if (record.widthInch == 0) entries[i].widthInch = MmToInch(entries[i].width);
  }
  return count;
}

LONG CRegistryOperations::WriteSharedCustomSizes(const CustomSizeEntry* entries, int count) {
  const std::int32_t stored = count;
  // The count goes first, and its failure returns before any entry value is deleted or written.
  const LONG counted = WritePrinterValueCode(kCountName, &stored, REG_DWORD, sizeof stored);
  if (counted != ERROR_SUCCESS) return counted;
  // The key is opened with write access and may be null; it is used only when the spooler's
  // deletion fails for a reason other than not found.
  HKEY key = OpenDriverDataKey(1);
  // The names run from 00 to 99; whatever the errors, nothing beyond is tried.
  for (int i = 0; i < kCapacity; ++i) {
    std::u16string name = EntryName(i);
    DWORD result = DeletePrinterDataW(printer, name.data());
    if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND && key) {
      result = static_cast<DWORD>(RegDeleteValueW(key, name.c_str()));
    }
    // Deletion ends at the first index that neither the spooler nor the key reports as present.
    if (result == ERROR_FILE_NOT_FOUND) break;
  }
  if (key) RegCloseKey(key);
  LONG firstFailure = ERROR_SUCCESS;
  // Every entry is tried even after a failure; firstFailure keeps the first nonzero code.
  for (int i = 0; i < std::min(count, kCapacity); ++i) {
    const CustomSizeRecord record = ToCustomSizeRecord(entries[i]);
    const LONG written = WritePrinterValueCode(EntryName(i).c_str(), &record, REG_BINARY, sizeof record);
    if (firstFailure == ERROR_SUCCESS) firstFailure = written;
  }
  return firstFailure;
}

int CRegistryOperations::ReadLocalCustomSizes(std::int32_t scale, CustomSizeEntry* entries) {
  HKEY key = OpenUserKey(nullptr);
  // Without the user key the list is empty.
  if (!key) return 0;
  DWORD values = 0;
  std::int32_t count = 0;
  DWORD size = sizeof count;
  // A key with no values at all, or one without the count value, reads as an empty list.
  if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                       nullptr) != ERROR_SUCCESS ||
      values == 0 ||
      RegQueryValueExW(key, kCountName, nullptr, nullptr, reinterpret_cast<LPBYTE>(&count), &size) != ERROR_SUCCESS) {
    RegCloseKey(key);
    return 0;
  }
  // A count above 100 is cut to 100 and written back, so later reads find it already cut.
  if (count > kCapacity) {
    count = kCapacity;
    RegSetValueExW(key, kCountName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count), sizeof count);
  }
  count = std::max(count, 0);
  // A null array still gets the count checked and repaired, but the function answers 0.
  if (!entries) {
    RegCloseKey(key);
    return 0;
  }
  bool millimetres = false;  // once a short record was read, it and every later one are in millimetres
  for (std::int32_t i = 0; i < count; ++i) {
    const std::u16string name = EntryName(i);
    CustomSizeRecord record{};
    DWORD read = sizeof record;
    if (RegQueryValueExW(key, name.c_str(), nullptr, nullptr, reinterpret_cast<LPBYTE>(&record), &read) !=
        ERROR_SUCCESS) {
      // A missing entry ends reading, yet the full count is returned, so entries from here on stay
      // as the caller had them.
      break;
    }
    CustomSizeEntry& entry = entries[i];
    FillEntry(record, scale, &entry);
    bool rewrite = false;
    // Compared unsigned against the current description's FWMin. For example, with FWMin 300, a
    // widthInch of 50 becomes 500 and is rewritten, while 20 would give only 200 and is left as it
    // stands.
    if (record.widthInch != 0 && context &&
        static_cast<std::uint32_t>(record.widthInch) < static_cast<std::uint32_t>(context->FWMin)) {
      // Inch values once stored in tenths of an inch. Brought up once: a record still below the minimum
      // width afterwards, or whose length would not fit, never was one, and is read as it stands rather
      // than grown tenfold on every read.
      if (FitsTimesTen(record.widthInch) && FitsTimesTen(record.lengthInch) &&
          static_cast<std::uint32_t>(record.widthInch * 10) >= static_cast<std::uint32_t>(context->FWMin)) {
        record.lengthInch *= 10;
        record.widthInch *= 10;
        entry.lengthInch = record.lengthInch;
        entry.widthInch = record.widthInch;
        rewrite = true;
      }
    } else if (record.widthInch == 0) {
      // Inch values come from the unscaled stored sizes and go into both the record and the entry.
      entry.widthInch = record.widthInch = MmToInch(record.width);
      entry.lengthInch = record.lengthInch = MmToInch(record.length);
      rewrite = true;
    }
    // read less than sizeof record means a shorter value; the remaining bytes of the record are
    // zero from its initialisation.
    millimetres = millimetres || read < sizeof record;
    if (millimetres) {
      entry.length = SaturatedProduct(entry.length, 10);
      entry.width = SaturatedProduct(entry.width, 10);
      record.length = SaturatedProduct(record.length, 10);
      record.width = SaturatedProduct(record.width, 10);
      // The rewrite stores the full record with sizes already times ten, so the next read finds a
      // full-length record and does not multiply again.
      rewrite = true;
    }
    // The result of the rewrite is not checked; the entry keeps its corrected values either way.
    if (rewrite) RegSetValueExW(key, name.c_str(), 0, REG_BINARY, reinterpret_cast<const BYTE*>(&record), sizeof record);
  }
  RegCloseKey(key);
  return count;
}

LONG CRegistryOperations::WriteLocalCustomSizes(const CustomSizeEntry* entries, int count) {
  HKEY key = OpenUserKey(nullptr);
  // The key cannot be had without the printer's name for it or with the user's registry refusing it.
  if (!key) return ERROR_CANTOPEN;
  const std::int32_t stored = count;
  // If the count cannot be written, no entry is written and the count's code is returned.
  const LONG counted =
      RegSetValueExW(key, kCountName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&stored), sizeof stored);
  LONG firstFailure = counted;
  for (int i = 0; counted == ERROR_SUCCESS && i < std::min(count, kCapacity); ++i) {
    const CustomSizeRecord record = ToCustomSizeRecord(entries[i]);
    const LONG written = RegSetValueExW(key, EntryName(i).c_str(), 0, REG_BINARY,
                                        reinterpret_cast<const BYTE*>(&record), sizeof record);
    if (firstFailure == ERROR_SUCCESS) firstFailure = written;
  }
  RegCloseKey(key);
  return firstFailure;
}

void CRegistryOperations::NormalizeSharedCustomSizes(const CustomSizeLimits& limits) {
  std::int32_t count = GetSharedCustomSizeCount();
  if (count <= 0) return;
  if (count > kCapacity) {
    // The cut count is stored first, so the read that follows finds at most 100.
    count = kCapacity;
    WritePrinterValue(kCountName, &count, REG_DWORD, sizeof count);
  }
  // This array has room for the 100 entries that ReadSharedCustomSizes may fill.
  std::vector<CustomSizeEntry> entries(kCapacity);
  // A scale of 1 reads the sizes exactly as stored.
  count = ReadSharedCustomSizes(1, entries.data());
  if (count == 0) return;
  // The first entry's width decides the unit for the whole list. Widths above 9140 are divided by
  // 100 (210000 gives 2100), widths below 2100 are multiplied by 10, and anything in between is
  // left as it is. Only the first branch recomputes the inch values.
  if (entries[0].width > 9140) {
    // Micrometres.
    for (std::int32_t i = 0; i < count; ++i) {
      entries[i].length /= 100;
      entries[i].width /= 100;
      entries[i].lengthInch = TenthsMmToInch(entries[i].length);
      entries[i].widthInch = TenthsMmToInch(entries[i].width);
    }
    WriteSharedCustomSizes(entries.data(), count);
  } else if (entries[0].width < 2100) {
    // Millimetres.
    for (std::int32_t i = 0; i < count; ++i) {
      entries[i].length *= 10;
      entries[i].width *= 10;
    }
    WriteSharedCustomSizes(entries.data(), count);
  }
  // FWMin, FLMin and FLMax are multiplied by 10 to match MaxPlotWidth, which the header relates to
  // maxPlotWidthMm by a factor of ten; FWMin 210 gives 2100.
  const std::int32_t widthLow = limits.FWMin * 10;
  const std::int32_t widthHigh = limits.MaxPlotWidth;
  const std::int32_t lengthLow = limits.FLMin * 10;
  const std::int32_t lengthHigh = limits.FLMax * 10;
  bool changed = false;
  for (std::int32_t i = 0; i < count; ++i) {
    CustomSizeEntry& entry = entries[i];
    // The call comes before "|| changed" so that every clamp runs; with the order reversed,
    // short-circuiting would skip the clamps after the first change.
    changed = ClampUnsigned(&entry.width, widthLow, widthHigh) || changed;
    changed = ClampUnsigned(&entry.length, lengthLow, lengthHigh) || changed;
    changed = ClampUnsigned(&entry.widthInch, TenthsMmToInch(widthLow), TenthsMmToInch(widthHigh)) ||
              changed;
    changed = ClampUnsigned(&entry.lengthInch, TenthsMmToInch(lengthLow),
                            TenthsMmToInch(lengthHigh)) ||
              changed;
  }
  // The list is written back once, and only if some value moved.
  if (changed) WriteSharedCustomSizes(entries.data(), count);
}

int CRegistryOperations::SetLocalSizesInitialized() {
  const DWORD one = 1;
  // Marks the user's custom sizes as initialised; the answer is WriteUserKeyValue's.
  return WriteUserKeyValue(u"3552", &one, REG_DWORD, sizeof one);
}

std::int32_t CRegistryOperations::AreLocalSizesInitialized() {
  std::int32_t value = 0;
  // An absent or unreadable flag reads as 0.
  return ReadUserKeyValue(u"3552", &value, sizeof value) ? value : 0;
}

// ---- Profile enumeration ----

int CRegistryOperations::ReadProfileSubkeyName(std::u16string* name) {
  // With no open key, whether before FirstProfileName or after NextProfileName has closed it,
  // there is nothing to read.
  if (!openKey) return 0;
  WCHAR encoded[513] = {};
  // 512 characters leave the last of the 513 for the terminator.
  DWORD chars = 512;
  if (RegEnumKeyExW(openKey, static_cast<DWORD>(enumIndex), encoded, &chars, nullptr, nullptr, nullptr, nullptr) !=
      ERROR_SUCCESS) {
    return 0;
  }
  // Every character of a profile's name is followed by "_" in its key name.
  name->clear();
  // Only every other character is kept, so "A_B_" gives "AB".
  for (DWORD i = 0; i < chars; i += 2) name->push_back(encoded[i]);
  return 1;
}

int CRegistryOperations::FirstProfileName(std::u16string* name, std::u16string* keyPath) {
  // The index is reset before the key is opened, and it is advanced even when no first name was
  // found.
  enumIndex = 0;
  if (!OpenProfileKey(keyPath)) return 0;
  const int found = ReadProfileSubkeyName(name);
  ++enumIndex;
  return found;
}

int CRegistryOperations::NextProfileName(std::u16string* name) {
  if (!openKey) return 0;
  if (ReadProfileSubkeyName(name)) {
    ++enumIndex;
    return 1;
  }
  // The end of the enumeration closes the key and clears openKey, so later calls answer 0 until
  // FirstProfileName is called again.
  RegCloseKey(openKey);
  openKey = nullptr;
  return 0;
}
